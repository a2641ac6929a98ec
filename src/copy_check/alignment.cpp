// SPDX-License-Identifier: GPL-3.0-or-later
#include "alignment.h"

#include <algorithm>
#include <limits>

namespace taviq::copy_check {

namespace {

using Index = std::ptrdiff_t;

// Scores of paths through the comparison table: a right character is worth more than all
// wrong ones together, so the most right characters come first and among them the most
// pairs of a sent and a copied character, which is the fewest edits. 32 bits hold the
// scores of any rectangle up to this side, and run twice as many cells a step.
constexpr Index kLongestNarrowSide = 32000;

template <typename Score> constexpr Score kUnreachable = std::numeric_limits<Score>::min() / 4;

// The diagonals (sent index minus copied index) an optimal path can use.
struct Band {
    Index Low = 0;
    Index High = 0;
};

// The fewest sent and copied characters to leave out so that the rest are equal, by Myers'
// greedy search, or -1 when that is more than `limit` or the search was asked to stop.
// Linear memory.
Index IndelDistance(std::string_view a, std::string_view b, Index limit, const std::stop_token& stop) {
    const auto n = static_cast<Index>(a.size());
    const auto m = static_cast<Index>(b.size());
    const Index offset = limit + 1;
    std::vector<Index> furthest(static_cast<std::size_t>(2 * limit + 3), 0);
    for (Index d = 0; d <= limit; ++d) {
        if (stop.stop_requested()) {
            return -1;
        }
        for (Index k = -d; k <= d; k += 2) {
            const Index i = offset + k;
            Index x =
                (k == -d || (k != d && furthest[i - 1] < furthest[i + 1])) ? furthest[i + 1] : furthest[i - 1] + 1;
            Index y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            furthest[i] = x;
            if (x >= n && y >= m) {
                return d;
            }
        }
    }
    return -1;
}

// A path that leaves out d characters in all cannot stray further than d / 2 diagonals
// beyond those between its start and its end. The common characters come first: an
// alignment with fewer is never better. The search takes about the square of the distance:
// past an eighth of the shorter text it would cost more than it saves, and the band is the
// whole table.
Band OptimalBand(std::string_view a, std::string_view b, const std::stop_token& stop) {
    const auto n = static_cast<Index>(a.size());
    const auto m = static_cast<Index>(b.size());
    const Index d = IndelDistance(a, b, std::min(n, m) / 8 + 1, stop);
    if (d < 0) {
        return {-m, n};
    }
    // d and n - m have the same parity.
    return {(n - m - d) / 2, (n - m + d) / 2};
}

// Hirschberg's divide and conquer: the best score of a path to the middle row from the
// top-left corner and from the bottom-right one, summed, shows a cell the best path goes
// through; each half is then solved alone, in the band of its own differences. Memory is a
// few rows.
class Aligner {
public:
    Aligner(std::string_view sent, std::string_view copied, const std::stop_token& stop)
        : m_a(sent), m_b(copied), m_stop(stop) {}

    // Pairs of equal sent and copied characters, in order.
    std::vector<std::pair<Index, Index>> run() {
        solve(0, static_cast<Index>(m_a.size()), 0, static_cast<Index>(m_b.size()));
        return std::move(m_right);
    }

private:
    void solve(Index a0, Index a1, Index b0, Index b1) {
        if (m_stopped) {
            return;
        }
        // A common start or end is always part of a best alignment.
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0]) {
            m_right.emplace_back(a0++, b0++);
        }
        Index suffix = 0;
        while (a1 - suffix > a0 && b1 - suffix > b0 && m_a[a1 - suffix - 1] == m_b[b1 - suffix - 1]) {
            ++suffix;
        }
        solveMiddle(a0, a1 - suffix, b0, b1 - suffix);
        for (Index i = suffix; i > 0; --i) {
            m_right.emplace_back(a1 - i, b1 - i);
        }
    }

    void solveMiddle(Index a0, Index a1, Index b0, Index b1) {
        if (a0 == a1 || b0 == b1) {
            return;
        }
        if (a1 - a0 == 1) {
            // One sent character: copied right where it is found, else copied wrong.
            const std::size_t found = m_b.substr(b0, b1 - b0).find(m_a[a0]);
            if (found != std::string_view::npos) {
                m_right.emplace_back(a0, b0 + static_cast<Index>(found));
            }
            return;
        }
        const Index split = std::min(a1 - a0, b1 - b0) <= kLongestNarrowSide
                                ? splitColumn<std::int32_t>(a0, a1, b0, b1, m_forward32, m_backward32)
                                : splitColumn<std::int64_t>(a0, a1, b0, b1, m_forward64, m_backward64);
        if (m_stopped) {
            return;
        }
        const Index middle = a0 + (a1 - a0) / 2;
        solve(a0, middle, b0, b0 + split);
        solve(middle, a1, b0 + split, b1);
    }

