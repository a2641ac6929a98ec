// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keyed text written as plain words, for tests that need no sender: character i starts
// at i seconds and ends half a second later.

#include "copy_check/keyed_text.h"

#include <string_view>

namespace taviq::test {

inline copy_check::KeyedText keyedTextOf(std::string_view words) {
    copy_check::KeyedText text;
    bool space = false;
    for (const char c : words) {
        if (c == ' ') {
            space = true;
            continue;
        }
        const double start = static_cast<double>(text.Characters.size());
        text.Characters.push_back({c, space && !text.Characters.empty(), start, start + 0.5});
        space = false;
    }
    return text;
}

} // namespace taviq::test
