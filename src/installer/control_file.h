// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TCONTROL.TXT, the install control file beside the distribution: the files to copy, in
// order, and the folder offered as the destination.
//
//   +PATH       the default destination (the last such line counts)
//   NAME        one file to copy, as named in the source folder
// Empty lines and lines that begin with a blank, a tab or another control character are
// ignored; only the first 80 characters of a line are used.

#include <QList>
#include <QString>
#include <optional>

namespace taviq::installer {

inline constexpr int ControlLineLength = 80;

struct InstallEntry {
    QString name;
    bool operator==(const InstallEntry&) const = default;
};

struct InstallControl {
    QList<InstallEntry> entries;
    QString defaultDestination; // empty when the file has no "+" line
};

// The control file's name, whatever its case, in `directory`; empty when there is none.
QString FindControlFile(const QString& directory);

// Nothing when the file cannot be opened or a read fails.
std::optional<InstallControl> ReadControlFile(const QString& path);

} // namespace taviq::installer
