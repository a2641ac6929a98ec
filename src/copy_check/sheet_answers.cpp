// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/sheet_answers.h"

#include "copy_check/text_reading.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace taviq::copy_check {

namespace {

// Turns two test sheets into questions with their answers, finds those answers in the sent text
// and tells which were copied right. ReadSheetAnswers first collects the test sheet's lettered
// choices, then goes through the answer sheet and looks its letters up among them. MarkQuestions
// compares each answer, read by ReadCopyText, with the sent characters and consults the score's
// edits, so the score must come from the same sent text. Passes decides from the marked list, the
// rule and the score, and MarkingText prints that verdict below the questions.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// " 3) " or "12) " at the start: the number, and the text after it; 0 when there is none.
int numbered(std::string_view line, std::string_view& rest) {
    // The number fills exactly two columns, so "3) " without its leading blank is refused. A
    // refused line leaves rest untouched, and " 0) " gives 0, which the callers take for no
    // number.
    if (line.size() < 4 || line[2] != ')' || line[3] != ' ') {
        return 0;
    }
    const char tens = line[0];
    const char ones = line[1];
    if ((tens != ' ' && (tens < '1' || tens > '9')) || ones < '0' || ones > '9') {
        return 0;
    }
    rest = line.substr(4);
    return (tens == ' ' ? 0 : 10 * (tens - '0')) + (ones - '0');
}

} // namespace

std::vector<SheetQuestion> ReadSheetAnswers(std::string_view answerSheet, std::string_view testSheet) {
    // The test sheet's choices: " 2) NAME\tA HANS", then "\tB PETE" and the others.
    std::map<int, std::map<char, std::string>> choices;
    int current = 0;
    for (const std::string_view line : linesOf(testSheet)) {
        std::string_view rest;
        if (const int number = numbered(line, rest); number > 0) {
            // Choices are collected only beneath a numbered line with a tab. Any other numbered
            // line, or a line not starting with a tab, ends the question, so later lettered lines
            // are not added to it.
            current = rest.find('\t') == std::string_view::npos ? 0 : number;
        } else if (line.empty() || line[0] != '\t') {
            current = 0;
        }
        if (current > 0 && line.find('\t') != std::string_view::npos) {
            // The choice follows the first tab, whether a title or nothing stands before it: "\tB
            // PETE" is stored under B as PETE.
            const std::string_view choice = line.substr(line.find('\t') + 1);
            if (choice.size() >= 2 && choice[0] >= 'A' && choice[0] <= 'D' && choice[1] == ' ') {
                choices[current][choice[0]] = std::string(choice.substr(2));
            }
        }
    }
    std::map<int, SheetQuestion> found;
    for (const std::string_view line : linesOf(answerSheet)) {
        std::string_view rest;
        const int number = numbered(line, rest);
        const std::size_t tab = rest.find('\t');
        if (number == 0 || tab == std::string_view::npos) {
            continue;
        }
        SheetQuestion question{number, std::string(rest.substr(0, tab)), {}};
        std::string_view key = rest.substr(tab + 1);
        std::string_view answer;
        // A key that repeats the question's own number carries the answer in full; unless empty,
        // it replaces whatever was found for that number before.
        if (numbered(key, answer) == number) {
            question.Answer = std::string(answer); // Question and Answer: the answer itself
        } else if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'D') {
            // A letter never replaces an answer already found, so a written answer wins whichever
            // key comes first on the sheet. Indexing choices adds an empty entry for an unknown
            // number, which the end() test then rejects.
            const auto choice = choices[number].find(key[0]);
            if (choice == choices[number].end() || found.count(number) > 0) {
                continue;
            }
            question.Answer = choice->second;
        } else {
            continue;
        }
        if (!question.Answer.empty()) {
            found[number] = std::move(question);
        }
    }
    std::vector<SheetQuestion> questions;
    questions.reserve(found.size());
    for (auto& [number, question] : found) {
        questions.push_back(std::move(question));
    }
    return questions;
}

