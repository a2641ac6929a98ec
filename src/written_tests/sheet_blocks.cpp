// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_blocks.h"

#include "common/bounded_read.h"

#include <cstdio>

namespace taviq::written_tests {

namespace {

// Turns the work files of one test set into the lines that replace a marker line.
// WriteTestSheetBlocks and WriteAnswerSheetBlocks choose the writers by TestFormat, take parsed
// questions or plain text from TestWorkTexts and append to the sheet string. Both sheets must
// share one ChoicePositions, and the test sheet has to be written first: it draws the place of
// each answer, and the key looks that place up. An error text goes back to the caller at the first
// work file that cannot be opened.
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFieldSeparator = '>';

std::string cannotOpen(const std::filesystem::path& file) {
    return "Could not open " + file.string();
}

void copyText(std::string& sheet, const std::string& bytes) {
    common::DosText text(bytes);
    CopyTextLines(sheet, text);
}

void questionLine(std::string& sheet, const TestItem& item) {
    sheet += QuestionNumber(item.Number);
    sheet += item.Question;
    sheet += '\t';
}

} // namespace

std::vector<TestItem> ReadQuestionList(common::DosText& questionList) {
    std::vector<TestItem> items;
    for (int number = 1; number <= kMaxQuestions && !questionList.atEnd(); ++number) {
        const std::string line = questionList.readLine(kSheetLineLength);
        std::size_t separator = line.find(kFieldSeparator);
        if (separator == std::string::npos) {
            continue;
        }
        TestItem item;
        item.Number = number;
        item.Question = line.substr(0, separator);
        // A line cut at its 255th character may lack the last fields: they stay empty.
        for (std::string& choice : item.Choices) {
            if (separator == std::string::npos) {
                break;
            }
            // For "Q>A>B>C>D" the separator is first at 1, so the answer starts at 2 and ends
            // before the next one at 3. The last choice finds no separator and takes the rest of
            // the line; if there is a fifth separator, the choice stops there and the remainder is
            // dropped. After a trailing separator start equals the line length, which substr
            // accepts and answers with an empty string.
            const std::size_t start = separator + 1;
            separator = line.find(kFieldSeparator, start);
            choice = line.substr(start, separator == std::string::npos ? std::string::npos : separator - start);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Overwrites any earlier place, so the key follows the latest drawing. The number indexes the
// array directly with slot 0 unused; at() throws for a number above 19.
int ChoicePositions::draw(int number, common::Random& random) {
    const int p = random(4);
    m_positions.at(static_cast<std::size_t>(number)) = p;
    return p;
}

int ChoicePositions::positionFor(int number, common::Random& random) {
    const auto& drawn = m_positions.at(static_cast<std::size_t>(number));
    // Tests the optional, not the number in it: place 0 (letter A) is a valid drawing and must not
    // cause a new one.
    return drawn ? *drawn : draw(number, random);
}

std::string QuestionNumber(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d) ", number);
    return text;
}

void WriteQuestionAnswerTest(std::string& sheet, const std::vector<TestItem>& items) {
    for (const TestItem& item : items) {
        questionLine(sheet, item);
        sheet += QuestionNumber(item.Number);
        // One underscore for each byte of the answer, so "PARIS" leaves "_____" and an empty
        // answer leaves no line to write on.
        sheet.append(item.Choices[0].size(), '_');
        sheet += kLineEnd;
        sheet += kLineEnd;
    }
}

void WriteQuestionAnswerKey(std::string& sheet, const std::vector<TestItem>& items) {
    for (const TestItem& item : items) {
        questionLine(sheet, item);
        sheet += QuestionNumber(item.Number);
        sheet += item.Choices[0];
        sheet += kLineEnd;
        sheet += kLineEnd;
    }
}

void WriteMultipleChoiceTest(std::string& sheet, const std::vector<TestItem>& items, ChoicePositions& positions,
                             common::Random& random) {
    for (const TestItem& item : items) {
        // The answer changes places with the choice at p; the other two stay where they are.
        std::array<std::string, 4> choices = item.Choices;
        // With p = 2 the order answer, w1, w2, w3 becomes w2, w1, answer, w3, and the key prints
        // 'A' + 2 = C. With p = 0 nothing moves. The swap works on a copy because the items are
        // cached in TestWorkTexts, and the other writers rely on the answer being Choices[0].
        std::swap(choices[0], choices[static_cast<std::size_t>(positions.draw(item.Number, random))]);
        questionLine(sheet, item);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // The question line already ends with a tab, so choice A follows it on the same line;
            // B to D begin their own lines and need a tab to line up.
            if (i > 0) {
                sheet += '\t';
            }
            sheet += static_cast<char>('A' + i);
            sheet += ' ';
            sheet += choices[i];
            sheet += kLineEnd;
        }
        sheet += kLineEnd;
    }
}

void WriteMultipleChoiceKey(std::string& sheet, const std::vector<TestItem>& items, ChoicePositions& positions,
                            common::Random& random) {
    for (const TestItem& item : items) {
        questionLine(sheet, item);
        // Must use the same item.Number as the drawing did; the position in the vector would
        // differ after a skipped line.
        sheet += static_cast<char>('A' + positions.positionFor(item.Number, random));
        sheet += kLineEnd;
        sheet += kLineEnd;
    }
}

void CopyTextLines(std::string& sheet, common::DosText& text) {
    while (!text.atEnd()) {
        sheet += text.readLine(kSheetLineLength);
        sheet += kLineEnd;
    }
}

const std::string* TestWorkTexts::read(Bytes& bytes, const std::filesystem::path& path) {
    // The outer optional records that the read was tried, the inner one whether it gave bytes. A
    // failed read fills the outer one too, so the file is not tried again and both sheets of the
    // set see the same result.
    if (!bytes) {
        bytes = common::ReadBoundedFile(path, common::kTextFileLimit).bytes;
    }
    // The pointer leads into this object's own member: it stays valid for later calls, but not
    // beyond the life of the TestWorkTexts.
    return *bytes ? &**bytes : nullptr;
}

const std::vector<TestItem>* TestWorkTexts::questions() {
    // The parsed list is kept as well as the bytes, so several formats and both sheets share one
    // parse. An empty file gives an empty list, not nullptr: the blocks then write nothing and
    // still succeed.
    if (!m_questions) {
        const std::string* list = read(m_questionList, m_paths.QuestionList);
        if (!list) {
            return nullptr;
        }
        common::DosText text(*list);
        m_questions = ReadQuestionList(text);
    }
    return &*m_questions;
}

const std::string* TestWorkTexts::blankedText() {
    return read(m_blankedText, m_paths.BlankedText);
}

const std::string* TestWorkTexts::codeText() {
    return read(m_codeText, m_paths.CodeText);
}

// With no format chosen the marker line simply disappears from the sheet. Blocks written before a
// failure stay in the string, so a caller must go by the returned text and not by the sheet's
// contents.
std::string WriteTestSheetBlocks(std::string& sheet, const TestFormat& format, TestWorkTexts& files,
                                 ChoicePositions& positions, common::Random& random) {
    if (format.QuestionAnswer) {
        const auto* items = files.questions();
        if (!items) {
            return cannotOpen(files.paths().QuestionList);
        }
        WriteQuestionAnswerTest(sheet, *items);
    }
    if (format.FillBlanks) {
        const std::string* blanked = files.blankedText();
        if (!blanked) {
            return cannotOpen(files.paths().BlankedText);
        }
        copyText(sheet, *blanked);
    }
    if (format.MultipleChoice) {
        const auto* items = files.questions();
        if (!items) {
            return cannotOpen(files.paths().QuestionList);
        }
        WriteMultipleChoiceTest(sheet, *items, positions, random);
    }
    return {};
}

std::string WriteAnswerSheetBlocks(std::string& sheet, const TestFormat& format, TestWorkTexts& files,
                                   ChoicePositions& positions, common::Random& random) {
    if (format.QuestionAnswer) {
        const auto* items = files.questions();
        if (!items) {
            return cannotOpen(files.paths().QuestionList);
        }
        WriteQuestionAnswerKey(sheet, *items);
    }
    if (format.MultipleChoice) {
        const auto* items = files.questions();
        if (!items) {
            return cannotOpen(files.paths().QuestionList);
        }
        WriteMultipleChoiceKey(sheet, *items, positions, random);
    }
    if (format.QsoOnAnswerSheets) {
        sheet += kLineEnd;
        sheet += kLineEnd;
    }
    // One condition for both reasons, so the code text appears once even when both flags are set.
    // It serves as the key to the blanks, since it is the text without gaps.
    if (format.FillBlanks || format.QsoOnAnswerSheets) {
        const std::string* code = files.codeText();
        if (!code) {
            return cannotOpen(files.paths().CodeText);
        }
        copyText(sheet, *code);
    }
    return {};
}

} // namespace taviq::written_tests
