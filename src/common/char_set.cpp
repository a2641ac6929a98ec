// SPDX-License-Identifier: GPL-3.0-or-later
#include "char_set.h"

namespace taviq::common {

// Builds a set from the bytes of a string and lists its members in code order, so repeats vanish:
// "BAB" comes back as "AB".
CharSet CharSet::of(std::string_view characters) {
    CharSet set;
    for (char c : characters) {
        set.insert(c);
    }
    return set;
}

std::string CharSet::members(unsigned char first, unsigned char last) const {
    std::string out;
    // The counter is wider than a byte, as an unsigned char would wrap from 255 to 0 and never
    // pass a last of 255.
    for (unsigned code = first; code <= last; ++code) {
        if (contains(static_cast<unsigned char>(code))) {
            out.push_back(static_cast<char>(code));
        }
    }
    return out;
}

} // namespace taviq::common
