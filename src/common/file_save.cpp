// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::common {

namespace {

constexpr int kMostLinks = 40; // as the kernel allows in one path

// The permissions a new file gets: 0666 less the umask. The kernel shows the umask in
// /proc/self/status without it being changed; only where that line is missing is it read by
// setting it and back, and that once, as the program never changes its umask.
mode_t newFileMode() {
    static const mode_t mode = [] {
        unsigned mask = 0;
        bool known = false;
        if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (!known && std::fgets(line, sizeof line, status)) {
                known = std::sscanf(line, "Umask: %o", &mask) == 1;
            }
            std::fclose(status);
        }
        if (!known) {
            mask = ::umask(0);
            ::umask(static_cast<mode_t>(mask));
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// The descriptor that a name of the program's own standard streams stands for, or -1.
// Such a name is written through the descriptor itself: opened anew it would start at the
// beginning of a file the shell opened for appending, and a pipe has no name to rename over.
int standardStreamOf(const fs::path& path) {
    const std::string name = path.string();
    if (name == "-" || name == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (name == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (name.starts_with(folder) && name.size() > folder.size() && name.size() - folder.size() <= 4 &&
            name.find_first_not_of("0123456789", folder.size()) == std::string::npos) {
            return std::stoi(name.substr(folder.size()));
        }
    }
    return -1;
}

} // namespace

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t ModeForReplacing(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return st.st_mode & 07777;
    }
    return newFileMode();
}

std::string ReplaceRefusal(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    // A rename would replace a file its owner made read-only, or one we may not write:
    // root needs no write permission, so the permission bits count on their own.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "the file is read-only";
    }
    if (::access(path.c_str(), W_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

fs::path ResolveLinks(const fs::path& path) {
    fs::path current = path;
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            return current;
        }
        target.resize(static_cast<std::size_t>(n));
        const fs::path next(target);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

FileSave::FileSave(fs::path requested, std::string what, LinkPolicy links, SpecialFiles special)
    : m_requested(std::move(requested)), m_what(std::move(what)), m_links(links), m_special(special),
      m_target(m_requested) {}

std::string FileSave::shownName() const {
    if (m_links == LinkPolicy::WriteTarget && m_requested == "-") {
        return "standard output";
    }
    return m_what.empty() ? m_requested.string() : "the " + m_what + " " + m_requested.string();
}

std::string FileSave::fail(std::string_view verb, const std::string& reason) {
    std::string error = "Could not " + std::string(verb) + " " + shownName() + ": " + reason;
    m_out.fail(error);
    return error;
}

std::string FileSave::open() {
    if (m_links == LinkPolicy::WriteTarget) {
        if (const int stream = standardStreamOf(m_requested); stream >= 0 && m_special == SpecialFiles::WriteThrough) {
            const int fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) {
                return fail("write", std::strerror(errno));
            }
            m_writeThrough = true;
            m_out.attach(fd, shownName());
            return {};
        }
        struct stat st {};
        if (::stat(m_requested.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            // A device or a FIFO: replacing it by a regular file would break what it is for.
            if (m_special == SpecialFiles::Refuse) {
                return fail("create", "it is not a regular file");
            }
            const bool wait = m_special == SpecialFiles::WriteThrough || !S_ISFIFO(st.st_mode);
            const int fd = ::open(m_requested.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait ? 0 : O_NONBLOCK));
            if (fd < 0) {
                return fail("write", errno == ENXIO ? std::string("no program is reading it") : std::strerror(errno));
            }
            if (!wait) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            }
            m_writeThrough = true;
            m_out.attach(fd, shownName());
            return {};
        }
        m_target = ResolveLinks(m_requested);
        if (m_target.empty()) {
            return fail("save", std::strerror(errno));
        }
    }
    mode_t mode = newFileMode();
    struct stat st {};
    if (::lstat(m_target.c_str(), &st) == 0) {
        m_exists = true;
        if (S_ISDIR(st.st_mode)) {
            return fail("save", "it is a folder");
        }
        if (S_ISREG(st.st_mode)) {
            if (const std::string refusal = ReplaceRefusal(m_target); !refusal.empty()) {
                return fail("replace", refusal);
            }
            mode = st.st_mode & 07777;
        }
    } else if (errno != ENOENT) {
        return fail("create", std::strerror(errno));
    }
    m_mode = mode;
    const int fd = m_temporary.create(m_target, mode);
    if (fd < 0) {
        return fail(m_exists ? "replace" : "create", std::strerror(errno));
    }
    m_out.attach(fd, shownName());
    return {};
}

std::string FileSave::finish() {
    if (m_finished) {
        return m_out.error();
    }
    m_finished = true;
    std::string error = m_out.close(!m_writeThrough);
    if (!error.empty()) {
        m_temporary.remove();
    }
    return error;
}

std::string FileSave::commit(bool syncFolder) {
    if (std::string error = finish(); !error.empty()) {
        return error;
    }
    if (m_writeThrough) {
        return {};
    }
    if (m_temporary.path().empty()) {
        return fail("save", "the new text is gone");
    }
    if (::rename(m_temporary.path().c_str(), m_target.c_str()) != 0) {
        std::string error = fail(m_exists ? "replace" : "create", std::strerror(errno));
        m_temporary.remove();
        return error;
    }
    m_temporary.release();
    if (syncFolder) {
        SyncFolder(m_target.parent_path());
    }
    return {};
}

void FileSave::cancel() {
    m_finished = true;
    // The temporary file goes, so nothing written to it has a failure worth reporting.
    static_cast<void>(m_out.close(false));
    m_temporary.remove();
}

bool FileSave::adopt(int fd, const fs::path& complete) {
    if (m_writeThrough || m_finished || m_temporary.path().empty()) {
        return false;
    }
    if (::fchmod(fd, m_mode) != 0 || ::fsync(fd) != 0 || ::rename(complete.c_str(), m_target.c_str()) != 0) {
        return false;
    }
    cancel();
    SyncFolder(m_target.parent_path());
    return true;
}

std::string SaveFileBytes(const fs::path& path, std::string_view bytes, std::string_view what, LinkPolicy links,
                          SpecialFiles special) {
    FileSave save(path, std::string(what), links, special);
    if (std::string error = save.open(); !error.empty()) {
        return error;
    }
    save.write(bytes);
    return save.commit();
}

int CreateWorkFile(const fs::path& path) {
    // Removing first, then creating exclusively: a link of that name is removed itself, and
    // one made in between makes the creation fail instead of being followed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return -1;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

} // namespace taviq::common
