#include "test_run.h"

#include "common/file_ops.h"
#include "qso/output_writer.h"
#include "qso/qso_writer.h"
#include "written_tests/template_files.h"
#include "written_tests/template_merge.h"
#include "written_tests/test_work_files.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

int testCount(int count) {
    return std::clamp(count, 1, kMaxTests);
}

// Renames the code text over the code source file in one step, so that the old file stays
// whole when the rename fails (the code text is then kept). No sync to disk per file: the
// run renames up to 26 files and can always be made again. A code text that is not there
// (removed by hand since the first phase) leaves the code source as it was.
std::string putCodeSourceInPlace(const fs::path& codeText, const fs::path& codeSource) {
    std::error_code ec;
    fs::rename(codeText, codeSource, ec);
    if (!ec || ec == std::errc::no_such_file_or_directory) {
        return {};
    }
    return "Could not replace " + codeSource.string() + ": " + ec.message();
}

} // namespace

TestCodesResult GenerateTestCodes(const settings::ProgramSettings& settings, int count, int phraseClass,
                                  const fs::path& directory, const qso::QsoRunUi& ui, qso::QsoCounter& counter,
                                  common::Random& random) {
    TestCodesResult result;
    qso::QsoState state;
    const TestDirectory names(directory);
    for (int k = 1; k <= testCount(count); ++k) {
        const char letter = TestLetter(k);
        const WorkFilePaths paths = names.workFiles(letter);
        result.TestsAttempted = k;

        qso::FileWriter codeText;
        if (std::string error = codeText.create(paths.CodeText); !error.empty()) {
            ui.owner.showError(error);
            return result;
        }
        if (settings.EmbedSpeedCodes == 1) {
            qso::WriteSpeedLine(codeText, settings);
        }
        counter.moveTo(k);
        qso::TestWorkFiles workFiles{directory, letter, {}};
        const qso::QsoJob job{settings, phraseClass, std::to_string(k), letter, &workFiles};
        ui.display.showNumber(job.number);
        state.FailedAttempts = 0;
        const qso::QsoOutcome outcome = qso::ProduceQso(job, state, codeText, ui, random);
        std::string error = codeText.close(false);
        if (error.empty()) {
            error = workFiles.error;
        }
        if (!error.empty()) {
            ui.owner.showError(error);
            return result;
        }
        if (outcome != qso::QsoOutcome::Written) {
            common::DeleteFile(paths.QuestionList);
            common::DeleteFile(paths.BlankedText);
        }
        result.ScriptMissing = result.ScriptMissing || outcome == qso::QsoOutcome::ScriptNotOpened;
        if (state.FailedAttempts > qso::kMaxFailedAttempts || state.AbortRun) {
            break;
        }
    }
    result.Aborted = state.AbortRun;
    if (state.FailedAttempts > qso::kMaxFailedAttempts) {
        ui.owner.showError(qso::kCouldNotGenerate);
        return result;
    }
    result.Success = true;
    return result;
}

TestMergeResult MergeTestSets(settings::ProgramSettings& settings, int count, const fs::path& directory,
                              TestProgress& progress, qso::MessageOwner& owner, common::Random& random) {
    TestMergeResult result;
    count = testCount(count);
    std::error_code ec;
    const fs::path fullDirectory = fs::absolute(directory, ec);
    const std::string baseName = MakeTestBaseName(DeriveTemplatePaths(settings, ec ? directory : fullDirectory));
    const TestDirectory names(directory);
    // Read once for the whole run: every set is merged into the same two templates.
    const SheetTemplate testTemplate = SheetTemplate::read(settings.TestSheetTemplate);
    const SheetTemplate answerTemplate = SheetTemplate::read(settings.AnswerSheetTemplate);

    progress.Start(1, count);
    for (int k = 1; k <= count; ++k) {
        progress.Step(k);
        result.Error = MergeTestSet(testTemplate, answerTemplate, baseName, TestLetter(k), settings, names, random);
        if (!result.Error.empty()) {
            owner.showError(kCouldNotGenerateTest);
            result.Failed = true;
            break;
        }
        ++result.SetsMerged;
        if (!progress.IsRunning()) {
            result.Cancelled = k < count;
            break;
        }
    }
    progress.Hide();

    // Every letter gets its code source, also the sets left unmerged by a failure or Cancel.
    std::string renameError;
    for (int k = 1; k <= count; ++k) {
        const char letter = TestLetter(k);
        const WorkFilePaths paths = names.workFiles(letter);
        std::string error = putCodeSourceInPlace(paths.CodeText, names.testSetFile(baseName, letter, ".QST"));
        if (renameError.empty()) {
            renameError = std::move(error);
        }
        common::DeleteFile(paths.QuestionList);
        common::DeleteFile(paths.BlankedText);
    }
    if (!renameError.empty()) {
        owner.showError(renameError);
        result.Failed = true;
    }
    return result;
}

void DeleteTestWorkFiles(const fs::path& directory, int testNum) {
    const TestDirectory names(directory);
    for (int k = 1; k <= std::min(testNum + 1, kMaxTests); ++k) {
        const WorkFilePaths paths = names.workFiles(TestLetter(k));
        common::DeleteFile(paths.CodeText);
        common::DeleteFile(paths.QuestionList);
        common::DeleteFile(paths.BlankedText);
    }
}

} // namespace taviq::written_tests
