// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/control_file.h"

#include "installer/any_case_lookup.h"
#include "installer/small_file.h"

#include <QDir>

namespace taviq::installer {

namespace {

constexpr char EndOfFileMark = 26; // Ctrl+Z ends a DOS text file
// Far more than a list of files takes, even one with a line of megabytes cut to 80 characters;
// anything larger is no control file.
constexpr qint64 kLargestControlFile = qint64{64} << 20;
// Enough bytes for 80 characters of UTF-8; the rest of a long line is never held.
constexpr qsizetype LineByteLimit = 4 * ControlLineLength;

void takeLine(const QByteArray& bytes, InstallControl& control) {
    const QString line = QString::fromUtf8(bytes).left(ControlLineLength);
    if (line.isEmpty() || (line.front().unicode() >= 1 && line.front().unicode() <= 32)) {
        return;
    }
    if (line.front() == u'+') {
        control.defaultDestination = line.mid(1);
    } else {
        control.entries.append(InstallEntry{line});
    }
}

} // namespace

QString FindControlFile(const QString& directory) {
    const QString name = FindNameAnyCase(directory, QStringLiteral("TCONTROL.TXT"));
    return name.isEmpty() ? QString() : QDir(directory).filePath(name);
}

std::optional<InstallControl> ReadControlFile(const QString& path) {
    const std::optional<QByteArray> bytes = ReadSmallFile(path, kLargestControlFile);
    if (!bytes) {
        return std::nullopt;
    }
    InstallControl control;
    QByteArray line;
    bool lineStarted = false;
    bool skipLineFeed = false; // a line feed right after a carriage return ends nothing
    for (const char c : *bytes) {
        const bool afterCarriageReturn = skipLineFeed;
        skipLineFeed = c == '\r';
        if (c == EndOfFileMark) {
            break;
        }
        if (c == '\r' || (c == '\n' && !afterCarriageReturn)) {
            takeLine(line, control);
            line.clear();
            lineStarted = false;
        } else if (c != '\n') {
            lineStarted = true;
            if (line.size() < LineByteLimit) {
                line.append(c);
            }
        }
    }
    if (lineStarted) {
        takeLine(line, control);
    }
    return control;
}

} // namespace taviq::installer