    // Where, counted from b0, the best path crosses the middle row.
    template <typename Score>
    Index splitColumn(Index a0, Index a1, Index b0, Index b1, std::vector<Score>& forward,
                      std::vector<Score>& backward) {
        const Band band = OptimalBand(m_a.substr(a0, a1 - a0), m_b.substr(b0, b1 - b0), m_stop);
        const auto rightWorth = static_cast<Score>(std::min(a1 - a0, b1 - b0) + 1);
        const Index middle = a0 + (a1 - a0) / 2;
        const Index columns = b1 - b0;
        // Diagonals are counted from each corner in the direction its search runs.
        if (!lastRow(m_a.data() + a0, 1, middle - a0, m_b.data() + b0, 1, columns, band, rightWorth, forward, m_stop) ||
            !lastRow(m_a.data() + a1 - 1, -1, a1 - middle, m_b.data() + b1 - 1, -1, columns,
                     {(a1 - a0 - columns) - band.High, (a1 - a0 - columns) - band.Low}, rightWorth, backward, m_stop)) {
            m_stopped = true;
            return 0;
        }
        Index split = 0;
        Score best = kUnreachable<Score>;
        for (Index c = 0; c <= columns; ++c) {
            const Score through = forward[c] + backward[columns - c];
            if (through > best) {
                best = through;
                split = c;
            }
        }
        return split;
    }

    // The best score from the corner to each cell of the last of `rows` rows: x holds the
    // rows' characters, y the columns', each read in the direction of its step. Cells off
    // the band stay unreachable. False when stopped before the last row.
    template <typename Score>
    static bool lastRow(const char* x, Index xStep, Index rows, const char* y, Index yStep, Index columns, Band band,
                        Score rightWorth, std::vector<Score>& row, const std::stop_token& stop) {
        constexpr Score unreachable = kUnreachable<Score>;
        row.assign(static_cast<std::size_t>(columns + 1), unreachable);
        std::vector<char> across(static_cast<std::size_t>(columns + 1));
        for (Index c = 1; c <= columns; ++c) {
            across[c] = y[(c - 1) * yStep];
        }
        std::vector<Score> candidate(static_cast<std::size_t>(columns + 1));
        Index first = 0;
        Index last = std::min(columns, -band.Low);
        std::fill(row.begin(), row.begin() + last + 1, 0);
        for (Index r = 1; r <= rows; ++r) {
            if (stop.stop_requested()) {
                return false;
            }
            const Index newFirst = std::max<Index>(0, r - band.High);
            const Index newLast = std::min(columns, r - band.Low);
            const char sent = x[(r - 1) * xStep];
            // From above or along the diagonal: independent of each other, so this loop
            // runs in vector registers; from the left is the running maximum after it.
            for (Index c = std::max<Index>(newFirst, 1); c <= newLast; ++c) {
                const Score worth = sent == across[c] ? rightWorth : 1;
                candidate[c] = std::max(row[c], row[c - 1] + worth);
            }
            if (newFirst == 0) {
                candidate[0] = row[0];
            }
            Score left = unreachable;
            for (Index c = newFirst; c <= newLast; ++c) {
                left = std::max(candidate[c], left);
                row[c] = left;
            }
            for (Index c = first; c < std::min(newFirst, last + 1); ++c) {
                row[c] = unreachable;
            }
            first = newFirst;
            last = newLast;
        }
        return true;
    }

    std::string_view m_a;
    std::string_view m_b;
    std::vector<std::int32_t> m_forward32;
    std::vector<std::int32_t> m_backward32;
    std::vector<std::int64_t> m_forward64;
    std::vector<std::int64_t> m_backward64;
    std::vector<std::pair<Index, Index>> m_right;
    std::stop_token m_stop;
    bool m_stopped = false;
};

// Between two right characters, the first missed characters pair with the first extra ones
// as characters copied wrong; the rest stay missed or extra.
std::vector<Edit> Edits(const std::vector<std::pair<Index, Index>>& right, std::size_t sent, std::size_t copied) {
    std::vector<Edit> edits;
    edits.reserve(sent + copied);
    std::size_t a = 0;
    std::size_t b = 0;
    const auto gap = [&](std::size_t aEnd, std::size_t bEnd) {
        for (; a < aEnd && b < bEnd; ++a, ++b) {
            edits.push_back({EditKind::Wrong, a, b});
        }
        for (; a < aEnd; ++a) {
            edits.push_back({EditKind::Missed, a, kNone});
        }
        for (; b < bEnd; ++b) {
            edits.push_back({EditKind::Extra, kNone, b});
        }
    };
    for (const auto& [i, j] : right) {
        gap(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
        edits.push_back({EditKind::Right, a++, b++});
    }
    gap(sent, copied);
    return edits;
}

} // namespace

std::vector<Edit> AlignCopy(std::string_view sent, std::string_view copied, const std::stop_token& stop) {
    return Edits(Aligner(sent, copied, stop).run(), sent.size(), copied.size());
}

std::uint64_t AlignmentCells(std::string_view sent, std::string_view copied, const std::stop_token& stop) {
    const Band band = OptimalBand(sent, copied, stop);
    const auto width =
        static_cast<std::uint64_t>(std::min<Index>(band.High - band.Low + 1, static_cast<Index>(copied.size()) + 1));
    return static_cast<std::uint64_t>(sent.size()) * width;
}

} // namespace taviq::copy_check
