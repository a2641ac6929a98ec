// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that are not plain files, and a full disk, for the tests of what the program does
// when it meets them: a FIFO, a device node of the test's own (never the system's
// /dev/null), a small tmpfs to fill, and the number of a process that no longer runs.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace taviq::test {

// mkfifo; false when it cannot be made.
bool makeFifo(const std::filesystem::path& path);

// A character device like /dev/null (1, 3) at the path, made with mknod; false where the
// test may not make device nodes (not root, or a container without the capability).
bool makeNullDevice(const std::filesystem::path& path);

// A character device like /dev/full (1, 7) at the path: every write to it fails with ENOSPC.
bool makeFullDevice(const std::filesystem::path& path);

// A tmpfs of `bytes` mounted on a fresh folder, unmounted and removed again at the end;
// mounted() is false where the test may not mount (not root, no capability).
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::filesystem::path& path() const { return m_path; }
    // Fills the disk with a file of that name until a write fails.
    void fill(const std::string& name) const;

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

// The number of a child process that has exited and been reaped.
pid_t finishedProcessId();

// The names in the folder that begin with a dot: the temporary files a save left behind.
std::vector<std::string> hiddenFiles(const std::filesystem::path& folder);

} // namespace taviq::test
