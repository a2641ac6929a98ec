// SPDX-License-Identifier: GPL-3.0-or-later
#include "set_generation_run.h"

#include "common/file_ops.h"
#include "common/file_save.h"
#include "qso/output_writer.h"
#include "qso/qso_writer.h"
#include "written_tests/set_files.h"
#include "written_tests/template_files.h"
#include "written_tests/template_merge.h"
#include "written_tests/work_files.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

int testCount(int count) {
    return std::clamp(count, 1, kMaxTests);
}

// Removes the work files of the letters A to the upTo-th.
void removeWorkFiles(const TestDirectory& names, int upTo) {
    for (int k = 1; k <= std::min(upTo, kMaxTests); ++k) {
        const WorkFilePaths paths = names.workFiles(TestLetter(k));
        common::DeleteFile(paths.CodeText);
        common::DeleteFile(paths.QuestionList);
        common::DeleteFile(paths.BlankedText);
    }
}

} // namespace

TestCodesResult GenerateTestCodes(const settings::ProgramSettings& settings, int count, int phraseClass,
                                  const fs::path& directory, const qso::QsoRunUi& ui, qso::QsoCounter& counter,
                                  common::Random& random) {
    TestDirectory names(directory);
    return GenerateTestCodes(settings, count, phraseClass, names, ui, counter, random);
}

TestCodesResult GenerateTestCodes(const settings::ProgramSettings& settings, int count, int phraseClass,
                                  TestDirectory& names, const qso::QsoRunUi& ui, qso::QsoCounter& counter,
                                  common::Random& random) {
    TestCodesResult result;
    qso::QsoState state;
    // What killed runs left behind, of every letter, not only of the letters this run makes:
    // the work files are made anew below.
    names.removeStaleTemporaryFiles();
    removeWorkFiles(names, kMaxTests);
    // A run that cannot write its work files (a full disk) leaves none behind.
    const auto failed = [&names, &result]() -> TestCodesResult& {
        removeWorkFiles(names, result.TestsAttempted);
        return result;
    };
    qso::ScriptFiles scripts; // parsed once for all the tests, read again when edited
    for (int k = 1; k <= testCount(count); ++k) {
        const char letter = TestLetter(k);
        const WorkFilePaths paths = names.workFiles(letter);
        result.TestsAttempted = k;

        qso::FileWriter codeText;
        if (std::string error = codeText.create(paths.CodeText); !error.empty()) {
            ui.owner.showError(error);
            return failed();
        }
        if (settings.EmbedSpeedCodes == 1) {
            qso::WriteSpeedLine(codeText, settings);
        }
        counter.moveTo(k);
        qso::TestWorkFiles workFiles{paths.QuestionList, paths.BlankedText, {}};
        const qso::QsoJob job{settings, phraseClass, std::to_string(k), letter, &workFiles, &scripts};
        ui.display.showNumber(job.number);
        state.FailedAttempts = 0;
        const qso::QsoOutcome outcome = qso::ProduceQso(job, state, codeText, ui, random);
        std::string error = codeText.close(false);
        if (error.empty()) {
            error = workFiles.error;
        }
        if (!error.empty()) {
            ui.owner.showError(error);
            return failed();
        }
        if (outcome != qso::QsoOutcome::Written) {
            common::DeleteFile(paths.QuestionList);
            common::DeleteFile(paths.BlankedText);
        }
        result.ScriptMissing = result.ScriptMissing || outcome == qso::QsoOutcome::ScriptNotOpened;
        result.TestsToMerge = k;
        if (state.AbortRun) {
            // The user gave this test up: nothing of it is kept, and it gets no set.
            common::DeleteFile(paths.CodeText);
            result.TestsToMerge = k - 1;
        }
        if (qso::AttemptsUsedUp(state, settings) || state.AbortRun) {
            break;
        }
    }
    result.Aborted = state.AbortRun;
    if (qso::AttemptsUsedUp(state, settings)) {
        // The codes made so far stay for the user to look at, as the program always kept them.
        ui.owner.showError(
            qso::CouldNotGenerateText(std::string("for test ") + TestLetter(result.TestsAttempted), state));
        return result;
    }
    result.Success = result.TestsToMerge > 0;
    return result;
}

TestMergeResult MergeTestSets(settings::ProgramSettings& settings, int count, const fs::path& directory,
                              TestProgress& progress, qso::MessageOwner& owner, common::Random& random) {
    const TestDirectory names(directory);
    return MergeTestSets(settings, count, names, progress, owner, random);
}

TestMergeResult MergeTestSets(settings::ProgramSettings& settings, int count, const TestDirectory& names,
                              TestProgress& progress, qso::MessageOwner& owner, common::Random& random) {
    TestMergeResult result;
    count = testCount(count);
    const fs::path& directory = names.path();
    std::error_code ec;
    const fs::path fullDirectory = fs::absolute(directory, ec);
    const std::string baseName = MakeTestBaseName(DeriveTemplatePaths(settings, ec ? directory : fullDirectory));
    // Read once for the whole run: every set is merged into the same two templates.
    const SheetTemplate testTemplate = SheetTemplate::read(settings.TestSheetTemplate);
    const SheetTemplate answerTemplate = SheetTemplate::read(settings.AnswerSheetTemplate);

    progress.start(1, count);
    int placed = 0; // sets A to the placed-th are in place
    for (int k = 1; k <= count; ++k) {
        progress.step(k);
        const char letter = TestLetter(k);
        TestSetSheets sheets;
        if (std::string error = MergeTestSet(testTemplate, answerTemplate, letter, settings, names, random, sheets);
            !error.empty()) {
            owner.showError(kCouldNotGenerateTest);
            result.Error = std::move(error);
            result.Failed = true;
            break;
        }
        if (std::string error = PutTestSetInPlace(names, baseName, letter, sheets); !error.empty()) {
            owner.showError(error);
            result.Error = std::move(error);
            result.Failed = true;
            break;
        }
        placed = k;
        ++result.SetsMerged;
        if (!progress.isRunning()) {
            result.Cancelled = k < count;
            break;
        }
    }
    progress.finish();

    // The letters left unmerged by a failure or Cancel get their code source where that
    // puts no new code beside old sheets.
    std::string placeError;
    for (int k = placed + 1; k <= count; ++k) {
        std::string error = PlaceUnmergedCodeText(names, baseName, TestLetter(k));
        if (placeError.empty()) {
            placeError = std::move(error);
        }
    }
    if (!placeError.empty() && !result.Failed) {
        owner.showError(placeError);
        result.Failed = true;
        result.Error = placeError;
    }
    common::SyncFolder(directory);
    return result;
}

void DeleteTestWorkFiles(const fs::path& directory, int testNum) {
    removeWorkFiles(TestDirectory(directory), testNum + 1);
}

} // namespace taviq::written_tests
