// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation_commands.h"

#include "common/file_ops.h"
#include "common/random.h"
#include "common/replace_together.h"
#include "common/temporary_files.h"
#include "generation_dialog.h"
#include "lesson_dialog.h"
#include "progress_dialog.h"
#include "qso/qso_run.h"
#include "run_messages.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/wait_cursor.h"
#include "working_directory.h"
#include "written_tests/set_generation_run.h"
#include "written_tests/work_files.h"

namespace taviq::dialogs {

void QsoGenerateCommand(shell::CommandWindow& window) {
    const std::optional<std::filesystem::path> directory = WorkingDirectory(&window);
    if (!directory) {
        return;
    }
    settings::SettingsStore& store = window.settingsStore();
    const std::filesystem::path tempFile = *directory / qso::kTemporaryQsoFile;
    common::Random random;
    settings::ProgramSettings& settings = store.settings();
    qso::QsoRunResult result;
    // Until the new QSOs are in place, or kept for the user, Ctrl+C, SIGTERM and SIGHUP take
    // the half-written file along.
    std::optional<common::RemovedOnStop> runFile;
    GenerationDialog dialog(&window, kQsoGenerateForm,
                            [&](int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter) {
                                runFile.emplace().add(tempFile);
                                result = qso::RunQsoGeneration(settings, count, type, tempFile, ui, counter, random);
                            });
    dialog.loadFrom(settings.QSONum, settings.QSOClass);
    if (dialog.exec() != shell::IdQsoGo) {
        return;
    }
    dialog.storeTo(settings.QSONum, settings.QSOClass);
    store.setChanged();
    // A temporary file that could not be written completely (the run has said why), or one
    // that holds no QSO, never takes the place of the QSO file.
    if (!result.canCommit()) {
        common::DeleteFile(common::FindFileAnyCase(tempFile));
        if (result.outputError.empty()) {
            RunMessages(&window).showError(qso::QsoFileKeptText(store.settings().QSOFilename));
        }
        return;
    }
    std::string error;
    {
        const shell::WaitCursor wait;
        error = qso::CommitQsoFile(tempFile, store.settings().QSOFilename);
    }
    runFile.reset();
    if (!error.empty()) {
        RunMessages(&window).showError(error);
    }
}

void TestGenerateCommand(shell::CommandWindow& window) {
    // The merge lets the other commands run: a second run would write over the work files
    // of the sets still being merged.
    auto* kept = window.findChild<ProgressDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (kept && kept->isMerging()) {
        kept->raise();
        kept->activateWindow();
        return;
    }
    const std::optional<std::filesystem::path> directory = WorkingDirectory(&window);
    if (!directory) {
        return;
    }
    // One run at a time makes the folder's test sets, whichever program runs it.
    common::FolderLock lock;
    if (!lock.tryLock(*directory)) {
        RunMessages(&window).showError("Another run is making the test sets in " + directory->string() +
                                       ". Try again when it has finished.");
        return;
    }
    common::CompleteInterruptedReplacements(*directory, &lock);
    settings::SettingsStore& store = window.settingsStore();
    settings::ProgramSettings& settings = store.settings();
    // The merge of the sheets goes on with the generator of the first phase, in the names
    // that phase read and gave.
    common::Random random;
    written_tests::TestCodesResult codes;
    std::optional<written_tests::TestDirectory> names;
    // From GO! to the end of the merge, Ctrl+C, SIGTERM and SIGHUP take the work files along.
    std::optional<written_tests::WorkFilesRemovedOnStop> workFiles;
    int chosenCount = 0;
    GenerationDialog dialog(
        &window, kTestGenerateForm, [&](int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter) {
            chosenCount = count;
            names.emplace(*directory);
            workFiles.emplace(*names);
            codes = written_tests::GenerateTestCodes(settings, count, type, *names, ui, counter, random);
        });
    dialog.loadFrom(settings.TestNum, settings.TestClass);
    if (dialog.exec() != shell::IdTestGo) {
        const shell::WaitCursor wait;
        written_tests::DeleteTestWorkFiles(*directory, settings.TestNum.Position);
        return;
    }
    dialog.storeTo(settings.TestNum, settings.TestClass);
    // The count shows the test being made while the run goes on; a run the user aborted
    // keeps the number of tests chosen for the next run.
    if (codes.Aborted) {
        settings.TestNum.setPosition(static_cast<std::int16_t>(chosenCount));
    }
    store.setChanged();
    if (!codes.Success) {
        return;
    }
    RunMessages messages(&window);
    written_tests::MergeTestSets(settings, codes.TestsToMerge, *names, ProgressDialog::of(&window), messages, random);
}

void WireGenerationCommands(shell::CommandWindow& window) {
    const std::pair<int, void (*)(shell::CommandWindow&)> commands[] = {
        {shell::CmTemplates, SelectTemplatesCommand},
        {shell::CmQsoFilename, SelectQsoFileCommand},
        {shell::CmScripts, SelectScriptsCommand},
        {shell::CmGenerateQso, QsoGenerateCommand},
        {shell::CmGenerateTests, TestGenerateCommand},
        {shell::CmGenerateLesson, [](shell::CommandWindow& w) { GenerateLessonCommand(&w, w.settingsStore()); }},
        {shell::CmTestFormat, TestFormatCommand},
        {shell::CmSpeed, SpeedCommand},
        {shell::CmMissingAction, MissingActionCommand},
        {shell::CmCheckFor, CheckForCommand},
    };
    for (const auto& [id, command] : commands) {
        window.setCommandHandler(id, [&window, command] { command(window); });
    }
}

} // namespace taviq::dialogs
