#include "installer/file_transfer.h"

#include "installer/any_case_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace taviq::installer {

namespace {

constexpr qint64 CopyBlockSize = 2048;

// File times compared in the two-second steps of the old packed date-time stamps, so that
// a copy whose file system keeps finer times never counts as newer than its source.
qint64 StampSteps(const timespec& time) {
    return time.tv_sec >= 0 ? time.tv_sec / 2 : -((1 - time.tv_sec) / 2);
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
    // With no source folder every entry would be passed over and nothing copied unnoticed.
    if (!QFileInfo(m_source).isDir()) {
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
    const QString source = QFileInfo(m_source).canonicalFilePath();
    m_sameFolder = !source.isEmpty() && source == QFileInfo(m_destination).canonicalFilePath();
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
    if (!copyFile(QDir(m_source).filePath(name), QDir(m_destination).filePath(name))) {
        m_transferFailed = true;
    }
    m_prompts.showTransferring(TransferringBlank);
}

// False on a failure; a newer destination that the user keeps is no failure.
bool FileTransfer::copyFile(const QString& sourcePath, const QString& destinationPath) {
    QFile source(sourcePath);
    // Only plain files: opening a pipe or a device could wait for ever.
    if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly)) {
        return false;
    }
    struct stat sourceStat {};
    if (::fstat(source.handle(), &sourceStat) != 0) {
        return false;
    }
    struct stat destinationStat {};
    if (::stat(QFile::encodeName(destinationPath).constData(), &destinationStat) == 0 &&
        S_ISREG(destinationStat.st_mode) && StampSteps(destinationStat.st_mtim) > StampSteps(sourceStat.st_mtim) &&
        !m_prompts.overwriteNewer(destinationPath)) {
        return true;
    }
    // Written aside and renamed into place: a failed copy leaves the old file as it was.
    QSaveFile destination(destinationPath);
    if (!destination.open(QIODevice::WriteOnly)) {
        return false;
    }
    char block[CopyBlockSize];
    for (;;) {
        const qint64 count = source.read(block, CopyBlockSize);
        if (count == 0) {
            break;
        }
        if (count < 0 || destination.write(block, count) != count) {
            destination.cancelWriting();
            return false;
        }
    }
    // The copy keeps its source's time and permissions (programs stay executable), and
    // stays writable for its owner so that a later install can replace it.
    const timespec times[2] = {{0, UTIME_NOW}, sourceStat.st_mtim};
    if (!destination.flush() || ::futimens(destination.handle(), times) != 0 ||
        ::fchmod(destination.handle(), (sourceStat.st_mode & 0777) | S_IWUSR) != 0) {
        destination.cancelWriting();
        return false;
    }
    return destination.commit();
}

} // namespace taviq::installer
