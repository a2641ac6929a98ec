#pragma once
// The history's record of one scoring, made in one place for the window and the command line,
// with the figures as the report shows them.

#include "copy_check/copy_check.h"
#include "copy_check/score_history.h"

#include <string>

namespace taviq::copy_check {

// `when` is the local date and time ("2026-12-18 19:50"), `source` the code source's file name.
ScoreRecord RecordOfScoring(const CopyCheck& check, std::string when, std::string student, std::string source);

} // namespace taviq::copy_check
