// SPDX-License-Identifier: GPL-3.0-or-later
// File > Templates..., QSO filename... and Scripts...: the files the program generates from
// and into, chosen in the file name dialog; missing scripts and templates are created with
// their default contents once the user agrees.
#include "generation_commands.h"
#include "help/help_contexts.h"
#include "run_messages.h"
#include "script/script_files.h"
#include "shell/command_window.h"
#include "shell/message_box.h"
#include "shell/wait_cursor.h"
#include "textfiles/file_dialog.h"
#include "working_directory.h"
#include "written_tests/template_files.h"

#include <QFile>
#include <QStringList>

namespace fs = std::filesystem;

namespace taviq::dialogs {

namespace {

// Lets the user choose the template, QSO and script files and puts the choice into the settings.
// The commands share one path: ask for a name, refuse paths too long for the settings file, then
// store the choice. For templates and scripts the storing step may also create files, asking
// through CreationQuestion, and finish() then marks the settings and reports errors. A cancelled
// dialog or a refused path ends the command before any setting changes.
std::optional<fs::path> chooseFile(shell::CommandWindow& window, const char* caption, help::HelpContext helpContext,
                                   const char* start) {
    const std::optional<QString> chosen =
        textfiles::FileNameDialog::getFileName(&window, textfiles::FileDialogForm::Open, QString::fromLatin1(caption),
                                               helpContext, QString::fromLatin1(start));
    if (!chosen) {
        return std::nullopt;
    }
    // The name is turned into the bytes the file system uses, and those bytes are what the length
    // check counts and the settings keep.
    return fs::path(QFile::encodeName(*chosen).toStdString());
}

// The settings file keeps a path of up to 4,095 bytes, as long as the system takes: a longer
// one would name another file at the next start, so it is refused before anything is created.
bool fitsSetting(shell::CommandWindow& window, std::initializer_list<fs::path> paths) {
    for (const fs::path& path : paths) {
        // The size is in bytes, so in UTF-8 a letter such as "é" counts as two. A path of exactly
        // the limit passes, and the first path that is too long ends the check with a single
        // message.
        if (path.string().size() > settings::kSettingPathLength) {
            shell::ShowMessageBox(
                &window,
                QStringLiteral("The path %1 is longer than %2 characters, more than the settings file "
                               "keeps. Choose a file in a directory with a shorter path.")
                    .arg(QFile::decodeName(path.string().c_str()))
                    .arg(settings::kSettingPathLength),
                QStringLiteral("Error"), shell::MbOk | shell::MbIconStop);
            return false;
        }
    }
    return true;
}

// Lets the file-creating code ask the user without knowing about windows. Only OK counts as
// consent. It holds a reference to the window, so it must not outlive it; the commands keep it on
// the stack for one call.
class CreationQuestion final : public script::FileCreationQuestion {
public:
    explicit CreationQuestion(shell::CommandWindow& window) : m_window(window) {}

    bool confirmCreate(std::string_view text, const std::string& caption) override {
        // The question comes while the command's WaitCursor is still in scope. This object lives
        // until the box has been answered.
        const ArrowWhileAsking arrow;
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        return shell::ShowMessageBox(&m_window, QString::fromLatin1(text.data(), qsizetype(text.size())),
                                     QFile::decodeName(caption.c_str()),
                                     shell::MbOkCancel | shell::MbIconQuestion) == shell::IdOk;
    }

private:
    shell::CommandWindow& m_window;
};

// The two parts of an outcome are independent: a run that changed the settings and also met errors
// marks the settings as changed and then shows the errors, joined line by line in one box.
void finish(shell::CommandWindow& window, const script::FileChoiceOutcome& outcome) {
    if (outcome.SettingsChanged) {
        window.settingsStore().setChanged();
    }
    if (!outcome.Errors.empty()) {
        QStringList errors;
        for (const std::string& error : outcome.Errors) {
            errors.append(QString::fromLocal8Bit(error.c_str()));
        }
        shell::ShowMessageBox(&window, errors.join(QLatin1Char('\n')), QStringLiteral("Error"),
                              shell::MbOk | shell::MbIconStop);
    }
}

} // namespace

void SelectTemplatesCommand(shell::CommandWindow& window) {
    const std::optional<fs::path> chosen =
        chooseFile(window, "Templates for test and answer sheets", help::HcChooseTemplates, "*.TPL");
    if (!chosen) {
        return;
    }
    const std::optional<fs::path> directory = WorkingDirectory(&window);
    if (!directory) {
        return;
    }
    settings::ProgramSettings& settings = window.settingsStore().settings();
    // The paths are derived on a copy first, so that a path that proves too long leaves the real
    // settings as they were. Both sheets are checked, because the answer sheet's path can be too
    // long when the chosen one is not.
    settings::ProgramSettings derived = settings;
    derived.TestSheetTemplate = chosen->string();
    written_tests::DeriveTemplatePaths(derived, *directory);
    if (!fitsSetting(window, {derived.TestSheetTemplate, derived.AnswerSheetTemplate})) {
        return;
    }
    CreationQuestion question(window);
    script::FileChoiceOutcome outcome;
    {
        // The inner block ends the wait cursor before finish() may open an error box.
        const shell::WaitCursor wait;
        outcome = written_tests::SelectTemplateFiles(settings, *chosen, *directory, question);
    }
    finish(window, outcome);
}

void SelectQsoFileCommand(shell::CommandWindow& window) {
    const std::optional<fs::path> chosen = chooseFile(window, "Select QSO file", help::HcChooseQsoFile, "*.QSO");
    // The length check runs only when there is a choice, so the empty optional is not
    // dereferenced. This command creates no file and asks no question; it stores the name and
    // marks the settings as changed even if the same file was picked again.
    if (!chosen || !fitsSetting(window, {*chosen})) {
        return;
    }
    window.settingsStore().settings().QSOFilename = chosen->string();
    window.settingsStore().setChanged();
}

void SelectScriptsCommand(shell::CommandWindow& window) {
    const std::optional<fs::path> chosen = chooseFile(window, "Select script files", help::HcChooseScripts, "*.PHR");
    if (!chosen) {
        return;
    }
    const std::optional<fs::path> directory = WorkingDirectory(&window);
    if (!directory) {
        return;
    }
    // One choice stands for two files, so the derived .PHR and .TOP paths must both fit. They are
    // derived with the same directory that SelectScriptFiles() gets below, and checked before that
    // call may create anything.
    if (!fitsSetting(window, {script::DeriveScriptPath(*chosen, ".PHR", *directory),
                              script::DeriveScriptPath(*chosen, ".TOP", *directory)})) {
        return;
    }
    CreationQuestion question(window);
    script::FileChoiceOutcome outcome;
    {
        const shell::WaitCursor wait;
        outcome = script::SelectScriptFiles(window.settingsStore().settings(), *chosen, *directory, question);
    }
    finish(window, outcome);
}

} // namespace taviq::dialogs
