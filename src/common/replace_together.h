// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing several files as one: the files of a test set (code source, test sheet, answer
// sheet) must all be old or all new, yet each rename is a step of its own. So, as package
// managers do, the complete and synced new files are first named in an intent record beside
// them; then the renames are made, with Ctrl+C, SIGTERM and SIGHUP held back until they are
// done; then the record goes. Should a kill or a power cut fall between the renames, the
// record is still there, and the next program that opens the folder finishes the renames
// (the new files are complete, so it rolls forward). A record that was never completed is
// never in place (it is itself renamed into place), so an interrupted start leaves the old
// files whole.
//
// A lock on the folder keeps two runs from making or finishing sets in it at once.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::common {

struct Replacement {
    std::filesystem::path from; // a complete, synced file
    std::filesystem::path to;   // in the same folder
};

struct TogetherResult {
    std::string error; // naming the file that could not be replaced; empty on success
    // A rename failed after the record was in place: the record stays, and so must the new
    // files it names, for the next start to complete the group.
    bool pending = false;
};

// Renames every from over its to as one step that no kill splits. group names the record
// ("TEMPLATA"), one per group at a time.
[[nodiscard]] TogetherResult ReplaceTogether(const std::filesystem::path& folder, std::string_view group,
                                             const std::vector<Replacement>& replacements);

class FolderLock;

// Completes every group an intent record in the folder names, unless another run holds the
// folder's lock (it completes its own groups); a caller that holds it passes it. A record
// with names that lead out of the folder is dropped. Returns the number of groups completed.
int CompleteInterruptedReplacements(const std::filesystem::path& folder, const FolderLock* held = nullptr);

// For tests of a kill or a Ctrl+C between the renames: the process sends itself the signal
// before its next rename once this many more renames of ReplaceTogether are done.
void SignalBeforeRenameForTesting(int renames, int signal);

// Whether the name is that of an intent record; its files must not be taken for stale.
bool IsIntentRecordName(std::string_view name);

// The files the intent records in the folder name as new, by file name.
std::vector<std::string> FilesNamedByIntentRecords(const std::filesystem::path& folder);

// An exclusive lock on a folder's test sets, held for a whole run and released by the
// destructor (or when the process ends, however it ends).
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting; false when another process holds it (or the folder
    // cannot be opened, with errno set).
    bool tryLock(const std::filesystem::path& folder);
    // Waits for the lock; false with errno set when the folder cannot be opened.
    bool lock(const std::filesystem::path& folder);
    bool held() const { return m_fd >= 0; }

private:
    bool take(const std::filesystem::path& folder, bool wait);
    int m_fd = -1;
};

} // namespace taviq::common
