// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file's bytes as an editor text and back, byte for byte. The file is read in the
// encoding common::DetectTextEncoding finds (UTF-8 or Latin-1) and written back in it. The
// file's usual line end (CR LF unless the file mostly uses bare LF or bare CR) becomes a
// line break of the editor; a CR or LF byte that is not part of that line end stays in its
// line as the visible sign ␍ or ␊, so saving writes it back unchanged.

#include "common/text_encoding.h"

#include <QByteArray>
#include <QString>

namespace taviq::textfiles {

enum class LineEnd { CrLf, Lf, Cr };

struct DecodedText {
    QString text; // lines separated by '\n'
    LineEnd lineEnd = LineEnd::CrLf;
    common::TextEncoding encoding = common::TextEncoding::Latin1;
};

DecodedText DecodeTextFile(const QByteArray& bytes);

// text: lines separated by '\n', or by the paragraph and line separators (U+2029, U+2028)
// of an editor document.
// In Latin-1, a character that has no byte of its own (pasted from elsewhere) is written as '?'.
QByteArray EncodeTextFile(QStringView text, LineEnd lineEnd, common::TextEncoding encoding);

// The encoding a text that came from no file is saved in: Latin-1, as the program's files
// have always been, unless it holds a character that Latin-1 has not.
common::TextEncoding EncodingForNewText(QStringView text);

} // namespace taviq::textfiles
