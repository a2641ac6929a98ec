// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include <QFile>
#include <QTest>

namespace taviq::test {

namespace {
// Reads and writes whole files through QFile. The std::filesystem overloads only convert the path
// and hand over to the QString ones.
QString qtPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}
} // namespace

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray readBytes(const std::filesystem::path& path) {
    return readBytes(qtPath(path));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Flushing here makes a late write error, such as a full disk, count as a failure before the
    // destructor closes the file.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    QVERIFY2(written, qPrintable(path + QStringLiteral(": ") + file.errorString()));
}

void writeBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    writeBytes(qtPath(path), bytes);
}

} // namespace taviq::test
