// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files in which saves and runs write a file before it takes the place of the
// old one. Each has a name that says what it is for (".TAVIQ.QSO.taviq-new-4711-Ab3dE9"
// beside TAVIQ.QSO: the new TAVIQ.QSO, being written by process 4711), is removed when the
// program is stopped by Ctrl+C, SIGTERM or SIGHUP, and, when a kill -9 left it behind, by the
// next save in the same folder, of whatever file, which knows it from the process number that
// no longer runs. One that an intent record names is a
// new file half in place: it is renamed into place instead (see replace_together.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace taviq::common {

class TemporaryFile {
public:
    TemporaryFile() = default;
    // Removes the file unless it was released.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates a new file, exclusively, beside target, for a later rename over it, first
    // removing the stale temporary files of target. Returns its open descriptor, or -1 with
    // errno set. The name stays within the folder's name limit however long target's is.
    int create(const std::filesystem::path& target, mode_t mode);

    // The file was renamed into place: it is no longer removed.
    void release();
    // Removes the file now.
    void remove();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    int m_slot = -1;
};

// Work files a run makes under names of its own (A.TMP): while this lives, a stop by Ctrl+C,
// SIGTERM or SIGHUP removes those added, as it removes temporary files.
class RemovedOnStop {
public:
    RemovedOnStop() = default;
    ~RemovedOnStop();
    RemovedOnStop(const RemovedOnStop&) = delete;
    RemovedOnStop& operator=(const RemovedOnStop&) = delete;

    void add(const std::filesystem::path& path);

private:
    std::vector<int> m_slots;
};

// Removes the temporary files in folder that processes which no longer run left behind,
// all of them or only those for the file named targetName.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::string_view targetName = {});

// Whether a file name is that of a temporary file made by TemporaryFile; and one that a
// process which no longer runs left behind.
bool IsTemporaryFileName(std::string_view name);
bool IsStaleTemporaryFileName(std::string_view name);

} // namespace taviq::common
