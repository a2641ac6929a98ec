// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/over_rule.h"

namespace taviq::sender {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only the word is folded to capitals; the second argument must already be in them.
bool sameWord(std::string_view word, std::string_view capitals) {
    if (word.size() != capitals.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(word[i]) != capitals[i]) {
            return false;
        }
    }
    return true;
}

bool endsOver(std::string_view word) {
    // The whole word must match, so a call such as K4XY does not end an over.
    return sameWord(word, "K") || sameWord(word, "KN") || sameWord(word, "BK") || word == "*";
}

} // namespace

void OverFinder::add(std::string_view piece, std::vector<Over>& ended) {
    for (const char c : piece) {
        // The bytes of a note are passed over up to its line feed but still counted in m_offset,
        // so the offsets of later overs stay true to the text. A note line is not Blank and
        // therefore ends no QSO.
        if (c == '\n') {
            endLine(ended);
        } else if (m_line == Line::Note) {
        } else if (m_lineStart && c == '@') {
            m_line = Line::Note;
        } else if (isBlank(c)) {
            // Blanks leave m_line as it is, so a line of spaces alone still counts as empty.
            endWord(ended);
        } else {
            m_line = Line::Words;
            if (!m_inWord) {
                m_inWord = true;
                m_wordStart = m_offset;
                m_word.clear();
            }
            if (m_word.size() < kLongestWord) {
                m_word += c;
            }
        }
        m_lineStart = c == '\n';
        ++m_offset;
    }
}

void OverFinder::finish(std::vector<Over>& ended) {
    // The last line may lack its line feed and the last over its K; both are closed here, the word
    // first, since it may belong to that over.
    endLine(ended);
    endOver(ended);
}

void OverFinder::endWord(std::vector<Over>& ended) {
    if (!m_inWord) {
        return;
    }
    m_inWord = false;
    // An over opens with its first word, not where the one before ended, so blanks and notes
    // between them are outside it.
    if (!m_overOpen) {
        m_over = {m_wordStart, m_qso, 0, {}};
        m_overOpen = true;
        m_qsoHasOvers = true;
    }
    // In "CQ DE DL3ABC K" the DE sets m_callNext, DL3ABC becomes the call, and K ends the over. A
    // repeated DE is passed over, and once a call is known a later DE changes nothing.
    if (m_callNext && !sameWord(m_word, "DE")) {
        for (const char c : m_word) {
            m_over.Call += upper(c);
        }
        m_callNext = false;
    } else if (m_over.Call.empty() && sameWord(m_word, "DE")) {
        m_callNext = true;
    }
    if (endsOver(m_word)) {
        endOver(ended);
    }
}

void OverFinder::endLine(std::vector<Over>& ended) {
    endWord(ended);
    // An empty line ends the QSO.
    if (m_line == Line::Blank && m_qsoHasOvers) {
        // An over left open is closed before m_qso rises, so it keeps its own QSO's number.
        // Further empty lines find m_qsoHasOvers false and do not count again.
        endOver(ended);
        ++m_qso;
        m_qsoHasOvers = false;
        m_calls = {};
        m_previousStation = -1;
    }
    m_line = Line::Blank;
}

void OverFinder::endOver(std::vector<Over>& ended) {
    if (!m_overOpen) {
        return;
    }
    // The station must be settled before m_previousStation changes, because stationOf alternates
    // from the over before.
    m_over.Station = stationOf(m_over.Call);
    m_previousStation = m_over.Station;
    ended.push_back(std::move(m_over));
    m_overOpen = false;
    m_callNext = false;
}

// The station of the over after one of m_previousStation (-1 for the QSO's first).
int OverFinder::stationOf(const std::string& call) {
    const int alternate = m_previousStation < 0 ? 0 : 1 - m_previousStation;
    if (call.empty()) {
        return alternate;
    }
    for (int station = 0; station < 2; ++station) {
        if (m_calls[station] == call) {
            return station;
        }
    }
    // The side whose turn it is gets a new call first. If the first over names no DE, it is
    // station 0's; a second over from DL3ABC then gives that call to station 1, and the next new
    // call goes to station 0.
    for (const int station : {alternate, 1 - alternate}) {
        if (m_calls[station].empty()) {
            m_calls[station] = call;
            return station;
        }
    }
    return alternate; // a third call: a guest on the frequency, heard in turn
}

std::vector<Over> FindOvers(std::string_view text) {
    std::vector<Over> overs;
    OverFinder finder;
    finder.add(text, overs);
    finder.finish(overs);
    return overs;
}

} // namespace taviq::sender
