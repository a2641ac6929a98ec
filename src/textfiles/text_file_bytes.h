// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file's bytes as an editor text and back, byte for byte. Every byte is one
// character (Latin-1). The file's usual line end (CR LF unless the file mostly uses bare LF
// or bare CR) becomes a line break of the editor; a CR or LF byte that is not part of that
// line end stays in its line as the visible sign ␍ or ␊, so saving writes it back unchanged.

#include <QByteArray>
#include <QString>

namespace taviq::textfiles {

enum class LineEnd { CrLf, Lf, Cr };

struct DecodedText {
    QString text; // lines separated by '\n'
    LineEnd lineEnd = LineEnd::CrLf;
};

DecodedText DecodeTextFile(const QByteArray& bytes);

// text: lines separated by '\n', or by the paragraph and line separators (U+2029, U+2028)
// of an editor document.
// A character that has no byte of its own (pasted from elsewhere) is written as '?'.
QByteArray EncodeTextFile(QStringView text, LineEnd lineEnd);

} // namespace taviq::textfiles
