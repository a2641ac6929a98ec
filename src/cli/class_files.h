// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --students FILE and --label WEEK, one definition for every command that makes a file per
// student of a class: the roster read through the shared reader, each student's file named
// after the student in the label's folder, and each student's seed.

#include "cli/option_parser.h"
#include "copy_check/score_history.h"
#include "course/roster.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace taviq::cli {

struct ClassOptions {
    std::optional<std::string> roster; // --students
    std::string label;                 // --label, the folder of the class's files
    bool practise = false;             // --practise: each student's own characters from the history
    std::filesystem::path history;     // --history, or the default history
};

// Registers --students and --label; `what` says what each student gets ("a QSO file").
void AddClassOptions(OptionParser& parser, ClassOptions& options, const std::string& what);

// Registers --practise and --history, for the commands that generate a student's material.
void AddPracticeOptions(OptionParser& parser, ClassOptions& options);

// The usage error of --label or --practise without --students, empty when the options go
// together.
[[nodiscard]] std::string ClassOptionsError(const ClassOptions& options);

// Reads the roster named by --students; prints the reason and gives nothing when it cannot
// be read or holds a fault.
std::optional<course::Roster> ReadRosterFile(const std::string& file);

// The label's folder (the current one without a label), made when `make` and missing;
// prints the reason and gives nothing when it cannot be made.
std::optional<std::filesystem::path> ClassFolder(const ClassOptions& options, bool make);

// With --practise, the scorings of the history, or nothing after printing why the history
// cannot be read; without, and where no scoring was recorded yet, an empty history.
std::optional<copy_check::History> ReadPracticeHistory(const ClassOptions& options);

// A student's characters to practise, from the student's last scorings of the history.
std::string PracticeOf(const copy_check::History& history, const course::Student& student);

// A student's file in the folder: "WEEK3/Ann_Smith.QST" for Ann Smith and ".QST", or the
// file of that name whatever its case on disk.
std::filesystem::path StudentPath(const std::filesystem::path& folder, const course::Student& student,
                                  const std::string& extension);

// The run's seed that, with a student's place, gives each student's own seed: --seed, or
// the clock.
std::uint32_t ClassSeed(std::optional<std::uint32_t> seed);

} // namespace taviq::cli
