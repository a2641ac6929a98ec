// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_ops.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::common {

namespace {

// Folds only A to Z, whatever the locale, so "A.TMP" equals "a.tmp" but bytes above 127 must match
// exactly.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool FileExists(const fs::path& path) {
    if (path.empty()) {
        return false;
    }
    // O_NONBLOCK: a FIFO of that name must not wait for a writer; only a regular file counts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // Asks about the file just opened, not the name again; a folder also opens for reading and is
    // ruled out here.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

void DeleteFile(const fs::path& path) {
    std::error_code ec;
    // fs::remove would also delete an empty folder.
    if (!fs::is_directory(path, ec)) {
        fs::remove(path, ec);
    }
}

void RenameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A rename replaces an existing file without asking, so a target that exists or cannot be
    // checked stops it.
    if (fs::exists(to, ec) || ec) {
        return;
    }
    fs::rename(from, to, ec);
}

fs::path FindFileAnyCase(const fs::path& path) {
    std::error_code ec;
    // The exact spelling wins over any other case.
    if (path.empty() || fs::exists(path, ec)) {
        return path;
    }
    const fs::path dir = path.parent_path();
    const std::string wanted = path.filename().string();
    // "." serves only for the listing: the result is built from dir, so a bare name stays bare.
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (sameNameIgnoringCase(name, wanted)) {
            return dir / name;
        }
    }
    return path;
}

} // namespace taviq::common
