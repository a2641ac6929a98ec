// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a program of the user's from the Run menu, as the old shell's default action did:
// an executable file starts with the given working directory, any other file (a document)
// opens with the program that the desktop associates with its type. Nothing is ever handed
// to a shell command line, and the started program runs on its own.
//
// Failures keep the old shell's numbers, which users and the help file know:
//   2 the file is not there (nor, for a bare name, in PATH)
//   3 the working directory, or the folder the file is named in, is not there
//   5 the working directory or the file may not be used (permissions)
//  11 the file is marked executable, but the system could not start it
//  31 no installed program is associated with the document's type

#include <QString>
#include <optional>

class QWidget;

namespace taviq::app {

enum ShellError : int {
    ShellFileNotFound = 2,
    ShellPathNotFound = 3,
    ShellAccessDenied = 5,
    ShellBadFormat = 11,
    ShellNoAssociation = 31,
};

// Opens the file with the directory as working directory (the current directory when
// empty); a relative file name is taken in that directory. Nothing on success, else the
// shell error.
std::optional<int> ShellOpen(const QString& file, const QString& directory);

// "Could not open executable, shell error N", then the program as named, its working folder
// and the reason in words.
QString ShellErrorText(int error, const QString& file, const QString& directory);

// Commands 2001 and 2002: ShellOpen, and on failure ShellErrorText, captioned "Error", over
// the main window.
void RunProgram(QWidget* mainWindow, const QString& file, const QString& directory);

} // namespace taviq::app
