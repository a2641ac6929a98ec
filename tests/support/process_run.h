// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a whole program, as a user on a terminal would, and collecting what it said.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace taviq::test {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not start, crashed or was stopped
    QByteArray out;
    QByteArray err;
};

// Runs the program in the folder (the current one when empty) with the input on its standard
// input, closed after it. A program still running after 30 seconds is killed.
ProcessResult runProcess(const QString& program, const QStringList& arguments, const QString& workingDirectory = {},
                         const QByteArray& input = {});

// What the program wrote on its standard output, as UTF-8 text.
QString outputOf(const QString& program, const QStringList& arguments);

} // namespace taviq::test
