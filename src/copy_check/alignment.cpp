#include "alignment.h"

#include <algorithm>
#include <cstdint>

namespace taviq::copy_check {

namespace {

using Index = std::ptrdiff_t;

// Beyond this many edits in one search, the search stops at the point the forward search
// reached furthest and goes on from there: only a copy of some other text gets there, and
// without the bound its square would take seconds. Below it the edits are the fewest.
constexpr Index kCostLimit = 1024;

// A rectangle of the edit graph still to be compared: sent[a0, a1) against copied[b0, b1);
// or, when `matched`, a run of equal characters to emit as they are.
struct Range {
    Index a0, a1, b0, b1;
    bool matched = false;
};

// Deletions and insertions in the order Myers' divide and conquer finds them; matches
// between them. Pairing into Wrong comes afterwards.
class Differ {
public:
    Differ(std::string_view sent, std::string_view copied) : m_a(sent), m_b(copied) {}

    std::vector<Edit> run() {
        // An explicit stack instead of recursion: a long, badly copied text must not
        // exhaust the call stack. Ranges are taken left to right.
        std::vector<Range> pending{{0, static_cast<Index>(m_a.size()), 0, static_cast<Index>(m_b.size())}};
        while (!pending.empty()) {
            Range r = pending.back();
            pending.pop_back();
            compare(r, pending);
        }
        return std::move(m_edits);
    }

private:
    void emit(EditKind kind, Index a, Index b) {
        m_edits.push_back(
            {kind, a < 0 ? kNone : static_cast<std::size_t>(a), b < 0 ? kNone : static_cast<std::size_t>(b)});
    }

    void compare(Range r, std::vector<Range>& pending) {
        if (r.matched) {
            for (Index a = r.a0, b = r.b0; a < r.a1; ++a, ++b) {
                emit(EditKind::Right, a, b);
            }
            return;
        }
        while (r.a0 < r.a1 && r.b0 < r.b1 && m_a[r.a0] == m_b[r.b0]) {
            emit(EditKind::Right, r.a0++, r.b0++);
        }
        // The common end is taken off too: the middle point is then never a corner.
        Index suffix = 0;
        while (r.a1 - suffix > r.a0 && r.b1 - suffix > r.b0 && m_a[r.a1 - suffix - 1] == m_b[r.b1 - suffix - 1]) {
            ++suffix;
        }
        if (suffix > 0) {
            pending.push_back({r.a1 - suffix, r.a1, r.b1 - suffix, r.b1, true});
            r.a1 -= suffix;
            r.b1 -= suffix;
        }
        if (r.a0 == r.a1 || r.b0 == r.b1) {
            for (Index a = r.a0; a < r.a1; ++a) {
                emit(EditKind::Missed, a, -1);
            }
            for (Index b = r.b0; b < r.b1; ++b) {
                emit(EditKind::Extra, -1, b);
            }
            return;
        }
        const auto [x, y] = middle(r);
        // The right half is taken after the left one.
        pending.push_back({r.a0 + x, r.a1, r.b0 + y, r.b1});
        pending.push_back({r.a0, r.a0 + x, r.b0, r.b0 + y});
    }

