// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file_bytes.h"

namespace taviq::textfiles {

namespace {

constexpr char16_t kCrSign = u'\u240D';
constexpr char16_t kLfSign = u'\u240A';
constexpr char16_t kParagraph = u'\u2029';
constexpr char16_t kLineSeparator = u'\u2028';

inline bool isLineBreak(char16_t u) {
    return u == u'\n' || u == kParagraph || u == kLineSeparator;
}

LineEnd usualLineEnd(const QByteArray& bytes) {
    qsizetype crlf = 0;
    qsizetype lf = 0;
    qsizetype cr = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++crlf;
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

} // namespace

DecodedText DecodeTextFile(const QByteArray& bytes) {
    DecodedText decoded;
    decoded.lineEnd = usualLineEnd(bytes);
    QString& text = decoded.text;
    text.resize(bytes.size());
    QChar* out = text.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r') {
            const bool pairedWithLf = i + 1 < size && bytes[i + 1] == '\n';
            if (decoded.lineEnd == LineEnd::CrLf && pairedWithLf) {
                *out++ = u'\n';
                ++i;
            } else {
                *out++ = decoded.lineEnd == LineEnd::Cr ? u'\n' : kCrSign;
            }
        } else if (byte == '\n') {
            *out++ = decoded.lineEnd == LineEnd::Lf ? u'\n' : kLfSign;
        } else {
            *out++ = QChar(byte);
        }
    }
    text.truncate(out - text.constData());
    return decoded;
}

QByteArray EncodeTextFile(QStringView text, LineEnd lineEnd) {
    const bool twoByteBreak = lineEnd == LineEnd::CrLf;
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

} // namespace taviq::textfiles
