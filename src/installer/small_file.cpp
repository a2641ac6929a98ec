// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/small_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::installer {

// Opens a path first and checks it afterwards, with fstat on the descriptor, so the file checked
// is the file read even if the path changes in between. ReadSmallFile builds on this and applies
// its limit both before and after reading.
int OpenRegularFile(const QString& path, Links links) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 limit, Links links) {
    const int fd = OpenRegularFile(path, links);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    QFile file;
    // The QFile owns fd only once its open succeeds; after any of these three failures it must
    // still be closed by hand.
    if (::fstat(fd, &status) != 0 || status.st_size > limit ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // A file that grows while it is read is cut at the limit, one byte past it refused.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace taviq::installer
