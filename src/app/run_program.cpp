// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_program.h"

#include "common/input_file.h"
#include "desktop_association.h"
#include "shell/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::app {

namespace {

struct Status {
    bool found = false;
    bool isDirectory = false;
    bool isFile = false;
    int error = 0; // errno of a failed look-up
};

Status statusOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {false, false, false, errno};
    }
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode), 0};
}

bool mayUse(const QString& path, int mode) {
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// The error of a path that could not be looked up: a missing folder on the way is "path not
// found", a missing last part "file not found".
int lookUpError(const QString& path, int error) {
    if (error == EACCES) {
        return ShellAccessDenied;
    }
    if (error == ENOENT) {
        return statusOf(QFileInfo(path).absolutePath()).isDirectory ? ShellFileNotFound : ShellPathNotFound;
    }
    return ShellPathNotFound;
}

// A file the system runs itself: marked executable and a program or a script, so that a
// text that merely carries the executable mark (as everything on a FAT stick does) is opened
// as a document.
bool isProgramFile(const QString& path) {
    if (!mayUse(path, X_OK)) {
        return false;
    }
    std::string start;
    if (!common::ReadFileStart(QFile::encodeName(path).toStdString(), 4, start).empty()) {
        return true; // execute-only: only a program is made so
    }
    return start == "\x7f"
                    "ELF" ||
           start.starts_with("#!");
}

} // namespace

std::optional<int> ShellOpen(const QString& file, const QString& directory) {
    const QString workingDirectory =
        QDir::cleanPath(directory.isEmpty() ? QDir::currentPath() : QDir::current().absoluteFilePath(directory));
    const Status folder = statusOf(workingDirectory);
    if (!folder.found) {
        return folder.error == EACCES ? ShellAccessDenied : ShellPathNotFound;
    }
    if (!folder.isDirectory) {
        return ShellPathNotFound;
    }
    if (!mayUse(workingDirectory, X_OK)) {
        return ShellAccessDenied;
    }
    if (file.isEmpty()) {
        return ShellFileNotFound;
    }

    QString path = QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(file));
    Status status = statusOf(path);
    if (!status.found && status.error == ENOENT && !file.contains(u'/')) {
        // A bare program name is also looked for where the system looks for programs.
        if (const QString program = QStandardPaths::findExecutable(file); !program.isEmpty()) {
            path = program;
            status = statusOf(path);
        }
    }
    if (!status.found) {
        return lookUpError(path, status.error);
    }

    if (status.isFile && isProgramFile(path)) {
        if (!QProcess::startDetached(path, {}, workingDirectory)) {
            return ShellBadFormat;
        }
        return std::nullopt;
    }
    if (!mayUse(path, R_OK)) {
        return ShellAccessDenied;
    }
    const std::optional<ProgramCommand> command = AssociatedProgramCommand(path);
    if (!command || !QProcess::startDetached(command->program, command->arguments, workingDirectory)) {
        return ShellNoAssociation;
    }
    return std::nullopt;
}

QString ShellErrorText(int error, const QString& file, const QString& directory) {
    QString reason;
    switch (error) {
    case ShellFileNotFound:
        reason = QStringLiteral("there is no such file");
        break;
    case ShellPathNotFound:
        reason = QStringLiteral("there is no such folder");
        break;
    case ShellAccessDenied:
        reason = QStringLiteral("access is denied");
        break;
    case ShellBadFormat:
        reason = QStringLiteral("it is not a program that this system can run");
        break;
    case ShellNoAssociation:
        reason = QStringLiteral("no program is set to open files of its kind");
        break;
    default:
        reason = QStringLiteral("it could not be opened");
        break;
    }
    const QString text = QStringLiteral("Could not open executable, shell error %1\n\n").arg(error);
    if (file.isEmpty()) {
        return text + QStringLiteral("No program is named.");
    }
    const QString folder = directory.isEmpty()
                               ? QString()
                               : QStringLiteral(" (working folder %1)").arg(QDir::toNativeSeparators(directory));
    return text + QStringLiteral("\"%1\"%2: %3.").arg(file, folder, reason);
}

void RunProgram(QWidget* mainWindow, const QString& file, const QString& directory) {
    if (const std::optional<int> error = ShellOpen(file, directory)) {
        shell::ShowMessageBox(mainWindow, ShellErrorText(*error, file, directory), QStringLiteral("Error"),
                              shell::MbOk | shell::MbIconStop);
    }
}

} // namespace taviq::app
