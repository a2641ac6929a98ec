// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_run.h"

#include <QProcess>

namespace taviq::test {

// Runs a program to its end and collects both outputs; outputOf keeps standard output alone.
ProcessResult runProcess(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                         const QByteArray& input) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    process.write(input);
    // The end of input lets a program that reads until then finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    // exitStatus() is NormalExit even for a program that never started, so error() is asked too.
    const bool exited = process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart;
    return {exited ? process.exitCode() : -1, process.readAllStandardOutput(), process.readAllStandardError()};
}

QString outputOf(const QString& program, const QStringList& arguments) {
    return QString::fromUtf8(runProcess(program, arguments).out);
}

} // namespace taviq::test
