// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso_writer.h"

#include "common/file_ops.h"
#include "common/text_copy.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace taviq::qso {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A section's text, at most 255 characters, with room for the line ends put into it; held
// on the stack, as every section of every QSO passes through it.
class WrappedText {
public:
    explicit WrappedText(std::string_view text) : m_size(std::min(text.size(), script::kSectionTextLength)) {
        std::memcpy(m_bytes.data(), text.data(), m_size);
    }
    std::size_t size() const { return m_size; }
    char operator[](std::size_t i) const { return m_bytes[i]; }
    std::string_view view() const { return {m_bytes.data(), m_size}; }
    std::size_t find(char c) const { return view().find(c); }

    // Inserts a line end in front of the 0-based index, keeping the text to 255 characters.
    void insertLineEnd(std::size_t index) {
        std::memmove(m_bytes.data() + index + kLineEnd.size(), m_bytes.data() + index, m_size - index);
        std::memcpy(m_bytes.data() + index, kLineEnd.data(), kLineEnd.size());
        m_size = std::min(m_size + kLineEnd.size(), script::kSectionTextLength);
    }

private:
    std::array<char, script::kSectionTextLength + 2> m_bytes;
    std::size_t m_size;
};

// WriteWrapped into the bytes of a QSO laid out in memory; without mayHoldAt the text is
// known to hold no "@".
void appendWrapped(std::string_view text, std::string& out, int& column, bool mayHoldAt = true) {
    text = text.substr(0, script::kSectionTextLength);
    // Most sections fit on the line as they are.
    if (static_cast<int>(text.size()) + column <= kLineWidth &&
        (!mayHoldAt || text.find('@') == std::string_view::npos)) {
        common::AppendText(out, text);
        column += static_cast<int>(text.size());
        return;
    }
    WrappedText s(text);
    // Positions below count from 1, as the layout rules do.
    const std::size_t at = s.find('@');
    const int a = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    if (a > 0) {
        s.insertLineEnd(at);
        column = 0;
    }
    if (static_cast<int>(s.size()) + column > kLineWidth) {
        int b = kLineWidth - column;
        for (int j = b; j >= 1; --j) {
            if (s[static_cast<std::size_t>(j - 1)] == ' ') {
                b = j;
                break;
            }
        }
        s.insertLineEnd(b < 1 ? 0 : static_cast<std::size_t>(b - 1));
        column = static_cast<int>(s.size()) - b;
    } else if (a == 0) {
        column += static_cast<int>(s.size());
    }
    out.append(s.view());
    if (a > 0) {
        out.append(kLineEnd);
    }
}

} // namespace

void WriteWrapped(std::string_view text, OutputWriter& out, int& column) {
    std::string wrapped;
    appendWrapped(text, wrapped, column);
    out.write(wrapped);
}

void WriteQso(const script::PhraseList& sections, OutputWriter& out, TestWorkFiles* testFiles) {
    int column = 0;
    int testColumn = 0;
    FileWriter blanked;
    FileWriter questions;
    if (testFiles) {
        for (const std::string& error :
             {blanked.create(testFiles->blankedText), questions.create(testFiles->questionList)}) {
            if (testFiles->error.empty()) {
                testFiles->error = error;
            }
        }
    }
    // The QSO is laid out in memory and written in one piece: a write per section would
    // cost more than the layout.
    std::string text;
    text.reserve(4096);
    for (const auto& section : sections) {
        appendWrapped(section->Text, text, column);
        if (testFiles) {
            WriteWrapped(section->TestText, blanked, testColumn);
            if (!section->Answers[0].empty()) {
                std::string line = section->Title;
                for (const std::string& answer : section->Answers) {
                    line += '>';
                    line += answer;
                }
                line += kLineEnd;
                questions.write(line);
            }
        }
    }
    out.write(text);
    if (testFiles) {
        for (const std::string& error : {blanked.close(false), questions.close(false)}) {
            if (testFiles->error.empty()) {
                testFiles->error = error;
            }
        }
    }
}

void WriteQsoText(const QsoText& qso, OutputWriter& out) {
    int column = 0;
    std::string text;
    text.reserve(4096);
    for (std::size_t section = 0; section < qso.sections.size(); ++section) {
        appendWrapped(qso.text(section), text, column, qso.sections[section].mayHoldAt);
    }
    out.write(text);
}

void WriteMissingWarning(const common::CharSet& missingSet, OutputWriter& out) {
    std::string line = "\r\n@Not in this QSO: ";
    for (char c : missingSet.members('!', '_')) {
        line += c;
        line += ' ';
    }
    line += kLineEnd;
    out.write(line);
}

void WriteQsoEnd(OutputWriter& out) {
    out.write("\r\n\r\n");
}

void WriteSpeedLine(OutputWriter& out, const settings::ProgramSettings& settings) {
    // Appended, not "@" + number: GCC 12 at -O3 sees a false overlap (-Wrestrict) there.
    std::string line(1, '@');
    line += std::to_string(settings.CharacterSpeed.Position);
    line += ',';
    line += std::to_string(settings.CodeSpeed.Position);
    line += "\r\n";
    out.write(line);
}

} // namespace taviq::qso
