// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters that shape a script line: capitals start names, digits pick types, '>' and
// '#' mark references, and a blank or a marker ends a referenced name.

#include <cstddef>
#include <string_view>

namespace taviq::script {

inline bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsMarker(char c) {
    return c == '>' || c == '#';
}
inline bool EndsReference(char c) {
    return c == ' ' || IsMarker(c);
}

// The first character from `from` on that matches, or the size: a plain loop, as
// find_first_of would search the few characters it is given once per character of the line.
template <typename Predicate> std::size_t FindFirst(std::string_view text, std::size_t from, Predicate matches) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (matches(text[i])) {
            return i;
        }
    }
    return text.size();
}

} // namespace taviq::script
