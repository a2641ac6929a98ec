// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Practise these": the characters a student should meet in the next QSOs or lessons, chosen
// from the score of a copy, and from the scorings of a student's history.

#include "copy_check/copy_score.h"
#include "copy_check/keyed_text.h"
#include "copy_check/score_history.h"

#include <functional>
#include <string>
#include <vector>

namespace taviq::copy_check {

inline constexpr int kPracticeCount = 5;
inline constexpr int kPracticeMinimumSent = 2;
// Missed in a row, this many sent characters are a lapse (the student lost the thread, or
// stopped): they say nothing of the characters in them.
inline constexpr int kLapseLength = 8;
// The scorings of a student's history that "Practise these" looks back on.
inline constexpr std::size_t kPracticeScorings = 3;

struct PracticeChoice {
    std::string Characters; // worst first
    int Lapses = 0;         // the missed stretches left out
};

// Up to five characters with the highest error rate among those sent at least twice and
// copied wrong or missed at least once, misses in a lapse left out; each followed by what it
// was most often copied as (V copied for W drills V too). Only characters that `offered`
// accepts (those that can be required of a QSO).
PracticeChoice ChoosePractice(const CopyScore& score, const KeyedText& sent, const KeyedText& copied,
                              const std::function<bool(char)>& offered);

// A student's characters to practise from the last scorings (oldest first), the latest
// counting most: a character chosen in several of them comes before one chosen once.
std::string StudentPractice(const std::vector<ScoreRecord>& scorings);

} // namespace taviq::copy_check
