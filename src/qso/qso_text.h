// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of one QSO without objects for its sections: each section's text a stretch of
// one buffer, in list order. A section that repeats another shares that one's stretch.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::qso {

struct QsoText {
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        bool mayHoldAt = false; // an "@", which the layout looks for
    };
    std::string bytes;
    std::vector<Span> sections;

    std::string_view text(std::size_t section) const {
        return std::string_view(bytes).substr(sections[section].at, sections[section].size);
    }
};

} // namespace taviq::qso
