// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program the desktop opens a document with, found by the freedesktop.org rules that
// every desktop on this platform follows: the file's MIME type, the default application of
// that type (or of a type it derives from) in the mimeapps.list files of the user and the
// system, else an application that declares the type, and that application's Exec line
// turned into a program and its arguments. Nothing here runs a shell.

#include <QString>
#include <QStringList>
#include <optional>

namespace taviq::app {

struct ProgramCommand {
    QString program; // full path of the program file
    QStringList arguments;
};

// The command that opens filePath (an absolute path) with its associated program; nothing
// when the file's type has no associated program that is installed.
std::optional<ProgramCommand> AssociatedProgramCommand(const QString& filePath);

// The arguments of a desktop entry's Exec value for the file, with the field codes
// replaced and the quoting of the desktop entry rules undone; empty for a malformed value.
// name, icon and entryPath stand in for %c, %i and %k.
QStringList ExpandExecLine(const QString& exec, const QString& filePath, const QString& name = QString(),
                           const QString& icon = QString(), const QString& entryPath = QString());

} // namespace taviq::app
