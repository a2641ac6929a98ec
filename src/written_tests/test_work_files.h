#pragma once
// The names of the files of one test: the work files that the first phase of a run writes
// for the test letter (L.TMP the code text, L.TML the question list, L.TMQ the blanked
// text) and the test set that the second phase makes of them (BASE+L .QST, .TST, .ANS).

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::written_tests {

inline constexpr int kMaxTests = 26;

// The letter of test number k, 1 for A to 26 for Z.
char TestLetter(int k);

struct WorkFilePaths {
    std::filesystem::path CodeText;     // L.TMP
    std::filesystem::path QuestionList; // L.TML
    std::filesystem::path BlankedText;  // L.TMQ
};

// The work files of the letter in the directory; an existing file whose name differs only
// in case is used under its own name.
WorkFilePaths WorkFilesOf(const std::filesystem::path& directory, char letter);

// BASE + letter + extension (".QST", ".TST", ".ANS") in the directory, found whatever the
// case of its name on disk.
std::filesystem::path TestSetFile(const std::filesystem::path& directory, std::string_view testBaseName, char letter,
                                  std::string_view extension);

// The base name of the test sets: the template's file name cut to 7 characters, so that
// with the letter it forms an 8.3 name, in capitals like every name the run gives a file.
std::string MakeTestBaseName(std::string_view templateName);

} // namespace taviq::written_tests
