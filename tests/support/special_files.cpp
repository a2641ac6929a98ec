// SPDX-License-Identifier: GPL-3.0-or-later
#include "special_files.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::test {

// Sets up unusual files and process states by direct system calls. Failure to make one comes back
// as a bool, leaving the test to decide what to do. SmallDisk ties a mount to its own lifetime.
bool makeFifo(const fs::path& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

bool makeNullDevice(const fs::path& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool makeFullDevice(const fs::path& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

SmallDisk::SmallDisk(const fs::path& folder, std::size_t bytes) : m_path(folder) {
    std::error_code ec;
    fs::create_directories(m_path, ec);
    const std::string options = "size=" + std::to_string(bytes);
    // Remembers whether the mount succeeded, so that the destructor unmounts only what was mounted
    // here.
    m_mounted = !ec && ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (m_mounted) {
        ::umount2(m_path.c_str(), MNT_DETACH);
    }
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

// The loops end only when a write fails, so mounted() must be true first. Whole blocks go quickly;
// single bytes then fill a remainder smaller than 4096.
void SmallDisk::fill(const std::string& name) const {
    const int fd = ::open((m_path / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return;
    }
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last bytes that fit.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

// Waiting reaps the child; until then it would stay a zombie and its number would still exist. The
// system may reuse the number later.
pid_t finishedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::vector<std::string> hiddenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator gives names in no set order and leaves out "." and "..".
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace taviq::test
