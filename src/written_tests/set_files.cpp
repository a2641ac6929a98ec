// SPDX-License-Identifier: GPL-3.0-or-later
#include "set_files.h"

#include "common/file_ops.h"
#include "common/file_save.h"
#include "common/replace_together.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

// Uses lstat, so a link counts as there even when it points to nothing. Every lstat failure, not
// only a missing file, reads as not there.
bool isThere(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Leaves the code text alone, since each caller settles that file for itself by renaming, deleting
// or keeping it.
void removeQuestionAndBlankedText(const WorkFilePaths& work) {
    common::DeleteFile(work.QuestionList);
    common::DeleteFile(work.BlankedText);
}

std::string codeSourceError(const fs::path& codeSource, const std::string& reason) {
    return "Could not replace the code source " + codeSource.string() + ": " + reason;
}

// The code text on the disk before it is renamed: a power cut must not leave a new, empty
// code source beside synced sheets.
[[nodiscard]] std::string syncCodeText(const fs::path& codeText, const fs::path& codeSource) {
    // O_NOFOLLOW makes the open fail when the code text's own name is a link. Reading rights are
    // enough for fsync.
    const int fd = ::open(codeText.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return codeSourceError(codeSource, std::strerror(errno));
    }
    const bool synced = ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return synced ? std::string() : codeSourceError(codeSource, std::strerror(error));
}

// The code text renamed over the code source, which must not be read-only.
[[nodiscard]] std::string renameCodeText(const fs::path& codeText, const fs::path& codeSource) {
    // A rename needs write permission on the folder, not on the file it replaces, so a read-only
    // code source has to be refused beforehand.
    if (const std::string refusal = common::ReplaceRefusal(codeSource); !refusal.empty()) {
        return codeSourceError(codeSource, refusal);
    }
    if (std::rename(codeText.c_str(), codeSource.c_str()) != 0) {
        return codeSourceError(codeSource, std::strerror(errno));
    }
    return {};
}

} // namespace

std::string PutTestSetInPlace(const TestDirectory& directory, std::string_view testBaseName, char letter,
                              const TestSetSheets& sheets) {
    const WorkFilePaths work = directory.workFiles(letter);
    common::FileSave testSheet(directory.testSetFile(testBaseName, letter, ".TST"), "test sheet",
                               common::LinkPolicy::ReplaceLink);
    common::FileSave answerSheet(directory.testSetFile(testBaseName, letter, ".ANS"), "answer sheet",
                                 common::LinkPolicy::ReplaceLink);
    // Every step from here on runs only while error is empty, so the first failure is the one
    // returned and nothing after it is attempted.
    std::string error = testSheet.open();
    if (error.empty()) {
        error = answerSheet.open();
    }
    if (error.empty()) {
        testSheet.write(sheets.TestSheet);
        answerSheet.write(sheets.AnswerSheet);
        error = testSheet.finish();
    }
    if (error.empty()) {
        error = answerSheet.finish();
    }
    const fs::path codeSource = directory.testSetFile(testBaseName, letter, ".QST");
    if (error.empty()) {
        // Asked before anything moves: a refused code source stops the set while the old sheets
        // are still in place.
        error = common::ReplaceRefusal(codeSource);
        error = error.empty() ? syncCodeText(work.CodeText, codeSource) : codeSourceError(codeSource, error);
    }
    if (!error.empty()) {
        // The work files stay on this path. MergeTestSets does not count the letter as placed and
        // hands it to PlaceUnmergedCodeText, which deals with them.
        testSheet.cancel();
        answerSheet.cancel();
        return error + ". Set " + letter + " was kept as it was.";
    }
    // The three files are complete and synced: they go into place as one.
    const common::TogetherResult placed =
        common::ReplaceTogether(directory.path(), std::string(testBaseName) + letter,
                                {{work.CodeText, codeSource},
                                 {testSheet.temporaryPath(), testSheet.target()},
                                 {answerSheet.temporaryPath(), answerSheet.target()}});
    // A pending result counts as replaced too, even when it comes with an error text.
    if (placed.error.empty() || placed.pending) {
        testSheet.replaced();
        answerSheet.replaced();
    }
    error = placed.error;
    removeQuestionAndBlankedText(work);
    return error;
}

std::string PlaceUnmergedCodeText(const TestDirectory& directory, std::string_view testBaseName, char letter) {
    const WorkFilePaths work = directory.workFiles(letter);
    std::string error;
    // One sheet is enough to keep the old set: if letter C has only its .ANS file, C's code text
    // is deleted and its .QST stays untouched.
    if (isThere(directory.testSetFile(testBaseName, letter, ".TST")) ||
        isThere(directory.testSetFile(testBaseName, letter, ".ANS"))) {
        common::DeleteFile(work.CodeText);
    } else if (isThere(work.CodeText)) {
        // With neither sheets nor code text, as for a test given up by Abort, nothing is renamed
        // and the result is empty, not an error.
        error = renameCodeText(work.CodeText, directory.testSetFile(testBaseName, letter, ".QST"));
    }
    // Runs after a failed rename as well; the code text then remains under its work name.
    removeQuestionAndBlankedText(work);
    return error;
}

} // namespace taviq::written_tests
