// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which station sends each part of a QSO file, told the way an operator tells it. An over
// begins where a QSO does (a QSO ends at an empty line) and after each over's end, a word
// K, KN, BK or * (SK); its station is the one whose call follows the over's first DE. An
// over that names no DE is the other station's: overs alternate. Lines beginning with "@"
// are not sent and belong to no over.

#include <array>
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

// The overs of a text whose bytes come a piece at a time, in the memory of one over: each
// over is told once it has ended, since only then is its station known.
class OverFinder {
public:
    // A word is kept to this many bytes: a call sign is far shorter.
    static constexpr std::size_t kLongestWord = 256;

    // The next piece of the text; the overs it ends are added to `ended`.
    void add(std::string_view piece, std::vector<Over>& ended);
    // The text has ended: its last over is added.
    void finish(std::vector<Over>& ended);

private:
    void endWord(std::vector<Over>& ended);
    void endLine(std::vector<Over>& ended);
    void endOver(std::vector<Over>& ended);
    int stationOf(const std::string& call);

    std::size_t m_offset = 0; // of the next byte
    enum class Line { Blank, Note, Words } m_line = Line::Blank;
    bool m_lineStart = true;
    std::string m_word; // the word being read, up to kLongestWord bytes
    bool m_inWord = false;
    std::size_t m_wordStart = 0;

    std::size_t m_qso = 0;
    bool m_qsoHasOvers = false;
    std::array<std::string, 2> m_calls; // of the QSO's stations, as they become known
    int m_previousStation = -1;         // of the QSO's last ended over
    bool m_overOpen = false;            // an over has begun and not ended
    bool m_callNext = false;            // the word after the over's first DE is its call
    Over m_over;
};

std::vector<Over> FindOvers(std::string_view text);

} // namespace taviq::sender
