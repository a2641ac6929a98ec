// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class at a glance, from the history of scorings: for each student the last scorings,
// with date, source, speeds, accuracy, solid copy and whether the pass rule was met, as a
// table for the terminal or paper and as CSV.

#include "copy_check/score_history.h"

#include <string>
#include <vector>

namespace taviq::course {

// The pass rule: at least this many seconds of solid copy.
struct PassRule {
    double SolidSeconds = 60;
};

struct StudentScorings {
    std::string Student;                       // as the first of the student's scorings spells it
    std::vector<copy_check::ScoreRecord> Last; // oldest first
};

// The students in the order they first appear; scorings without a student are left out.
std::vector<StudentScorings> ClassOverview(const copy_check::History& history, std::size_t last);

bool Passed(const copy_check::ScoreRecord& record, const PassRule& rule);

// The overview laid out in columns, a student's scorings under the name.
std::string ClassTable(const std::vector<StudentScorings>& students, const PassRule& rule);

// One line per scoring, LF: Student,Date,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed.
std::string ClassCsv(const std::vector<StudentScorings>& students, const PassRule& rule);

} // namespace taviq::course
