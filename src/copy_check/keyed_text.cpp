// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyed_text.h"

namespace taviq::copy_check {

std::string KeyedText::characters() const {
    std::string text;
    text.reserve(Characters.size());
    for (const KeyedCharacter& c : Characters) {
        text += c.Character;
    }
    return text;
}

} // namespace taviq::copy_check
