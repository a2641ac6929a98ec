// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text as the Listen window shows it, and where each of its bytes is shown, so that the
// mark follows the character being sent whatever the line ends (CR LF, LF or CR alone) and
// whatever characters take more than one byte.

#include <QByteArray>
#include <QString>
#include <vector>

namespace taviq::listen {

struct ShownText {
    QString Text;               // each line end one "\n"
    std::vector<int> Positions; // the position in Text of each byte, and one past the end
};

// Valid UTF-8 sequences show as their character, every other byte as its Latin-1 one.
ShownText ShowText(const QByteArray& bytes);

// The bytes of an edited text to send: characters of Latin-1 as their byte, as the editors
// read and write files, and any other as UTF-8, so that the sender names it as one character
// it cannot send.
QByteArray TextToSend(const QString& text);

} // namespace taviq::listen
