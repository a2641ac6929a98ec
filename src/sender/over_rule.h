// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which station sends each part of a QSO file, told the way an operator tells it. An over
// begins where a QSO does (a QSO ends at an empty line) and after each over's end, a word
// K, KN, BK or * (SK); its station is the one whose call follows the over's first DE. An
// over that names no DE is the other station's: overs alternate. Lines beginning with "@"
// are not sent and belong to no over.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::sender {

struct Over {
    std::size_t Offset = 0; // of the over's first byte in the text
    std::size_t Qso = 0;    // from 0, in the order of the text
    int Station = 0;        // 0 for the QSO's first station, 1 for the other
    std::string Call;       // after the over's first DE, empty when it names none
    bool operator==(const Over&) const = default;
};

std::vector<Over> FindOvers(std::string_view text);

} // namespace taviq::sender
