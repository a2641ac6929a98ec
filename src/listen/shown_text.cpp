// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/shown_text.h"

namespace taviq::listen {

namespace {

// The length of the UTF-8 sequence of more than one byte at i, 0 when there is none.
qsizetype sequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Bytes 0x80 to 0xC1 and from 0xF5 on begin no valid sequence, so they give 0; ASCII does too,
    // being a single byte.
    const qsizetype length = lead >= 0xF0 && lead < 0xF5   ? 4
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 0;
    // Checked before the loop, which would otherwise read past the end when the text stops inside
    // a sequence.
    if (length == 0 || i + length > bytes.size()) {
        return 0;
    }
    for (qsizetype k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

ShownText ShowText(const QByteArray& bytes) {
    ShownText shown;
    shown.Positions.reserve(std::size_t(bytes.size()) + 1);
    for (qsizetype i = 0; i < bytes.size();) {
        const int position = int(shown.Text.size());
        const char c = bytes[i];
        qsizetype length = 1;
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end: "A\r\nB" becomes "A\nB" with Positions 0, 1, 1, 2, 3.
            length = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
            shown.Text += QLatin1Char('\n');
        } else if (const qsizetype sequence = sequenceLength(bytes, i); sequence > 0) {
            length = sequence;
            shown.Text += QString::fromUtf8(bytes.constData() + i, sequence);
        } else {
            shown.Text += QChar(static_cast<unsigned char>(c));
        }
        // All bytes of a sequence share one position. Positions count UTF-16 units, so behind a
        // four-byte character the next one is two further on.
        shown.Positions.insert(shown.Positions.end(), std::size_t(length), position);
        i += length;
    }
    shown.Positions.push_back(int(shown.Text.size()));
    return shown;
}

QByteArray TextToSend(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x100) {
            // This does not always undo ShowText: "é" read from the bytes C3 A9 goes out as the
            // single byte E9.
            bytes += char(c.unicode());
        } else {
            // Both halves of a surrogate pair must be converted together, as neither has a UTF-8
            // form alone.
            const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            bytes += text.mid(i, length).toUtf8();
            i += length - 1;
        }
    }
    return bytes;
}

} // namespace taviq::listen
