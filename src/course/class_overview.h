// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class at a glance, from the history of scorings: for each student the last scorings,
// with date, label, source, speeds, accuracy, solid copy and whether the pass rule was met, as a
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

// The overview laid out in columns, a student's scorings under the name, then the characters
// those scorings say to practise.
std::string ClassTable(const std::vector<StudentScorings>& students, const PassRule& rule);

// The score sheet a teacher prints: a line per student with the last scoring (its date, label,
// speeds, accuracy, solid copy and result) and how many of the scorings shown passed, under a
// heading with the day and the pass rule, so that a class fits on one page. `day` is the
// history's date of the printing ("2026-12-19").
std::string ClassSheet(const std::vector<StudentScorings>& students, const PassRule& rule, const std::string& day);

// One line per scoring, LF: Student,Date,Label,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed.
std::string ClassCsv(const std::vector<StudentScorings>& students, const PassRule& rule);

} // namespace taviq::course
