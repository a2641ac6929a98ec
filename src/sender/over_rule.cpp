// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/over_rule.h"

#include <array>

namespace taviq::sender {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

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
    return sameWord(word, "K") || sameWord(word, "KN") || sameWord(word, "BK") || word == "*";
}

// The stations of one QSO, as their calls become known.
class QsoStations {
public:
    // The station of an over that follows one by `previous` (-1 for the QSO's first).
    int stationOf(const std::string& call, int previous) {
        const int alternate = previous < 0 ? 0 : 1 - previous;
        if (call.empty()) {
            return alternate;
        }
        for (int station = 0; station < 2; ++station) {
            if (m_calls[station] == call) {
                return station;
            }
        }
        for (int station : {alternate, 1 - alternate}) {
            if (m_calls[station].empty()) {
                m_calls[station] = call;
                return station;
            }
        }
        return alternate; // a third call: a guest on the frequency, heard in turn
    }

private:
    std::array<std::string, 2> m_calls;
};

} // namespace

std::vector<Over> FindOvers(std::string_view text) {
    std::vector<Over> overs;
    QsoStations stations;
    std::size_t qso = 0;
    bool qsoHasOvers = false;
    bool overOpen = false; // an over has begun and not ended
    bool callNext = false; // the word after the over's first DE is its call
    std::size_t lineStart = 0;
    const auto finishOver = [&] {
        if (overOpen) {
            Over& over = overs.back();
            const int previous =
                overs.size() > 1 && overs[overs.size() - 2].Qso == qso ? overs[overs.size() - 2].Station : -1;
            over.Station = stations.stationOf(over.Call, previous);
            overOpen = false;
            callNext = false;
        }
    };
    while (lineStart <= text.size()) {
        const std::size_t newline = text.find('\n', lineStart);
        const std::size_t lineEnd = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::size_t i = 0;
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            // An empty line ends the QSO.
            if (qsoHasOvers) {
                finishOver();
                ++qso;
                qsoHasOvers = false;
                stations = {};
            }
        } else if (line.front() != '@') {
            while (i < line.size()) {
                const std::size_t start = i;
                while (i < line.size() && !isBlank(line[i])) {
                    ++i;
                }
                const std::string_view word = line.substr(start, i - start);
                if (!overOpen) {
                    overs.push_back({lineStart + start, qso, 0, {}});
                    overOpen = true;
                    qsoHasOvers = true;
                }
                Over& over = overs.back();
                if (callNext && !sameWord(word, "DE")) {
                    for (char c : word) {
                        over.Call += upper(c);
                    }
                    callNext = false;
                } else if (over.Call.empty() && sameWord(word, "DE")) {
                    callNext = true;
                }
                if (endsOver(word)) {
                    finishOver();
                }
                while (i < line.size() && isBlank(line[i])) {
                    ++i;
                }
            }
        }
        if (newline == std::string_view::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    finishOver();
    return overs;
}

} // namespace taviq::sender
