// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_overview.h"

#include "copy_check/score_report.h"

#include <algorithm>
#include <cstdio>

namespace taviq::course {

namespace {

std::string key(std::string_view name) {
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::string text(name.substr(first, name.find_last_not_of(" \t") - first + 1));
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

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

} // namespace

std::vector<StudentScorings> ClassOverview(const copy_check::History& history, std::size_t last) {
    std::vector<StudentScorings> students;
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
            at = keys.end() - 1;
        }
        std::vector<copy_check::ScoreRecord>& scorings = students[static_cast<std::size_t>(at - keys.begin())].Last;
        scorings.push_back(record);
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
    std::size_t sourceWidth = 6;
    for (const StudentScorings& s : students) {
        for (const copy_check::ScoreRecord& r : s.Last) {
            sourceWidth = std::max(sourceWidth, r.Source.size());
        }
    }
    std::string text = "Pass: " + copy_check::DurationText(rule.SolidSeconds) + " of solid copy\n\n";
    text += "  " + padded("Date", 17) + padded("Source", sourceWidth + 2) + padded("Speeds", 10) +
            padded("Accuracy", 10) + padded("Solid copy", 12) + "Result\n";
    for (const StudentScorings& s : students) {
        text += s.Student + "\n";
        for (const copy_check::ScoreRecord& r : s.Last) {
            text += "  " + padded(r.When, 17) + padded(r.Source, sourceWidth + 2) +
                    padded(copy_check::SpeedsText(r.CharacterSpeed, r.CodeSpeed), 10) +
                    padded(oneDecimal(r.Accuracy) + " %", 10) + padded(copy_check::DurationText(r.SolidSeconds), 12) +
                    (Passed(r, rule) ? "pass" : "not yet") + "\n";
        }
    }
    return text;
}

std::string ClassCsv(const std::vector<StudentScorings>& students, const PassRule& rule) {
    std::string text = "Student,Date,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed\n";
    for (const StudentScorings& s : students) {
        for (const copy_check::ScoreRecord& r : s.Last) {
            text += csvField(s.Student) + ',' + csvField(r.When) + ',' + csvField(r.Source) + ',' +
                    oneDecimal(r.CharacterSpeed) + ',' + oneDecimal(r.CodeSpeed) + ',' + oneDecimal(r.Accuracy) + ',' +
                    oneDecimal(r.SolidSeconds) + ',' + (Passed(r, rule) ? "yes" : "no") + '\n';
        }
    }
    return text;
}

} // namespace taviq::course
