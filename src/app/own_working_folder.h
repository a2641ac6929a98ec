// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the desktop program works when it is started from a desktop menu. A menu starts a
// program in the home folder (or at the root), where there are no scripts: a Taviq whose
// sample files stand beside it (installed system-wide, or by TINSTALL) then works in a
// folder of its own, Taviq in the documents folder or in the home folder, which its first
// start fills with the sample files.

#include <QString>
#include <QStringList>
#include <optional>

namespace taviq::app {

// The sample scripts, templates and read-me that a new working folder gets.
const QStringList& SampleFiles();

// The place of the folder of its own: $XDG_DOCUMENTS_DIR/Taviq where the documents folder
// is set (in the environment or in the user's user-dirs.dirs) and is not the home itself,
// else ~/Taviq.
QString OwnFolderPath(const QString& home, const QString& configHome);

// Whether a program started in `current` works in its own folder instead: when `current` is
// the home folder, the root or a folder it cannot write, and `programFolder` (not `current`
// itself) holds the sample files.
bool WorksInOwnFolder(const QString& current, const QString& home, const QString& programFolder);

// Makes `folder` (with its parents) and copies into it each sample file of `programFolder`
// that it does not hold yet; a file already there is never replaced. Returns an error text
// when the folder cannot be made.
std::optional<QString> PrepareOwnFolder(const QString& folder, const QString& programFolder);

} // namespace taviq::app
