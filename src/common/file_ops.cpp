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

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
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

std::string errnoText(const char* what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool FileExists(const fs::path& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}

void DeleteFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        fs::remove(path, ec);
    }
}

void RenameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec) || ec) {
        return;
    }
    fs::rename(from, to, ec);
}

std::string ReplaceFile(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return errnoText("Could not replace", to);
    }
    syncDirectory(to.parent_path());
    return {};
}

int CreateFileBeside(const fs::path& target, fs::path& created) {
    const fs::path dir = target.parent_path();
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap (-Wrestrict) in "." + name.
    std::string name(1, '.');
    name += target.filename().string();
    name += ".XXXXXX";
    std::string pattern = (dir.empty() ? fs::path(".") : dir) / name;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return -1;
    }
    created = pattern;
    // mkstemp makes the file private; it takes the permissions of the file it will replace,
    // or those a new file would get.
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }
    return fd;
}

std::string WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    fs::path temporary;
    const int fd = CreateFileBeside(path, temporary);
    if (fd < 0) {
        return errnoText("Could not create a temporary file for", path);
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    std::string error;
    while (left > 0 && error.empty()) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errnoText("Could not write", path);
        } else {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (error.empty() && ::fsync(fd) != 0) {
        error = errnoText("Could not write", path);
    }
    if (::close(fd) != 0 && error.empty()) {
        error = errnoText("Could not write", path);
    }
    if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errnoText("Could not replace", path);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncDirectory(path.parent_path());
    return {};
}

fs::path FindFileAnyCase(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) {
        return path;
    }
    const fs::path dir = path.parent_path();
    const std::string wanted = path.filename().string();
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (sameNameIgnoringCase(name, wanted)) {
            return dir / name;
        }
    }
    return path;
}

} // namespace taviq::common