std::vector<MarkedQuestion> MarkQuestions(const std::vector<SheetQuestion>& questions, const KeyedText& sent,
                                          const CopyScore& score) {
    std::vector<bool> right(sent.Characters.size(), false);
    for (const Edit& edit : score.Edits) {
        if (edit.Kind == EditKind::Right && edit.Sent < right.size()) {
            right[edit.Sent] = true;
        }
    }
    const auto wordStart = [&](std::size_t i) { return i == 0 || sent.Characters[i].WordSpaceBefore; };
    std::vector<MarkedQuestion> marked;
    for (const SheetQuestion& question : questions) {
        MarkedQuestion mark{question};
        // The answer as the sender keys it, each of its word spaces kept.
        const KeyedText answer = ReadCopyText(question.Answer);
        const std::size_t length = answer.Characters.size();
        // Tries each place until one is right, so a repeat copied well makes up for an earlier one
        // that was not. An answer without characters is never found, and the length test keeps
        // every index inside the sent text.
        for (std::size_t at = 0; length > 0 && at + length <= sent.Characters.size() && !mark.Right; ++at) {
            // A match needs a word limit at both ends: ANN is found neither at the start of ANNA
            // nor at the end of JOANN.
            bool same = wordStart(at) && (at + length == sent.Characters.size() || wordStart(at + length));
            for (std::size_t i = 0; same && i < length; ++i) {
                same = sent.Characters[at + i].Character == answer.Characters[i].Character &&
                       (i == 0 || sent.Characters[at + i].WordSpaceBefore == answer.Characters[i].WordSpaceBefore);
            }
            if (same) {
                mark.Sent = true;
                mark.Right =
                    std::all_of(right.begin() + static_cast<std::ptrdiff_t>(at),
                                right.begin() + static_cast<std::ptrdiff_t>(at + length), [](bool r) { return r; });
            }
        }
        marked.push_back(std::move(mark));
    }
    return marked;
}

bool Passes(const PassRule& rule, const CopyScore& score, const std::vector<MarkedQuestion>& marked) {
    const auto rightCount =
        std::count_if(marked.begin(), marked.end(), [](const MarkedQuestion& m) { return m.Right; });
    // The solid copy is compared as it is shown, cut to the tenth.
    const bool solid = !rule.SolidSeconds || SecondsTenths(score.Solid.Seconds) >= SecondsTenths(*rule.SolidSeconds);
    // A part the rule leaves out counts as met; isSet() below keeps a rule with neither part from
    // passing every copy.
    const bool questions = !rule.Questions || rightCount >= *rule.Questions;
    return rule.isSet() && solid && questions;
}

std::string MarkingText(const std::vector<MarkedQuestion>& marked, const PassRule& rule, const CopyScore& score) {
    std::string text;
    if (!marked.empty()) {
        const auto rightCount =
            std::count_if(marked.begin(), marked.end(), [](const MarkedQuestion& m) { return m.Right; });
        text += "Questions:    " + std::to_string(rightCount) + " of " + std::to_string(marked.size()) +
                " right in the copy\n";
        for (const MarkedQuestion& m : marked) {
            // Numbers from ReadSheetAnswers have at most two digits, so "12) " and its terminator
            // take five of the eight bytes.
            char number[8];
            std::snprintf(number, sizeof number, "%2d) ", m.Question.Number);
            text += std::string("  ") + number + m.Question.Question + ": " + m.Question.Answer + " - " +
                    (m.Right  ? "right"
                     : m.Sent ? "not copied right"
                              : "not in the part scored") +
                    "\n";
        }
    }
    if (rule.isSet()) {
        std::string what;
        if (rule.SolidSeconds) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g s of solid copy", *rule.SolidSeconds);
            what = seconds;
        }
        if (rule.Questions) {
            what += (what.empty() ? "" : " and ") + std::to_string(*rule.Questions) +
                    (*rule.Questions == 1 ? " question right" : " questions right");
        }
        text += std::string("Passed:       ") + (Passes(rule, score, marked) ? "yes" : "no") + " (the rule: " + what +
                ")\n";
    }
    return text;
}

} // namespace taviq::copy_check
