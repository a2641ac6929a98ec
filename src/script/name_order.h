// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order of topic names and section titles and the prefix test of their lookups, shared
// by the indexes of the loaders. Names are short: comparing them in place beats a call of
// memcmp, and the lookups compare many of them.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace taviq::script {

inline bool BeginsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

inline bool NameLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        }
    }
    return a.size() < b.size();
}

// The first eight bytes of a name, the first the highest, zeros after a shorter name. Names
// whose keys differ stand in the order of their keys; equal keys leave it to the bytes.
inline std::uint64_t nameKey(std::string_view name) {
    std::uint64_t key = 0;
    const std::size_t n = std::min<std::size_t>(name.size(), 8);
    for (std::size_t i = 0; i < n; ++i) {
        key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (56 - 8 * i);
    }
    return key;
}

inline char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text of a header from its first letter up to the first "]": a topic's name (with
// its cross reference) or a phrase section's title. Empty when no letter comes first.
inline std::string_view HeaderText(std::string_view line) {
    const std::size_t close = std::min(line.find(']'), line.size());
    const auto begin = line.begin();
    const auto letter = std::find_if(begin, begin + static_cast<std::ptrdiff_t>(close), IsAsciiLetter);
    const auto from = static_cast<std::size_t>(letter - begin);
    return line.substr(from, close - from);
}

} // namespace taviq::script
