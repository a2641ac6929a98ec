// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_append.h"

#include "common/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::common {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Whether the file's last byte ends a line (or the file is empty), so a new line does not
// join a line that an earlier failure or an editor left without its end.
bool endsWithLineEnd(int fd, off_t size) {
    char last = '\n';
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

[[nodiscard]] std::string refusalOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    // Root may write any file: the permission bits count on their own.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "the file is read-only";
    }
    return {};
}

} // namespace

std::string AppendToFile(const fs::path& file, std::string_view what, std::string_view header, std::string_view bytes) {
    const std::string shown = (what.empty() ? std::string() : "the " + std::string(what) + " ") + file.string();
    const auto failure = [&shown](const std::string& reason) { return "Could not write " + shown + ": " + reason; };
    std::error_code ec;
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            return "Could not create the folder " + file.parent_path().string() + ": " + ec.message();
        }
    }
    // O_NONBLOCK: a FIFO of that name neither blocks the open nor takes the line.
    Descriptor out{
        ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)};
    if (out.fd < 0) {
        return failure(errno == ELOOP    ? std::string("it is a symbolic link")
                       : errno == EISDIR ? std::string("it is a folder")
                                         : std::string(std::strerror(errno)));
    }
    struct stat status {};
    if (::fstat(out.fd, &status) != 0) {
        return failure(std::strerror(errno));
    }
    if (const std::string refusal = refusalOf(status); !refusal.empty()) {
        return failure(refusal);
    }
    if (::flock(out.fd, LOCK_EX) != 0) {
        return failure(std::strerror(errno));
    }
    // The size as it is now that no other run writes: only the first run sees an empty file.
    if (::fstat(out.fd, &status) != 0) {
        return failure(std::strerror(errno));
    }
    std::string text;
    if (status.st_size == 0) {
        text = header;
    } else if (!endsWithLineEnd(out.fd, status.st_size)) {
        // The line cut short is ended as the new lines end.
        text = bytes.ends_with("\r\n") ? "\r\n" : "\n";
    }
    text += bytes;
    if (!WriteAll(out.fd, text) || ::fsync(out.fd) != 0) {
        std::string error = failure(std::strerror(errno));
        // Takes back the part line, so the lines before stay as they were; should that fail
        // too, a reader passes over the part line as damaged.
        static_cast<void>(::ftruncate(out.fd, status.st_size));
        return error;
    }
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        return failure(std::strerror(errno));
    }
    return {};
}

} // namespace taviq::common
