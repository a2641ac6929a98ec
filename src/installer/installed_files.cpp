// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/installed_files.h"

#include "installer/any_case_lookup.h"
#include "installer/small_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <unistd.h>

namespace taviq::installer {

namespace {
// Keeps the text record of copied files, one CRLF-ended line for each, holding the checksum, two
// blanks and the name. Adding to it reads the whole record, merges and writes it back, so writer
// and reader must agree on that line form. Reading tells a folder without a record (nullopt) from
// one whose record cannot be used (an empty hash). A record of more than 1 << 20 bytes, 1048576,
// counts as the second.
constexpr qint64 kLargestRecord = 1 << 20;
} // namespace

QString FileChecksum(const QString& path) {
    // Never through a link, never a FIFO or a device: only the file TINSTALL wrote.
    const int fd = OpenRegularFile(path, Links::Refuse);
    if (fd < 0) {
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        return {};
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool WriteInstalledFiles(const QString& folder, const InstalledFiles& files) {
    QStringList names = files.keys();
    names.sort();
    QByteArray text;
    for (const QString& name : names) {
        text += files.value(name).toLatin1() + "  " + name.toUtf8() + "\r\n";
    }
    const QString path = QDir(folder).filePath(InstalledFilesName);
    // The program's own name: a link standing there is replaced, never written through.
    if (QFileInfo(path).isSymLink()) {
        QFile::remove(path);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool RecordCopiedFiles(const QString& folder, const InstalledFiles& copied) {
    InstalledFiles files = ReadInstalledFiles(folder).value_or(InstalledFiles{});
    for (auto it = copied.begin(); it != copied.end(); ++it) {
        // Inserting a key that is there replaces its checksum, so a file copied again gets its new
        // one. Keys read back are upper-cased, so those in copied must be too.
        files.insert(it.key(), it.value());
    }
    return WriteInstalledFiles(folder, files);
}

std::optional<InstalledFiles> ReadInstalledFiles(const QString& folder) {
    const QString name = FindNameAnyCase(folder, InstalledFilesName);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = ReadSmallFile(QDir(folder).filePath(name), kLargestRecord, Links::Refuse);
    if (!bytes) {
        // A record that cannot be read is no record of ours: every file counts as changed.
        return InstalledFiles{};
    }
    InstalledFiles files;
    for (const QByteArray& line : bytes->split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype gap = trimmed.indexOf("  ");
        // SHA-256 gives 32 bytes, 64 hex digits, so an entry has its first two blanks at index 64
        // and its name from 66. The empty piece after the last newline gives -1 and is skipped.
        if (gap == 64) {
            files.insert(QString::fromUtf8(trimmed.mid(gap + 2)).toUpper(), QString::fromLatin1(trimmed.left(gap)));
        }
    }
    return files;
}

} // namespace taviq::installer
