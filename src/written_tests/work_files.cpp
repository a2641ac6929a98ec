// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_files.h"

#include "common/dos_text.h"

namespace taviq::written_tests {

namespace {
constexpr std::size_t kBaseNameCharacters = 7;

// UTF-8 bytes after the first of a character have the form 10xxxxxx; the mask keeps the two top
// bits to tell.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// No range check: k must lie in 1 to kMaxTests, as 27 would give '[' and not a letter.
char TestLetter(int k) {
    return static_cast<char>('A' + k - 1);
}

std::filesystem::path TestDirectory::file(std::string_view name) const {
    return m_names.file(name);
}

WorkFilePaths TestDirectory::workFiles(char letter) const {
    const std::string l(1, letter);
    // The order must match the fields of WorkFilePaths, which are filled by position.
    return {file(l + ".TMP"), file(l + ".TML"), file(l + ".TMQ")};
}

std::filesystem::path TestDirectory::testSetFile(std::string_view testBaseName, char letter,
                                                 std::string_view extension) const {
    // The extension brings its own dot: "EXAM", 'B' and ".QST" give "EXAMB.QST".
    std::string name(testBaseName);
    name += letter;
    name += extension;
    return file(name);
}

WorkFilesRemovedOnStop::WorkFilesRemovedOnStop(const TestDirectory& names) {
    // Registers all 26 * 3 = 78 names up front, whether or not the files exist yet, so a stop at
    // any later point covers them.
    for (int k = 1; k <= kMaxTests; ++k) {
        const WorkFilePaths paths = names.workFiles(TestLetter(k));
        for (const std::filesystem::path* path : {&paths.CodeText, &paths.QuestionList, &paths.BlankedText}) {
            m_files.add(*path);
        }
    }
}

std::string MakeTestBaseName(std::string_view templateName) {
    // Count characters, not bytes, so that a UTF-8 name is never cut inside a character.
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < templateName.size()) {
        std::size_t next = end + 1;
        while (next < templateName.size() && isContinuationByte(templateName[next])) {
            ++next;
        }
        // Counted before end moves, so the eighth character is left out whole, with its
        // continuation bytes.
        if (++characters > kBaseNameCharacters) {
            break;
        }
        end = next;
    }
    std::string base(templateName.substr(0, end));
    common::ToUpperAscii(base);
    return base;
}

} // namespace taviq::written_tests
