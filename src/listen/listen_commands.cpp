// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/listen_commands.h"

#include "common/bounded_read.h"
#include "common/file_ops.h"
#include "common/input_file.h"
#include "common/replace_together.h"
#include "listen/listen_window.h"
#include "listen/shown_text.h"
#include "shell/command_window.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace taviq::listen {

namespace {

// Opens Listen windows from three commands: the QSO file named in the settings, a code source
// picked in a dialog, and the text of an editor. The two file commands meet here, where the file
// is read whole and a refusal is shown instead of a window. Both this and listenToEditor() pass
// bytes and a key to ListenWindow::open(), where the key decides whether a window is raised or
// made. WireListenCommands() must run once on a command window before these commands work.
void listenToFile(shell::CommandWindow& window, const QString& name) {
    const std::filesystem::path path = common::FindFileAnyCase(QFile::encodeName(name).toStdString());
    // A code source half replaced with its set by a killed run is completed first.
    common::CompleteInterruptedReplacements(path.parent_path());
    std::string bytes;
    // Read as taviq audio reads the text it sends.
    if (const std::string refusal =
            common::ReadInputFile(path, common::kTextFileLimit, common::InputContent::Text, bytes);
        !refusal.empty()) {
        shell::ShowMessageBox(&window, QFile::decodeName(QByteArray::fromStdString(refusal)), QStringLiteral("Listen"),
                              shell::MbOk | shell::MbIconExclamation);
        return;
    }
    const QString shown = QFile::decodeName(path.c_str());
    // The absolute path is the key. If a window for it is already open, that one is raised with
    // the text it has, and the bytes just read are dropped.
    ListenWindow* listen = ListenWindow::open(&window, window.settingsStore(), QFileInfo(shown).fileName(),
                                              QFileInfo(shown).absoluteFilePath(), QByteArray::fromStdString(bytes));
    // A window raised again keeps the button it was given when it opened.
    if (window.hasWindowCommandHandler(shell::CmCopyListened) && !listen->findChild<QPushButton*>("copy")) {
        auto* copy = new QPushButton(QStringLiteral("Cop&y"), listen);
        copy->setObjectName(QStringLiteral("copy"));
        shell::SetGlyph(copy, QStringLiteral("editor"));
        copy->setToolTip(QStringLiteral("Type what you hear in the Copy window, then score it"));
        // With listen as the context, the connection ends when that window is destroyed.
        QObject::connect(copy, &QPushButton::clicked, listen,
                         [&window, listen] { window.runWindowCommand(shell::CmCopyListened, *listen); });
        listen->addCommandButton(copy);
    }
}

// An editor's text from its cursor; the window for an editor follows its text, so a second
// Listen opens it afresh.
void listenToEditor(shell::CommandWindow& window, textfiles::FileEditorWindow& editor) {
    const QString text = editor.editArea()->toPlainText();
    // The start must count bytes of the converted text, not QString units, so the part before the
    // cursor is converted by itself and measured.
    const qsizetype cursor = TextToSend(text.left(editor.editArea()->textCursor().position())).size();
    const QString name = editor.fileName().isEmpty() ? QStringLiteral("(Untitled)") : editor.fileName();
    // The editor's address tells two untitled editors apart, which their names could not.
    const QString key = QStringLiteral("editor:%1").arg(quintptr(&editor));
    ListenWindow::closeFor(key);
    ListenWindow* listen =
        ListenWindow::open(&window, window.settingsStore(), QFileInfo(name).fileName(), key, TextToSend(text), cursor);
    // The key of an editor's window is no file name, so the name offered for export is given here:
    // "drill.v2.txt" gives "drill.v2".
    listen->setExportName(editor.fileName().isEmpty() ? QStringLiteral("Untitled")
                                                      : QFileInfo(editor.fileName()).completeBaseName());
}

} // namespace

void WireListenCommands(shell::CommandWindow& window) {
    window.setCommandHandler(shell::CmListenQso, [&window] {
        // The file name is looked up when the command runs, so a QSO file chosen later is the one
        // heard.
        listenToFile(window, QString::fromStdString(window.settingsStore().settings().QSOFilename));
    });
    window.setCommandHandler(shell::CmListenCode, [&window] {
        if (const std::optional<QString> name = textfiles::FileNameDialog::getFileName(
                &window, textfiles::FileDialogForm::Open, QStringLiteral("Listen to Code Source"), help::HcListenCode,
                QStringLiteral("*.QST"))) {
            listenToFile(window, *name);
        }
    });
    window.setWindowCommandHandler(shell::CmListenText, [&window](QWidget& from) {
        // A window of another kind gives null here and the command does nothing.
        if (auto* editor = qobject_cast<textfiles::FileEditorWindow*>(&from)) {
            listenToEditor(window, *editor);
        }
    });
}

} // namespace taviq::listen
