// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's record of one scoring, made in one place for the window and the command line,
// with the figures as the report shows them, and the history's date format, written and read
// here alone.

#include "copy_check/copy_check.h"
#include "copy_check/score_history.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::copy_check {

// `when` is the local date and time ("2026-12-18 19:50"), `source` the code source as given;
// the characters to practise are those ChoosePractice gives for the copy.
ScoreRecord RecordOfScoring(const CopyCheck& check, std::string when, std::string student, std::string source);

// `when` in local time as the history writes it: "2026-12-18 19:50".
std::string HistoryTimeText(std::time_t when);

struct HistoryTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0;
    int Minute = 0;
};

// A date of the history read back; nothing when it is not in the history's format.
std::optional<HistoryTime> ParseHistoryTime(std::string_view text);

} // namespace taviq::copy_check
