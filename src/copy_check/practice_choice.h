// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Practise these": the characters a student should meet in the next QSOs, chosen from
// the score of a copy.

#include "copy_check/copy_score.h"

#include <functional>
#include <string>
#include <vector>

namespace taviq::copy_check {

inline constexpr int kPracticeCount = 5;
inline constexpr int kPracticeMinimumSent = 2;

// Up to five characters with the highest error rate among those sent at least twice and
// copied wrong or missed at least once, worst first; only characters that `offered`
// accepts (those that can be required of a QSO).
std::string ChoosePracticeCharacters(const std::vector<CharacterTally>& table,
                                     const std::function<bool(char)>& offered);

} // namespace taviq::copy_check
