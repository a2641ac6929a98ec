// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/file_transfer.h"

#include "installer/any_case_lookup.h"
#include "installer/small_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::installer {

namespace {

constexpr qint64 CopyBlockSize = 2048;

// File times compared in the two-second steps of the old packed date-time stamps, so that
// a copy whose file system keeps finer times never counts as newer than its source.
qint64 StampSteps(const timespec& time) {
    return time.tv_sec >= 0 ? time.tv_sec / 2 : -((1 - time.tv_sec) / 2);
}

bool WriteAll(int fd, const char* data, qint64 count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, data, size_t(count));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        count -= written;
    }
    return true;
}

} // namespace

QString InstallDirectory(const QString& text) {
    QString directory = text;
    if (directory.size() > 1 && directory.endsWith(u'/')) {
        directory.chop(1);
    }
    if (directory == u"~" || directory.startsWith(u"~/")) {
        directory.replace(0, 1, QDir::homePath());
    }
    if (!directory.isEmpty() && QDir::isRelativePath(directory)) {
        directory = QDir::current().filePath(directory);
    }
    return directory;
}

bool IsPlainFileName(const QString& name) {
    static const QString notInAName = QStringLiteral("/*?");
    if (name.isEmpty() || name == u"." || name == u"..") {
        return false;
    }
    for (const QChar c : name) {
        if (c.isNull() || notInAName.contains(c)) {
            return false;
        }
    }
    return true;
}

bool FileTransfer::run(const QString& sourceText, const QString& destinationText, const QList<InstallEntry>& entries) {
    m_source = InstallDirectory(sourceText);
    m_destination = InstallDirectory(destinationText);
    m_transferFailed = false;
    // With no source folder every entry would be passed over and nothing copied unnoticed;
    // without the program, the menu item would start nothing.
    if (!QFileInfo(m_source).isDir() ||
        !QFileInfo(QDir(m_source).filePath(FindNameAnyCase(m_source, ProgramName))).isFile()) {
        m_transferFailed = true;
        return true;
    }
    switch (makeDestination()) {
    case Destination::Declined:
        return false;
    case Destination::Failed:
        m_transferFailed = true;
        return true;
    case Destination::Ready:
        break;
    }
    // Compared as folders, not texts: "/a/b" and "/a/./b" or a link to it are one place,
    // and copying a folder onto itself would only destroy its files.
    m_canonicalSource = QFileInfo(m_source).canonicalFilePath();
    m_sameFolder = !m_canonicalSource.isEmpty() && m_canonicalSource == QFileInfo(m_destination).canonicalFilePath();
    for (const InstallEntry& entry : entries) {
        CopyEntry(entry);
    }
    return true;
}

FileTransfer::Destination FileTransfer::makeDestination() {
    if (m_destination.isEmpty()) {
        return Destination::Failed;
    }
    // One level only: a missing parent folder is the user's typing error, not ours to make.
    if (::mkdir(QFile::encodeName(m_destination).constData(), 0777) == 0) {
        return Destination::Ready;
    }
    if (errno != EEXIST || !QFileInfo(m_destination).isDir()) {
        return Destination::Failed;
    }
    return m_prompts.useExistingDirectory(m_destination) ? Destination::Ready : Destination::Declined;
}

void FileTransfer::CopyEntry(const InstallEntry& entry) {
    if (!IsPlainFileName(entry.name) || m_sameFolder) {
        m_transferFailed = true;
        return;
    }
    const QString name = FindNameAnyCase(m_source, entry.name);
    if (name.isEmpty()) {
        return;
    }
    m_prompts.showTransferring(name);
    const QString destination = QDir(m_destination).filePath(name);
    if (!copyFile(QDir(m_source).filePath(name), destination)) {
        m_transferFailed = true;
    } else if (const QString checksum = FileChecksum(destination); !checksum.isEmpty()) {
        m_copied.insert(name.toUpper(), checksum);
    }
    m_prompts.showTransferring(TransferringBlank);
}

// The file an entry names, opened for reading: a plain file of the source folder, or a link
// to one inside it; a link that leads out of the folder is refused like a path would be.
int FileTransfer::openSource(const QString& sourcePath) const {
    QString path = sourcePath;
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) {
        return -1;
    }
    if (S_ISLNK(entry.st_mode)) {
        const QString target = QFileInfo(path).canonicalFilePath();
        if (target.isEmpty() || !target.startsWith(m_canonicalSource + u'/')) {
            return -1;
        }
        path = target;
    }
    // Only plain files: opening a pipe or a device could wait for ever.
    return OpenRegularFile(path, Links::Refuse);
}

// False on a failure; a newer destination that the user keeps is no failure.
bool FileTransfer::copyFile(const QString& sourcePath, const QString& destinationPath) {
    const int sourceFd = openSource(sourcePath);
    if (sourceFd < 0) {
        return false;
    }
    QFile source;
    if (!source.open(sourceFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(sourceFd);
        return false;
    }
    struct stat sourceStat {};
    if (::fstat(source.handle(), &sourceStat) != 0) {
        return false;
    }
    // What is replaced is the destination entry itself, a link included (never the file a
    // link points to), so its own stamp is the one compared.
    const QByteArray destination = QFile::encodeName(destinationPath);
    struct stat destinationStat {};
    if (::lstat(destination.constData(), &destinationStat) == 0 &&
        (S_ISREG(destinationStat.st_mode) || S_ISLNK(destinationStat.st_mode)) &&
        StampSteps(destinationStat.st_mtim) > StampSteps(sourceStat.st_mtim) &&
        !m_prompts.overwriteNewer(destinationPath)) {
        return true;
    }
    // Written beside the destination under a new name, then renamed over it: a failed copy
    // leaves the old file as it was, and rename replaces a link, not what it points to.
    QByteArray temporary = QFile::encodeName(QFileInfo(destinationPath).path()) + "/.tinstall-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool written = true;
    char block[CopyBlockSize];
    for (;;) {
        const qint64 count = source.read(block, CopyBlockSize);
        if (count == 0) {
            break;
        }
        if (count < 0 || !WriteAll(fd, block, count)) {
            written = false;
            break;
        }
    }
    // The copy keeps its source's time and permissions (programs stay executable), and
    // stays writable for its owner so that a later install can replace it.
    const timespec times[2] = {{0, UTIME_NOW}, sourceStat.st_mtim};
    written = written && ::fchmod(fd, (sourceStat.st_mode & 0777) | S_IWUSR) == 0 && ::futimens(fd, times) == 0 &&
              ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.constData(), destination.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace taviq::installer
