// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include "common/bounded_read.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::common {

namespace {
// Only the start of a file is looked at: a binary file shows itself there.
constexpr std::size_t kBinaryProbe = 64 * 1024;
} // namespace

// A single NUL in the probed start settles it; otherwise the share of control characters decides.
// Empty input counts as text, as 0 > 0 is false.
bool LooksBinary(std::string_view bytes) {
    const std::string_view probe = bytes.substr(0, kBinaryProbe);
    std::size_t control = 0;
    for (const char c : probe) {
        // Where char is signed, bytes from 128 up would be negative and count as control
        // characters, and accented text would look binary.
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) {
            return true;
        }
        if (u < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 26) {
            ++control;
        }
    }
    // More than a tenth: of 100 bytes, 10 control characters still pass as text and 11 do not.
    return control * 10 > probe.size();
}

std::string InputRefusalText(const std::filesystem::path& path, std::string_view reason) {
    return "Could not read " + path.string() + ": " + std::string(reason);
}

std::string ReadInputFile(const std::filesystem::path& path, std::uint64_t limit, InputContent content,
                          std::string& bytes) {
    BoundedRead read = ReadBoundedFile(path, limit);
    if (!read.bytes) {
        // A refused read leaves nothing of the caller's earlier content in bytes.
        bytes.clear();
        return InputRefusalText(path, read.error);
    }
    if (content == InputContent::Text && LooksBinary(*read.bytes)) {
        bytes.clear();
        return InputRefusalText(path, "it is not a text file");
    }
    bytes = std::move(*read.bytes);
    return {};
}

std::string InputRefusal(int fd, const std::filesystem::path& path, std::uint64_t limit, InputContent content) {
    // The reason comes from errno, so this has to be called straight after the open, before
    // another call can change it.
    if (fd < 0) {
        return InputRefusalText(path, std::strerror(errno));
    }
    if (const std::string refusal = ReadRefusal(fd, limit); !refusal.empty()) {
        return InputRefusalText(path, refusal);
    }
    if (content == InputContent::Text) {
        std::string probe(kBinaryProbe, '\0');
        // Reading at offset 0 with pread leaves the file position where it was for the caller's
        // own reading.
        const ssize_t n = ::pread(fd, probe.data(), probe.size(), 0);
        if (n < 0) {
            return InputRefusalText(path, std::strerror(errno));
        }
        // Without the cut, the zero bytes that fill the rest of the probe would make a short text
        // look binary.
        probe.resize(static_cast<std::size_t>(n));
        if (LooksBinary(probe)) {
            return InputRefusalText(path, "it is not a text file");
        }
    }
    return {};
}

std::string ReadFileStart(const std::filesystem::path& path, std::size_t count, std::string& bytes) {
    bytes.clear();
    const int fd = OpenForReading(path);
    // This also reports a failed open; the largest limit lets a file of any size be looked at.
    std::string refusal = InputRefusal(fd, path, UINT64_MAX, InputContent::Any);
    if (refusal.empty()) {
        bytes.resize(count);
        ssize_t n = 0;
        do {
            n = ::pread(fd, bytes.data(), count, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            refusal = InputRefusalText(path, std::strerror(errno));
        }
        // With count 8 and a file of 3 bytes, 3 bytes remain; after an error, none.
        bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return refusal;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    // A name that cannot be looked up is the same file as nothing, not even as itself.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace taviq::common
