#include "qso_writer.h"

#include "common/file_ops.h"
#include "settings/settings.h"

namespace taviq::qso {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Inserts a line end in front of the 0-based index, keeping the text to 255 characters.
void insertLineEnd(std::string& s, std::size_t index) {
    s.insert(index, kLineEnd);
    if (s.size() > script::kSectionTextLength) {
        s.resize(script::kSectionTextLength);
    }
}

} // namespace

void WriteWrapped(std::string_view text, OutputWriter& out, int& column) {
    std::string s(text.substr(0, script::kSectionTextLength));
    // Positions below count from 1, as the layout rules do.
    const std::size_t at = s.find('@');
    const int a = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    if (a > 0) {
        insertLineEnd(s, at);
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
        insertLineEnd(s, b < 1 ? 0 : static_cast<std::size_t>(b - 1));
        column = static_cast<int>(s.size()) - b;
    } else if (a == 0) {
        column += static_cast<int>(s.size());
    }
    out.write(s);
    if (a > 0) {
        out.write(kLineEnd);
    }
}

std::filesystem::path TestWorkFiles::questionList() const {
    return common::FindFileAnyCase(folder / (std::string(1, letter) + ".TML"));
}

std::filesystem::path TestWorkFiles::blankedText() const {
    return common::FindFileAnyCase(folder / (std::string(1, letter) + ".TMQ"));
}

void WriteQso(const script::PhraseList& sections, OutputWriter& out, TestWorkFiles* testFiles) {
    int column = 0;
    int testColumn = 0;
    FileWriter blanked;
    FileWriter questions;
    if (testFiles) {
        for (std::string error : {blanked.create(testFiles->blankedText()), questions.create(testFiles->questionList())}) {
            if (testFiles->error.empty()) {
                testFiles->error = error;
            }
        }
    }
    for (const auto& section : sections) {
        WriteWrapped(section->Text, out, column);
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
    if (testFiles) {
        for (std::string error : {blanked.close(false), questions.close(false)}) {
            if (testFiles->error.empty()) {
                testFiles->error = error;
            }
        }
    }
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

void WriteQsoEnd(OutputWriter& out) { out.write("\r\n\r\n"); }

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
