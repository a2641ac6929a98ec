// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_text.h"

#include <unistd.h>

namespace taviq::cli {

namespace {

// Rewrites control characters as printable text when the output is a terminal.
// VisibleControlCharacters walks the bytes once, using utf8Length to tell a multi-byte character,
// which is copied whole, from a stray byte; ForStream applies it only where isatty says the stream
// is a terminal.
constexpr char kHex[] = "0123456789abcdef";

void appendHex(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// The length of the valid UTF-8 sequence that starts at i, or 0.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // 0xC0, 0xC1 and anything above 0xF4 never start valid UTF-8, so they leave the length at 0,
    // as a continuation byte does.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // within bounds.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string VisibleControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n') {
            out += '^';
            // Caret notation: ESC is 0x1B, and 0x1B + 0x40 is 0x5B, the character [.
            out += static_cast<char>(c + 0x40);
            ++i;
        } else if (c == 0x7F) {
            out += "^?";
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = utf8Length(text, i); length > 0) {
            // U+0080 to U+009F, the C1 controls, written in UTF-8.
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // After the lead 0xC2 the second byte equals the code point: U+009B is C2 9B and shows
            // as \x9b. Reading that byte is within bounds because a length above 0 is at least 2.
            if (c == 0xC2 && second < 0xA0) {
                appendHex(out, second);
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        } else {
            // A lone byte: a terminal that reads 8-bit controls takes 0x80 to 0x9F as one.
            if (c < 0xA0) {
                appendHex(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
        }
    }
    return out;
}

std::string ForStream(std::FILE* stream, std::string_view text) {
    if (::isatty(::fileno(stream))) {
        return VisibleControlCharacters(text);
    }
    return std::string(text);
}

} // namespace taviq::cli
