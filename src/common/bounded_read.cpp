// SPDX-License-Identifier: GPL-3.0-or-later
#include "bounded_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::common {

namespace {

BoundedRead refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads into [at, end), retrying interrupted reads; the bytes read, or -1 on an error.
ssize_t readSome(int fd, char* at, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(fd, at, count);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

} // namespace

std::string SizeText(std::uint64_t bytes) {
    if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes >> 10) + " KB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string LargerThanText(std::uint64_t limit) {
    return "it is larger than " + SizeText(limit);
}

namespace {

// Why the open file is not read, with what it is; empty when it may be read.
[[nodiscard]] std::string refusalOf(int fd, std::uint64_t limit, struct stat& st) {
    if (::fstat(fd, &st) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(st.st_mode)) {
        return "it is not a regular file";
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        return LargerThanText(limit);
    }
    return {};
}

} // namespace

int OpenForReading(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::uint64_t limit) {
    const Descriptor fd(OpenForReading(path));
    if (fd.get() < 0) {
        return refused(std::strerror(errno));
    }
    return ReadBoundedFile(fd.get(), limit);
}

std::string ReadRefusal(int fd, std::uint64_t limit) {
    struct stat st {};
    return refusalOf(fd, limit, st);
}

BoundedRead ReadBoundedFile(int fd, std::uint64_t limit) {
    struct stat st {};
    if (std::string refusal = refusalOf(fd, limit, st); !refusal.empty()) {
        return refused(std::move(refusal));
    }
    const std::string tooLarge = LargerThanText(limit);
    // One buffer of the file's size, so that a large file costs its size in memory once.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The end, unless the file grew while it was read: a probe of one byte tells.
            char probe = 0;
            const ssize_t n = readSome(fd, &probe, 1);
            if (n < 0) {
                return refused(std::strerror(errno));
            }
            if (n == 0) {
                break;
            }
            if (got + 1 > limit) {
                return refused(tooLarge);
            }
            bytes.push_back(probe);
            ++got;
            bytes.resize(std::min<std::uint64_t>(limit, std::max<std::size_t>(got * 2, 4096)));
            continue;
        }
        const ssize_t n = readSome(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            return refused(std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return {std::move(bytes), {}};
}

} // namespace taviq::common
