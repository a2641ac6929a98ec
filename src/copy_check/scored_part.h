// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of a code source a copy is scored against. A file of several exercises (QSOs,
// each ending at an empty line) is often copied only in part: a copy of its first exercises
// is scored against those, not against the untried rest, and a copy made while the Listen
// window played is scored against what it played.

#include "copy_check/copy_score.h"
#include "sender/send_text.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace taviq::copy_check {

struct ScoredPart {
    // Leave out the exercises at the end of which the copy holds (almost) nothing; false for
    // an exam, where the whole file counts.
    bool TriedOnly = true;
    // The bytes of the source that were sent; the rest was never heard.
    std::size_t SourceEnd = std::string_view::npos;
};

// An exercise counts as tried once this share of its characters was copied right.
inline constexpr int kTriedShareDivisor = 5;

// The index of each exercise's first sent character, the first exercise's 0 included.
std::vector<std::size_t> ExerciseStarts(const std::vector<sender::SentCharacter>& characters);

// How many exercises, from the first, the copy seems to reach in its alignment with them: up
// to the last one of which at least a fifth of the characters was copied right; 0 when none.
std::size_t TriedExercises(const std::vector<std::size_t>& starts, std::size_t sent, const CopyScore& score);

// How well a copy fits the text it was scored against: characters right less every error
// (wrong, missed, extra). Scored against too much, the untried rest counts as missed; against
// too little, what was copied of the rest counts as extra.
long long FitOfCopy(const CopyScore& score);

} // namespace taviq::copy_check
