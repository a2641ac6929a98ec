// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score as text: the summary, the table per character with the confusions, and the
// copy with its errors marked; and the table per character as CSV. Lines end in LF; a
// file written from them gets CR LF.

#include "copy_check/copy_check.h"

#include <string>
#include <string_view>

namespace taviq::copy_check {

// "20/15 wpm", or "20 wpm" when both speeds are equal.
std::string SpeedsText(double characterSpeed, double codeSpeed);

// Seconds as minutes and seconds with one decimal, cut off: "1:02.3".
std::string DurationText(double seconds);

// "Sent: 312 characters (weighted 480)" and the lines after it, up to the solid copy.
std::string ScoreSummary(const CopyCheck& check, std::string_view sourceName, std::string_view copyName);

// The table per character, worst first, then the confusions ("H copied as S: 3").
std::string CharacterTable(const CopyScore& score);

// The summary, the table and the marked copy, wrapped at word spaces.
std::string ScoreReport(const CopyCheck& check, std::string_view sourceName, std::string_view copyName);

// One line per sent character: Character,Sent,Right,Wrong,Missed,Error rate,Copied as.
std::string ScoreCsv(const CopyScore& score);

// An error rate as a percentage with one decimal: "25.0".
std::string ErrorRateText(const CharacterTally& tally);

} // namespace taviq::copy_check
