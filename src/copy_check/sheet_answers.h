// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marking a written test from a student's copy: the answers of the test set's questions,
// read from its answer sheet, are sent in its QSO, so each question is answered right in the
// copy when a place where its answer was sent was copied right, whole. A pass rule the
// teacher sets (a length of solid copy, a number of questions right, or both) is applied to
// the score and the marked questions.

#include "copy_check/copy_score.h"
#include "copy_check/keyed_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::copy_check {

struct SheetQuestion {
    int Number = 0;       // as on the sheets, 1 to 19
    std::string Question; // the title of its phrase section: "NAME"
    std::string Answer;   // "HANS"
};

// The questions of an answer sheet's Question and Answer key (" 2) NAME\t 2) HANS") or, for a
// Multiple Choice key (" 2) NAME\tA"), the test sheet's choice of that letter; in the order of
// their numbers. The sheets are DOS text; a question found in neither form is left out.
std::vector<SheetQuestion> ReadSheetAnswers(std::string_view answerSheet, std::string_view testSheet);

struct MarkedQuestion {
    SheetQuestion Question;
    bool Sent = false;  // the answer is in the text the copy was scored against
    bool Right = false; // one place where it was sent was copied right, whole
};

// Each answer is looked for as whole words of the sent text, blanks between its words.
std::vector<MarkedQuestion> MarkQuestions(const std::vector<SheetQuestion>& questions, const KeyedText& sent,
                                          const CopyScore& score);

struct PassRule {
    std::optional<double> SolidSeconds; // solid copy of at least this long
    std::optional<int> Questions;       // at least this many questions right in the copy
    bool isSet() const { return SolidSeconds || Questions; }
};

[[nodiscard]] bool Passes(const PassRule& rule, const CopyScore& score, const std::vector<MarkedQuestion>& marked);

// "Questions:    2 of 3 right in the copy" with a line per question, and, when a rule is
// set, "Passed:       yes (60 s of solid copy and 2 questions right)". Lines end in LF.
std::string MarkingText(const std::vector<MarkedQuestion>& marked, const PassRule& rule, const CopyScore& score);

} // namespace taviq::copy_check