    // A point on an optimal path through the range, where its forward and backward searches
    // meet (the end of the forward snake), relative to the range's corner. Both parts it
    // splits the range into are smaller than the range, and neither is empty of edits.
    std::pair<Index, Index> middle(const Range& r) {
        const Index n = r.a1 - r.a0;
        const Index m = r.b1 - r.b0;
        const char* a = m_a.data() + r.a0;
        const char* b = m_b.data() + r.b0;
        const Index maxD = (n + m + 1) / 2;
        const Index offset = maxD + 1;
        const Index length = 2 * maxD + 3;
        m_forward.assign(static_cast<std::size_t>(length), -1);
        m_backward.assign(static_cast<std::size_t>(length), -1);
        m_forward[offset + 1] = 0;
        m_backward[offset + 1] = 0;
        const Index delta = n - m;
        const bool front = (delta % 2) != 0;
        // Diagonals that have run off the edge of the graph are not searched again.
        Index k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        for (Index d = 0; d <= maxD; ++d) {
            for (Index k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const Index i = offset + k1;
                Index x1 = (k1 == -d || (k1 != d && m_forward[i - 1] < m_forward[i + 1])) ? m_forward[i + 1]
                                                                                          : m_forward[i - 1] + 1;
                Index y1 = x1 - k1;
                while (x1 < n && y1 < m && a[x1] == b[y1]) {
                    ++x1;
                    ++y1;
                }
                m_forward[i] = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const Index j = offset + delta - k1;
                    if (j >= 0 && j < length && m_backward[j] != -1 && x1 >= n - m_backward[j]) {
                        return {x1, y1};
                    }
                }
            }
            for (Index k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const Index i = offset + k2;
                Index x2 = (k2 == -d || (k2 != d && m_backward[i - 1] < m_backward[i + 1])) ? m_backward[i + 1]
                                                                                            : m_backward[i - 1] + 1;
                Index y2 = x2 - k2;
                while (x2 < n && y2 < m && a[n - x2 - 1] == b[m - y2 - 1]) {
                    ++x2;
                    ++y2;
                }
                m_backward[i] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const Index j = offset + delta - k2;
                    if (j >= 0 && j < length && m_forward[j] != -1) {
                        const Index x1 = m_forward[j];
                        const Index y1 = x1 - (j - offset);
                        if (x1 >= n - x2) {
                            return {x1, y1};
                        }
                    }
                }
            }
            if (d == kCostLimit) {
                return furthestForward(d, offset, k1start, k1end, n, m);
            }
        }
        // Not reached: the searches meet by d = maxD. Splitting in the middle stays correct.
        return {n / 2, m / 2};
    }

    // The forward point with the most characters behind it, inside the graph: never its
    // start (d steps have been taken) nor its end (the searches would have met).
    std::pair<Index, Index> furthestForward(Index d, Index offset, Index kStart, Index kEnd, Index n, Index m) const {
        std::pair<Index, Index> best{0, 0};
        for (Index k = -d + kStart; k <= d - kEnd; k += 2) {
            const Index x = m_forward[offset + k];
            const Index y = x - k;
            if (x <= n && y >= 0 && y <= m && x + y > best.first + best.second) {
                best = {x, y};
            }
        }
        return best;
    }

    std::string_view m_a;
    std::string_view m_b;
    std::vector<Index> m_forward;
    std::vector<Index> m_backward;
    std::vector<Edit> m_edits;
};

// Within each stretch between two right characters, the first missed characters pair with
// the first extra ones as characters copied wrong; the rest stay missed or extra.
std::vector<Edit> pairWrong(const std::vector<Edit>& edits) {
    std::vector<Edit> paired;
    paired.reserve(edits.size());
    std::vector<std::size_t> missed;
    std::vector<std::size_t> extra;
    const auto flush = [&] {
        const std::size_t pairs = std::min(missed.size(), extra.size());
        for (std::size_t i = 0; i < pairs; ++i) {
            paired.push_back({EditKind::Wrong, missed[i], extra[i]});
        }
        for (std::size_t i = pairs; i < missed.size(); ++i) {
            paired.push_back({EditKind::Missed, missed[i], kNone});
        }
        for (std::size_t i = pairs; i < extra.size(); ++i) {
            paired.push_back({EditKind::Extra, kNone, extra[i]});
        }
        missed.clear();
        extra.clear();
    };
    for (const Edit& edit : edits) {
        if (edit.Kind == EditKind::Missed) {
            missed.push_back(edit.Sent);
        } else if (edit.Kind == EditKind::Extra) {
            extra.push_back(edit.Copied);
        } else {
            flush();
            paired.push_back(edit);
        }
    }
    flush();
    return paired;
}

} // namespace

std::vector<Edit> AlignCopy(std::string_view sent, std::string_view copied) {
    return pairWrong(Differ(sent, copied).run());
}

} // namespace taviq::copy_check
