// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyed_text.h"

#include "sender/morse_code.h"

namespace taviq::copy_check {

// Flattens a keyed text to its bare characters and turns a single keyed character into the UTF-8
// text that the reports print.
std::string KeyedText::characters() const {
    std::string text;
    text.reserve(Characters.size());
    for (const KeyedCharacter& c : Characters) {
        text += c.Character;
    }
    return text;
}

std::string KeyedCharacterText(char keyed) {
    const auto code = static_cast<unsigned char>(keyed);
    // Tested before the ranges below, so the sign is never written as its raw code.
    if (code == sender::kChSign) {
        return "<CH>";
    }
    if (code < 0x80) {
        return std::string(1, keyed);
    }
    // The two-byte UTF-8 form of 0x80 to 0xFF: 0xC4 becomes 0xC3 0x84.
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

} // namespace taviq::copy_check
