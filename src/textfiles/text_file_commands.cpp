// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file_commands.h"

#include "common/file_ops.h"
#include "editor_window.h"
#include "error_dialog.h"
#include "file_dialog.h"
#include "help/help_contexts.h"
#include "script/script_check.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/wait_cursor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace taviq::textfiles {

namespace {

using shell::CommandWindow;

// A current file of the settings, found whatever the case of its name on disk.
QString currentFile(const std::string& setting) {
    const std::filesystem::path found = common::FindFileAnyCase(setting);
    // The path goes through its byte form and Qt's file name decoding; toPath makes the opposite
    // trip.
    return QFile::decodeName(QByteArray::fromStdString(found.string()));
}

std::filesystem::path toPath(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

// What an editor window needs besides the file itself. The texts are plain pointers to literals,
// so the constants below can be constexpr; they become QString when a window is opened.
struct EditorOfFile {
    const char* title;
    const char* pattern;
    help::HelpContext helpContext;
};

constexpr EditorOfFile kQsoEditor{"View/Edit QSO", "*.QSO", help::HcQsoEditor};
constexpr EditorOfFile kTopicsEditor{"View/Edit current topics file", "*.TOP", help::HcTopicsEditor};
constexpr EditorOfFile kPhraseEditor{"View/Edit current phrase file", "*.PHR", help::HcPhraseEditor};
constexpr EditorOfFile kTestSheetTemplateEditor{"View/Edit Test Sheet Template", "*.TPL", help::HcTestTemplateEditor};
constexpr EditorOfFile kAnswerSheetTemplateEditor{"View/Edit Answer Sheet Template", "*.TPA",
                                                  help::HcAnswerTemplateEditor};

void openText(shell::CommandWindow& window, const EditorOfFile& editor, const QString& file) {
    OpenTextFileWindow(&window, QString::fromLatin1(editor.title), file, QString::fromLatin1(editor.pattern),
                       editor.helpContext);
}

// Takes a line number on top of what openText takes: the menu commands pass 0, and runCheck passes
// the line its check reported.
void openScript(shell::CommandWindow& window, const EditorOfFile& editor, const QString& file, int lineNumber) {
    OpenScriptFileWindow(&window, QString::fromLatin1(editor.title), file, lineNumber,
                         QString::fromLatin1(editor.pattern), editor.helpContext);
}

// The test set files are chosen first; the dialog's caption and help are the editor's.
void chooseAndOpen(shell::CommandWindow& window, const char* caption, const EditorOfFile& editor) {
    const std::optional<QString> file =
        FileNameDialog::getFileName(&window, FileDialogForm::Open, QString::fromLatin1(caption), editor.helpContext,
                                    QString::fromLatin1(editor.pattern));
    // No value means the dialog gave no file name, and then no editor is opened.
    if (file) {
        openText(window, editor, *file);
    }
}

// The desktop's side of a checker: the captions, the help topic and the editor that opens
// the faulty line; what is checked and its messages come from the core's checker.
struct Checker {
    // Held by reference, so the core's checker must live as long as this object.
    const script::ScriptChecker& core;
    const char* openFailureCaption;
    const char* noErrorCaption;
    const char* dialogCaption;
    help::HelpContext dialogHelpContext;
    EditorOfFile editor;
};

// Checks the file a setting names and ends in one of three ways by ErrorCode: -1 shows why the
// file could not be read, 0 reports that there are no errors, and any other code opens the error
// dialog, from which the user can go on to the editor.
void runCheck(shell::CommandWindow& window, const Checker& checker, const std::string& setting) {
    // Looked up once, so that the check and the failure message speak of the same file.
    const QString file = currentFile(setting);
    script::ScriptCheck check = [&] {
        // The lambda limits the wait object's life to the check, so it is gone before a message or
        // dialog waits for the user.
        const shell::WaitCursor wait;
        return checker.core.check(toPath(file));
    }();
    // Refers into check, which must therefore stay alive until the dialog below is done.
    script::ScriptCheckResult& result = check.Result;
    if (result.ErrorCode == -1) {
        // The file it tried, in full: a relative setting depends on the current folder.
        QString message =
            QString::fromLatin1(checker.core.openFailure.data(), qsizetype(checker.core.openFailure.size()));
        // A space is added only if the core's text does not end with one, so the path neither
        // sticks to it nor follows a double gap.
        if (!message.endsWith(u' ')) {
            message += u' ';
        }
        message += QFileInfo(file).absoluteFilePath() + QStringLiteral(": ") + QString::fromStdString(check.ReadError);
        shell::ShowMessageBox(&window, message, QString::fromLatin1(checker.openFailureCaption),
                              shell::MbOk | shell::MbIconStop);
        return;
    }
    if (result.ErrorCode == 0) {
        // The length is passed along with the pointer, so the text need not end in a null
        // character.
        shell::ShowMessageBox(
            &window, QString::fromLatin1(script::kNoErrorsDetected.data(), qsizetype(script::kNoErrorsDetected.size())),
            QString::fromLatin1(checker.noErrorCaption), shell::MbOk | shell::MbIconInformation);
        return;
    }
    ErrorDialog dialog(&window, QString::fromLatin1(checker.dialogCaption), checker.dialogHelpContext, result);
    // Any other way of closing the dialog ends the command without opening an editor.
    if (dialog.exec() == shell::IdEditor) {
        // Opens the file named by the check's own result, not the one passed in, because
        // LineNumber comes from that result too.
        openScript(window, checker.editor, QFile::decodeName(check.CheckedFile.string().c_str()), check.LineNumber);
    }
}

// Binds to the core's checker of the same name in namespace script, while the editor's description
// is copied in.
const Checker kTopicsChecker{script::kTopicsChecker, "Check *.TOP File",  "Check Topics File",
                             "Error in Topics File", help::HcTopicsError, kTopicsEditor};
const Checker kPhraseChecker{script::kPhraseChecker, "Check *.PHR File",  "Check Phrase File",
                             "Error in Phrase File", help::HcPhraseError, kPhraseEditor};

} // namespace

// Sets one handler for each text file command. The handlers keep a reference to the window, so
// they must not run after it is gone.
void WireTextFileCommands(shell::CommandWindow& window) {
    // Asks the store anew at each call, so a command uses the settings as they are when it is
    // chosen, not as they were at wiring. Handlers capture this lambda by copy because the local
    // one ends with the function.
    auto settings = [&window]() -> const settings::ProgramSettings& { return window.settingsStore().settings(); };
    window.setCommandHandler(
        shell::CmViewQso, [&window, settings] { openText(window, kQsoEditor, currentFile(settings().QSOFilename)); });
    window.setCommandHandler(shell::CmEditTopics, [&window, settings] {
        // 0 because the command comes from the menu, with no faulty line to go to.
        openScript(window, kTopicsEditor, currentFile(settings().Topics), 0);
    });
    window.setCommandHandler(shell::CmEditPhrases, [&window, settings] {
        openScript(window, kPhraseEditor, currentFile(settings().Phrases), 0);
    });
    window.setCommandHandler(shell::CmViewCode, [&window] {
        // The temporary description lives until chooseAndOpen returns, which is long enough
        // because the choice and the opening both happen within the call.
        chooseAndOpen(window, "QST files", {"View/Edit code for test", "*.QST", help::HcViewCode});
    });
    window.setCommandHandler(shell::CmViewTestSheet, [&window] {
        chooseAndOpen(window, "Test sheets", {"View/Edit written test sheet", "*.TST", help::HcViewTestSheet});
    });
    window.setCommandHandler(shell::CmViewAnswerSheet, [&window] {
        chooseAndOpen(window, "Test Answer sheets", {"View/Edit Test Answer sheet", "*.ANS", help::HcViewAnswerSheet});
    });
    window.setCommandHandler(shell::CmEditTestTemplate, [&window, settings] {
        openText(window, kTestSheetTemplateEditor, currentFile(settings().TestSheetTemplate));
    });
    window.setCommandHandler(shell::CmEditAnswerTemplate, [&window, settings] {
        openText(window, kAnswerSheetTemplateEditor, currentFile(settings().AnswerSheetTemplate));
    });
    window.setCommandHandler(shell::CmCheckTopics, [&window, settings] {
        // core.setting is a pointer to a member of ProgramSettings, so the checker itself decides
        // which setting names the file; applied here, it reads the current value.
        runCheck(window, kTopicsChecker, settings().*kTopicsChecker.core.setting);
    });
    window.setCommandHandler(shell::CmCheckPhrases, [&window, settings] {
        runCheck(window, kPhraseChecker, settings().*kPhraseChecker.core.setting);
    });
}

} // namespace taviq::textfiles
