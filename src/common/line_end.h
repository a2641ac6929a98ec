// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a line of DOS text ends: at the first CR or LF.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace taviq::common {

// The first CR or LF from `from` up to `end`, or `end`. Script lines are short, so a call of
// memchr per line end costs more than the search; eight bytes are looked at in one step
// instead, and every byte of a line once, however long the line.
inline std::size_t FindLineEnd(const char* bytes, std::size_t from, std::size_t end) {
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        for (; end - i >= 8; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            const std::uint64_t cr = word ^ (ones * '\r');
            const std::uint64_t lf = word ^ (ones * '\n');
            // The lowest byte flagged is the first zero byte of cr or lf: a borrow flags only bytes above it.
            const std::uint64_t zero = (((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs;
            if (zero != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
            }
        }
    }
    for (; i < end; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            return i;
        }
    }
    return end;
}

// Where the next line begins after a line that ends at stop (up to end): past its CR, LF or
// CR LF, or at end when the bytes end there.
inline std::size_t PastLineEnd(const char* bytes, std::size_t stop, std::size_t end) {
    if (stop >= end) {
        return end;
    }
    return stop + (bytes[stop] == '\r' && stop + 1 < end && bytes[stop + 1] == '\n' ? 2 : 1);
}

// The same, noting on the way whether a byte before the line end is `watched`: the checkers
// ask of every line whether it holds a "[", which costs little more in the same pass. Sixteen
// bytes are looked at in one step where the processor can, as most script lines are shorter.
inline std::size_t FindLineEnd(const char* bytes, std::size_t from, std::size_t end, char watched, bool& seen) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i w = _mm_set1_epi8(watched);
    for (; end - i >= 16; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, w)));
        if (ends != 0) {
            seen = seen || (hits & ((ends & -ends) - 1)) != 0;
            return i + static_cast<std::size_t>(std::countr_zero(ends));
        }
        seen = seen || hits != 0;
    }
#endif
    for (; i < end; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            return i;
        }
        seen = seen || bytes[i] == watched;
    }
    return end;
}

} // namespace taviq::common
