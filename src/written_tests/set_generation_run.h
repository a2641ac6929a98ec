// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test generation run, up to 26 test sets named by the letters A to Z. The first phase
// makes one QSO per letter with the same ProduceQso as QSO generation, in test mode, into
// the work files L.TMP (the code text), L.TML (the question list) and L.TMQ (the blanked
// text) in the current directory. The second phase merges each set's sheets into the
// templates, puts every code text in place as BASE+L.QST and deletes the work files.

#include "common/random.h"
#include "qso/qso_run.h"
#include "qso/qso_run_ui.h"
#include "settings/settings.h"
#include "written_tests/set_generation_ui.h"
#include "written_tests/work_files.h"

#include <filesystem>
#include <string>

namespace taviq::written_tests {

inline const std::string kCouldNotGenerateTest = "Could not generate test ";

struct TestCodesResult {
    bool Success = false;   // every QSO was generated and a test is left to merge
    int TestsAttempted = 0; // the number of the last test attempted, which becomes TestNum
    int TestsToMerge = 0;   // the tests that get a set: all attempted but one given up by Abort
    bool Aborted = false;   // Abort in the missing-character prompt ended the phase early
    bool ScriptMissing = false;
};

// The first phase (GO! in the Generate tests dialog): for k = 1 to count, the code text of
// letter k, headed by the speed line when speed codes are embedded, with its work files.
// The counter moves to each test as it starts. Eleven failed attempts stop the phase with
// "Could not generate a QSO "; a work file that cannot be written stops it with its error.
// Work files left from an earlier run are removed for a letter whose QSO was not written,
// so that its sheets can never be merged from another QSO; Abort in the prompt removes the
// code text of its test, which gets no set. Temporary files of killed runs are removed.
TestCodesResult GenerateTestCodes(const settings::ProgramSettings& settings, int count, int phraseClass,
                                  const std::filesystem::path& directory, const qso::QsoRunUi& ui,
                                  qso::QsoCounter& counter, common::Random& random);
// The same in a directory whose names were read for the whole run.
TestCodesResult GenerateTestCodes(const settings::ProgramSettings& settings, int count, int phraseClass,
                                  TestDirectory& directory, const qso::QsoRunUi& ui, qso::QsoCounter& counter,
                                  common::Random& random);

struct TestMergeResult {
    int SetsMerged = 0;     // sets whose sheets were both written
    bool Cancelled = false; // the user stopped the merge
    bool Failed = false;    // a set could not be merged or a code source not put in place
    std::string Error;      // why the merge failed, beyond "Could not generate test "
};

// The second phase, after a successful first one of `count` tests: derives the template
// paths and the test base name into the settings and merges set after set while the
// progress display runs. Each merged set is put in place whole at once: its code text
// becomes BASE+L.QST and its sheets BASE+L.TST and BASE+L.ANS; a set that cannot be written
// keeps its old files and ends the merge with the error shown. A letter left unmerged by a
// failure or Cancel gets its code source only when it has no sheets. The work files of all
// count letters are removed. The caller sets SettingsChanged.
TestMergeResult MergeTestSets(settings::ProgramSettings& settings, int count, const std::filesystem::path& directory,
                              TestProgress& progress, qso::MessageOwner& owner, common::Random& random);
// The same in the directory the first phase ran in, its names read once for both phases: the
// files the first phase made have the names it gave them.
TestMergeResult MergeTestSets(settings::ProgramSettings& settings, int count, const TestDirectory& directory,
                              TestProgress& progress, qso::MessageOwner& owner, common::Random& random);

// The Generate tests dialog closed without GO!: deletes the work files of every letter from A
// through the one after testNum (at most Z), leftovers of an earlier run that failed.
void DeleteTestWorkFiles(const std::filesystem::path& directory, int testNum);

} // namespace taviq::written_tests
