// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include <algorithm>

namespace taviq::common {

// Tells UTF-8 from Latin-1 by checking the bytes one sequence at a time. The lead byte sets the
// length and the range of the second byte; later bytes need only be continuation bytes. Detection
// asks for this check only when a high byte is present.
bool IsValidUtf8(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range leaves out the overlong forms (after E0 and F0), the
        // surrogates (after ED) and the code points above U+10FFFF (after F4).
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 9F BF would spell U+07FF, which fits in two bytes, so the second byte must start
            // at A0.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Must come before the reads below, which would otherwise run past the end.
        if (size - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
    const bool hasHighByte =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Empty and plain ASCII input is valid UTF-8 too, so the high byte decides there.
    return hasHighByte && IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
}

} // namespace taviq::common
