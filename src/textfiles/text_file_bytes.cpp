// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file_bytes.h"

#include <algorithm>

namespace taviq::textfiles {

namespace {

// These two signs stand in the editor for stray CR and LF bytes. Decoding and encoding must agree
// on them, or a stray byte would not come back as it was.
constexpr char16_t kCrSign = u'\u240D';
constexpr char16_t kLfSign = u'\u240A';
constexpr char16_t kParagraph = u'\u2029';
constexpr char16_t kLineSeparator = u'\u2028';

inline bool isLineBreak(char16_t u) {
    return u == u'\n' || u == kParagraph || u == kLineSeparator;
}

// Counts the three kinds of line end and picks the most frequent. CR LF wins its ties, and also an
// empty file or one without line ends; LF wins a tie with CR. So 2 CR LF and 2 LF give CrLf, while
// 1 CR LF, 3 LF and 3 CR give Lf.
LineEnd usualLineEnd(const QByteArray& bytes) {
    qsizetype crlf = 0;
    qsizetype lf = 0;
    qsizetype cr = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++crlf;
                // Steps over the LF of the pair, which would otherwise be counted again as a bare
                // one.
                ++i;
            } else {
                ++cr;
            }
        } else if (bytes[i] == '\n') {
            ++lf;
        }
    }
    if (lf > crlf && lf >= cr) {
        return LineEnd::Lf;
    }
    if (cr > crlf && cr > lf) {
        return LineEnd::Cr;
    }
    return LineEnd::CrLf;
}

// The file's characters, their line ends as they are.
QString charactersOf(const QByteArray& bytes, common::TextEncoding encoding) {
    if (encoding == common::TextEncoding::Latin1) {
        return QString::fromLatin1(bytes);
    }
    // Qt's decoder drops a byte order mark; the editor keeps it, so that it is saved again.
    constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.startsWith(kByteOrderMark)) {
        // The three mark bytes are cut off before decoding and stand as one U+FEFF in the text,
        // which toUtf8 turns back into the same three bytes.
        return QChar(QChar::ByteOrderMark) + QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    return QString::fromUtf8(bytes);
}

} // namespace

DecodedText DecodeTextFile(const QByteArray& bytes) {
    DecodedText decoded;
    decoded.lineEnd = usualLineEnd(bytes);
    decoded.encoding =
        common::DetectTextEncoding(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QString characters = charactersOf(bytes, decoded.encoding);
    // The signs of stray line ends written in the file themselves could not be told from
    // those line ends on saving: such a file is read byte by byte, as Latin-1.
    if (decoded.encoding == common::TextEncoding::Utf8 &&
        (characters.contains(QChar(kCrSign)) || characters.contains(QChar(kLfSign)))) {
        decoded.encoding = common::TextEncoding::Latin1;
        // Latin-1 gives one character up to U+00FF for each byte, so neither sign can come from
        // the file's own content any more.
        characters = QString::fromLatin1(bytes);
    }
    QString& text = decoded.text;
    // Each character yields at most one in the result, so this size is enough for the writes
    // through out; the surplus is cut off after the loop.
    text.resize(characters.size());
    QChar* out = text.data();
    const qsizetype size = characters.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = characters[i].unicode();
        if (c == u'\r') {
            const bool pairedWithLf = i + 1 < size && characters[i + 1] == u'\n';
            // With CrLf usual, "a\r\nb\rc" becomes "a\nb␍c". With Lf usual, a CR LF pair becomes
            // the CR sign and then a line break; with Cr usual, a line break and then the LF sign.
            if (decoded.lineEnd == LineEnd::CrLf && pairedWithLf) {
                *out++ = u'\n';
                ++i;
            } else {
                *out++ = decoded.lineEnd == LineEnd::Cr ? u'\n' : kCrSign;
            }
        } else if (c == u'\n') {
            *out++ = decoded.lineEnd == LineEnd::Lf ? u'\n' : kLfSign;
        } else {
            *out++ = QChar(c);
        }
    }
    text.truncate(out - text.constData());
    return decoded;
}

QByteArray EncodeTextFile(QStringView text, LineEnd lineEnd, common::TextEncoding encoding) {
    if (encoding == common::TextEncoding::Utf8) {
        // Line ends are put in while the text is still UTF-16, because the byte length in UTF-8
        // varies with the characters.
        QString lines;
        lines.reserve(text.size());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (isLineBreak(u)) {
                lines += lineEnd == LineEnd::CrLf ? u"\r\n" : lineEnd == LineEnd::Lf ? u"\n" : u"\r";
            } else {
                lines += u == kCrSign ? QChar(u'\r') : u == kLfSign ? QChar(u'\n') : c;
            }
        }
        return lines.toUtf8();
    }
    const bool twoByteBreak = lineEnd == LineEnd::CrLf;
    // The buffer is uninitialized and must come out exactly full. Only CR LF takes two bytes for
    // one character, so "ab\ncd" needs 5 + 1 = 6 bytes; a change to the writing loop must keep
    // this count right.
    qsizetype breaks = 0;
    if (twoByteBreak) {
        for (const QChar c : text) {
            breaks += isLineBreak(c.unicode()) ? 1 : 0;
        }
    }
    QByteArray bytes(text.size() + breaks, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isLineBreak(u)) {
            // CR is left out only for Lf and LF only for Cr, so CrLf writes both, in that order.
            if (lineEnd != LineEnd::Lf) {
                *out++ = '\r';
            }
            if (lineEnd != LineEnd::Cr) {
                *out++ = '\n';
            }
        } else if (u == kCrSign) {
            *out++ = '\r';
        } else if (u == kLfSign) {
            *out++ = '\n';
        } else {
            *out++ = u <= 0xFF ? static_cast<char>(u) : '?';
        }
    }
    return bytes;
}

common::TextEncoding EncodingForNewText(QStringView text) {
    const bool beyondLatin1 = std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        // Separators and signs lie above U+00FF but are written as CR or LF bytes, so they do not
        // force UTF-8.
        return u > 0xFF && !isLineBreak(u) && u != kCrSign && u != kLfSign;
    });
    return beyondLatin1 ? common::TextEncoding::Utf8 : common::TextEncoding::Latin1;
}

} // namespace taviq::textfiles
