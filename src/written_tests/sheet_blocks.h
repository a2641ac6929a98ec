// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocks of lines that stand in place of a template's marker line: the questions of a
// test in the chosen formats (Question and Answer, Multiple Choice, Fill in the Blanks) on
// the test sheet, and their answers, with the QSO when asked for, on the answer sheet.
// Every block appends DOS text (CR LF) to the sheet being written.

#include "common/dos_text.h"
#include "common/random.h"
#include "written_tests/work_files.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace taviq::written_tests {

// Only the first 19 lines of a question list become questions.
inline constexpr int kMaxQuestions = 19;
// Work-file and template lines are read with at most this many characters.
inline constexpr std::size_t kSheetLineLength = 255;

// One question: the title of its phrase section, the answer and three wrong answers.
struct TestItem {
    int Number = 0; // the line of the question list, 1 to 19
    std::string Question;
    std::array<std::string, 4> Choices; // the answer first, then the wrong answers
};

// The questions of a question list (lines "QUESTION>ANSWER>WRONG>WRONG>WRONG"). A line
// without '>' is no question but keeps its number; lines after the 19th are ignored.
std::vector<TestItem> ReadQuestionList(common::DosText& questionList);

// The Multiple Choice place of each answer. The test sheet draws it at every marker line;
// the answer sheet shows the last drawing. A question the test sheet never drew (its
// template has no marker line) is drawn when the answer sheet first needs it, so that its
// letters are spread as on any other sheet and stay the same at a second marker line.
class ChoicePositions {
public:
    int draw(int number, common::Random& random);
    int positionFor(int number, common::Random& random);

private:
    std::array<std::optional<int>, kMaxQuestions + 1> m_positions;
};

struct TestFormat {
    bool QuestionAnswer = false;
    bool MultipleChoice = true;
    bool FillBlanks = false;
    bool QsoOnAnswerSheets = false;
};

// " 3) ": the number right-aligned in two characters.
std::string QuestionNumber(int number);

void WriteQuestionAnswerTest(std::string& sheet, const std::vector<TestItem>& items);
void WriteQuestionAnswerKey(std::string& sheet, const std::vector<TestItem>& items);
void WriteMultipleChoiceTest(std::string& sheet, const std::vector<TestItem>& items, ChoicePositions& positions,
                             common::Random& random);
void WriteMultipleChoiceKey(std::string& sheet, const std::vector<TestItem>& items, ChoicePositions& positions,
                            common::Random& random);
// Every line of the text, each ended by CR LF.
void CopyTextLines(std::string& sheet, common::DosText& text);

// The work files of one test set, each read from disk at most once while its two sheets
// are merged, and only when a block needs it. Each getter gives nothing when the file
// cannot be opened.
class TestWorkTexts {
public:
    explicit TestWorkTexts(WorkFilePaths paths) : m_paths(std::move(paths)) {}

    const WorkFilePaths& paths() const { return m_paths; }
    const std::vector<TestItem>* questions();
    const std::string* blankedText();
    const std::string* codeText();

private:
    using Bytes = std::optional<std::optional<std::string>>; // not read yet / could not be opened / bytes
    static const std::string* read(Bytes& bytes, const std::filesystem::path& path);

    WorkFilePaths m_paths;
    Bytes m_questionList, m_blankedText, m_codeText;
    std::optional<std::vector<TestItem>> m_questions;
};

// The test sheet blocks for one marker line: Question and Answer, Fill in the Blanks,
// Multiple Choice, each when chosen. Returns an error text, empty on success: a work file
// that a block needs could not be opened, and the sheet holds what was written before.
[[nodiscard]] std::string WriteTestSheetBlocks(std::string& sheet, const TestFormat& format, TestWorkTexts& files,
                                               ChoicePositions& positions, common::Random& random);

// The answer sheet blocks for one marker line: Question and Answer, Multiple Choice, two
// empty lines for QSO on answer sheets, and the code text for Fill in the Blanks or QSO on
// answer sheets.
[[nodiscard]] std::string WriteAnswerSheetBlocks(std::string& sheet, const TestFormat& format, TestWorkTexts& files,
                                                 ChoicePositions& positions, common::Random& random);

} // namespace taviq::written_tests
