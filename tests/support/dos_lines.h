// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Script text for tests: lines joined with CR LF, each line ended, as the program writes files.

#include <QByteArray>
#include <QList>

namespace taviq::test {

inline QByteArray dosLines(const QList<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

} // namespace taviq::test
