// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alignment of a copy with the text that was sent: as many characters copied right as
// the two texts have in common, and among such alignments one with the fewest edits (a
// character copied as another is one edit, a missed or an extra one is one). Exact at any
// size, in memory linear in the lengths.

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string_view>
#include <vector>

namespace taviq::copy_check {

enum class EditKind {
    Right,  // the sent character was copied
    Wrong,  // the sent character was copied as another
    Missed, // the sent character is not in the copy
    Extra,  // the copy holds a character that was not sent
};

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Edit {
    EditKind Kind = EditKind::Right;
    std::size_t Sent = kNone;   // index into the sent characters; kNone for Extra
    std::size_t Copied = kNone; // index into the copied characters; kNone for Missed
    bool operator==(const Edit&) const = default;
};

// Every sent and every copied character once, in order. Once `stop` is asked for, the
// search ends within a row of its table and the alignment is not the best one.
std::vector<Edit> AlignCopy(std::string_view sent, std::string_view copied, const std::stop_token& stop = {});

// The cells of the comparison table AlignCopy fills for these texts: its time grows with
// them. Two similar texts need few; two unrelated ones their lengths' product. Asked to
// stop, the count is that of the whole table.
[[nodiscard]] std::uint64_t AlignmentCells(std::string_view sent, std::string_view copied,
                                           const std::stop_token& stop = {});

} // namespace taviq::copy_check
