#include "listen/listen_commands.h"

#include "common/dos_text.h"
#include "common/file_ops.h"
#include "listen/listen_window.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"

#include <QFile>
#include <QFileInfo>

namespace taviq::listen {

namespace {

std::function<void(ListenWindow&, const QString&)>& listenFileHandler() {
    static std::function<void(ListenWindow&, const QString&)> handler;
    return handler;
}

void listenToFile(shell::CommandWindow& window, const QString& name) {
    const std::filesystem::path path = common::FindFileAnyCase(QFile::encodeName(name).toStdString());
    const std::optional<std::string> bytes = common::readFileBytes(path);
    const QString shown = QFile::decodeName(path.c_str());
    if (!bytes) {
        shell::ShowMessageBox(&window, QStringLiteral("Could not open %1").arg(shown), QStringLiteral("Listen"),
                              shell::MbOk | shell::MbIconExclamation);
        return;
    }
    ListenWindow* listen = ListenWindow::open(&window, window.settingsStore(), QFileInfo(shown).fileName(),
                                              QFileInfo(shown).absoluteFilePath(), QByteArray::fromStdString(*bytes));
    if (listen && listenFileHandler()) {
        listenFileHandler()(*listen, QFileInfo(shown).absoluteFilePath());
    }
}

} // namespace

void SetListenFileHandler(std::function<void(ListenWindow&, const QString& path)> handler) {
    listenFileHandler() = std::move(handler);
}

void WireListenCommands(shell::CommandWindow& window) {
    window.setCommandHandler(shell::CmListenQso, [&window] {
        listenToFile(window, QString::fromStdString(window.settingsStore().settings().QSOFilename));
    });
    window.setCommandHandler(shell::CmListenCode, [&window] {
        if (const std::optional<QString> name = textfiles::FileNameDialog::getFileName(
                &window, textfiles::FileDialogForm::Open, QStringLiteral("Listen to Code Source"), help::HcListenCode,
                QStringLiteral("*.QST"))) {
            listenToFile(window, *name);
        }
    });
    textfiles::FileEditorWindow::setListenHandler([&window](textfiles::FileEditorWindow& editor) {
        const QString name = editor.fileName().isEmpty() ? QStringLiteral("(Untitled)") : editor.fileName();
        const QString key = QStringLiteral("editor:%1").arg(quintptr(&editor));
        const QByteArray text = editor.editArea()->toPlainText().toLatin1();
        const int cursor = editor.editArea()->textCursor().position();
        // The window for an editor follows its text: a second Listen opens it afresh.
        ListenWindow::closeFor(key);
        ListenWindow::open(&window, window.settingsStore(), QFileInfo(name).fileName(), key, text, cursor);
    });
}

} // namespace taviq::listen
