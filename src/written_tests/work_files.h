// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the files of one test run in its directory: the work files that the first
// phase writes for each test letter (L.TMP the code text, L.TML the question list, L.TMQ
// the blanked text) and the test sets that the second phase makes of them (BASE+L .QST,
// .TST, .ANS).

#include "common/folder_names.h"
#include "common/temporary_files.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace taviq::written_tests {

inline constexpr int kMaxTests = 26;

// The letter of test number k, 1 for A to 26 for Z.
char TestLetter(int k);

struct WorkFilePaths {
    std::filesystem::path CodeText;     // L.TMP
    std::filesystem::path QuestionList; // L.TML
    std::filesystem::path BlankedText;  // L.TMQ
};

// The directory of a run, its file names read once: a file that the run names itself is
// found whatever the case of its name on disk, without reading the directory again for
// each of the up to 160 names a run uses. A file the run creates gets the name the run
// gives it, so the names read at the start stay right for the whole run.
class TestDirectory {
public:
    explicit TestDirectory(std::filesystem::path path) : m_names(std::move(path)) {}

    const std::filesystem::path& path() const { return m_names.folder(); }

    // Removes what killed runs left behind, once for the whole run.
    void removeStaleTemporaryFiles() { m_names.removeStaleTemporaryFiles(); }

    // The file of that name, spelt as on disk when one was there.
    std::filesystem::path file(std::string_view name) const;

    WorkFilePaths workFiles(char letter) const;

    // BASE + letter + extension (".QST", ".TST", ".ANS").
    std::filesystem::path testSetFile(std::string_view testBaseName, char letter, std::string_view extension) const;

private:
    common::FolderNames m_names;
};

// While it lives, Ctrl+C, SIGTERM and SIGHUP remove the work files of every letter, as they
// remove the temporary files: a run stopped so leaves none behind, whichever program ran it.
class WorkFilesRemovedOnStop {
public:
    explicit WorkFilesRemovedOnStop(const TestDirectory& names);

private:
    common::RemovedOnStop m_files;
};

// The base name of the test sets: the template's file name cut to 7 characters, so that
// with the letter it forms an 8.3 name, in capitals like every name the run gives a file.
std::string MakeTestBaseName(std::string_view templateName);

} // namespace taviq::written_tests
