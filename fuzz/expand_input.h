// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input of the expander's fuzz targets: class, mode, required set, seed (one byte each),
// the phrase file's length (two bytes, little-endian), the phrase file, and the topics file
// as the rest.

#include "common/char_set.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace taviq::fuzz {

struct ExpandInput {
    int phraseClass = 1;
    std::optional<char> testLetter; // test mode
    common::CharSet required;
    std::uint8_t seed = 0;
    std::string_view phrases;
    std::string_view topics;
};

inline std::optional<ExpandInput> ReadExpandInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 6;
    if (size < kHeader) {
        return std::nullopt;
    }
    ExpandInput input;
    input.phraseClass = data[0] % 9 + 1;
    if (data[1] % 2) {
        input.testLetter = static_cast<char>('A' + data[1] / 2 % 26);
    }
    switch (data[2] % 3) {
    case 0:
        break;
    case 1:
        input.required = common::CharSet::of("*+,./0123456789=?ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        break;
    default:
        for (int c = 0; c < 256; ++c) {
            input.required.insert(static_cast<char>(c));
        }
        break;
    }
    input.seed = data[3];
    const std::string_view rest(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
    const std::size_t phraseLength = std::min<std::size_t>(data[4] | (data[5] << 8), rest.size());
    input.phrases = rest.substr(0, phraseLength);
    input.topics = rest.substr(phraseLength);
    return input;
}

} // namespace taviq::fuzz
