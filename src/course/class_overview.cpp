// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_overview.h"

#include "copy_check/practice_choice.h"
#include "copy_check/score_report.h"

#include <algorithm>
#include <cstdio>

namespace taviq::course {

namespace {

// Groups the scorings by student and lays the groups out as a table, a sheet with one line per
// student, and CSV. ClassOverview comes first: it keeps the last scorings of each student in
// history order, and the three writers take those lists as they stand, the sheet using the final
// entry as the current result. Students are matched by the trimmed, lower-case name made here, so
// "Ann" and " ANN" are one student. Passed is the single test behind the results in all three
// outputs, which keeps them in agreement.
std::string key(std::string_view name) {
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::string text(name.substr(first, name.find_last_not_of(" \t") - first + 1));
    // Folds only A to Z, so bytes outside ASCII must match exactly for two spellings to be one
    // student.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string csvField(const std::string& text) {
    // Only a comma, a quote or a line break calls for quoting. Line breaks turn into blanks so
    // that a scoring stays on one line, and quotes are doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '\r' || c == '\n' ? ' ' : c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

// "OQL" as "O Q L".
std::string spaced(const std::string& characters) {
    std::string text;
    for (const char c : characters) {
        text += text.empty() ? std::string(1, c) : std::string{' ', c};
    }
    return text;
}

std::string padded(std::string text, std::size_t width) {
    // Longer text is left whole, so a column stays aligned only when its width covers the longest
    // entry. Widths count bytes, not characters shown.
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

} // namespace

std::vector<StudentScorings> ClassOverview(const copy_check::History& history, std::size_t last) {
    std::vector<StudentScorings> students;
    // Runs parallel to students: both grow together, so the position of a name here is the index
    // of its student there.
    std::vector<std::string> keys;
    for (const copy_check::ScoreRecord& record : history.Records) {
        const std::string k = key(record.Student);
        if (k.empty()) {
            continue;
        }
        auto at = std::find(keys.begin(), keys.end(), k);
        if (at == keys.end()) {
            keys.push_back(k);
            students.push_back({record.Student, {}});
            // push_back may move the storage and leave the old iterator invalid, so the position
            // is taken anew.
            at = keys.end() - 1;
        }
        std::vector<copy_check::ScoreRecord>& scorings = students[static_cast<std::size_t>(at - keys.begin())].Last;
        scorings.push_back(record);
        // Each addition puts the list at most one over, so dropping the oldest is enough: with
        // last 3, the fourth scoring pushes out the first. With last 0 the student stays listed
        // without scorings.
        if (scorings.size() > last) {
            scorings.erase(scorings.begin());
        }
    }
    return students;
}

bool Passed(const copy_check::ScoreRecord& record, const PassRule& rule) {
    return record.SolidSeconds >= rule.SolidSeconds;
}

std::string ClassTable(const std::vector<StudentScorings>& students, const PassRule& rule) {
    // The starting widths are the lengths of the headings Source and Label, so short entries never
    // make a column narrower than its heading.
    std::size_t sourceWidth = 6;
    std::size_t labelWidth = 5;
    for (const StudentScorings& s : students) {
        for (const copy_check::ScoreRecord& r : s.Last) {
            sourceWidth = std::max(sourceWidth, r.Source.size());
            labelWidth = std::max(labelWidth, r.Label.size());
        }
    }
    std::string text = "Pass: " + copy_check::DurationText(rule.SolidSeconds) + " of solid copy\n\n";
    text += "  " + padded("Date", 17) + padded("Label", labelWidth + 2) + padded("Source", sourceWidth + 2) +
            padded("Speeds", 10) + padded("Accuracy", 10) + padded("Solid copy", 12) + "Result\n";
    for (const StudentScorings& s : students) {
        text += s.Student + "\n";
        for (const copy_check::ScoreRecord& r : s.Last) {
            text += "  " + padded(r.When, 17) + padded(r.Label, labelWidth + 2) + padded(r.Source, sourceWidth + 2) +
                    padded(copy_check::SpeedsText(r.CharacterSpeed, r.CodeSpeed), 10) +
                    padded(oneDecimal(r.Accuracy) + " %", 10) + padded(copy_check::DurationText(r.SolidSeconds), 12) +
                    (Passed(r, rule) ? "pass" : "not yet") + "\n";
        }
        if (const std::string practise = copy_check::StudentPractice(s.Last); !practise.empty()) {
            text += "  Practise: " + spaced(practise) + "\n";
        }
    }
    return text;
}

std::string ClassSheet(const std::vector<StudentScorings>& students, const PassRule& rule, const std::string& day) {
    std::size_t nameWidth = 7;
    std::size_t labelWidth = 5;
    for (const StudentScorings& s : students) {
        nameWidth = std::max(nameWidth, s.Student.size());
        // Only the last scoring is printed here, so earlier labels do not widen the column. The
        // empty test comes first because back() must not be called on an empty vector.
        labelWidth = std::max(labelWidth, s.Last.empty() ? 0 : s.Last.back().Label.size());
    }
    std::string text = "Class scores, " + day + "\n";
    text += "Pass: " + copy_check::DurationText(rule.SolidSeconds) + " of solid copy\n\n";
    // One blank between the columns, so that a line with a name of 25 characters fits the 80
    // columns of a page.
    text += padded("Student", nameWidth + 1) + padded("Date", 11) + padded("Label", labelWidth + 1) + padded("wpm", 6) +
            padded("Accuracy", 9) + padded("Solid", 8) + padded("Result", 8) + "Passed\n";
    int passedLast = 0;
    for (const StudentScorings& s : students) {
        if (s.Last.empty()) {
            continue;
        }
        const copy_check::ScoreRecord& r = s.Last.back();
        // Counts over all the scorings kept, while the Result column and passedLast look at the
        // last one alone.
        const long passes = std::count_if(s.Last.begin(), s.Last.end(),
                                          [&rule](const copy_check::ScoreRecord& each) { return Passed(each, rule); });
        passedLast += Passed(r, rule) ? 1 : 0;
        std::string speeds = copy_check::SpeedsText(r.CharacterSpeed, r.CodeSpeed);
        // The heading already says wpm, so the unit is cut off; this relies on SpeedsText ending
        // in " wpm".
        speeds.resize(speeds.size() - std::string_view(" wpm").size());
        text += padded(s.Student, nameWidth + 1) + padded(r.When.substr(0, 10), 11) + padded(r.Label, labelWidth + 1) +
                padded(speeds, 6) + padded(oneDecimal(r.Accuracy) + " %", 9) +
                padded(copy_check::DurationText(r.SolidSeconds), 8) + padded(Passed(r, rule) ? "pass" : "not yet", 8) +
                std::to_string(passes) + " of " + std::to_string(s.Last.size()) + "\n";
    }
    text += '\n';
    text += std::to_string(students.size());
    text += students.size() == 1 ? " student, " : " students, ";
    text += std::to_string(passedLast) + " passed at the last scoring.\n";
    return text;
}

std::string ClassCsv(const std::vector<StudentScorings>& students, const PassRule& rule) {
    std::string text = "Student,Date,Label,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed\n";
    for (const StudentScorings& s : students) {
        for (const copy_check::ScoreRecord& r : s.Last) {
            // The student is repeated for each scoring, so a line can be sorted or filtered by
            // itself.
            text += csvField(s.Student) + ',' + csvField(r.When) + ',' + csvField(r.Label) + ',' + csvField(r.Source) +
                    ',' + oneDecimal(r.CharacterSpeed) + ',' + oneDecimal(r.CodeSpeed) + ',' + oneDecimal(r.Accuracy) +
                    ',' + oneDecimal(r.SolidSeconds) + ',' + (Passed(r, rule) ? "yes" : "no") + '\n';
        }
    }
    return text;
}

} // namespace taviq::course
