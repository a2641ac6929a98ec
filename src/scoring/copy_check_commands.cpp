// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check_commands.h"

#include "class_window.h"
#include "common/file_ops.h"
#include "copy_check/copy_check.h"
#include "copy_window.h"
#include "help/help_contexts.h"
#include "listen/listen_window.h"
#include "score_window.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "textfiles/file_dialog.h"

#include <QFile>

namespace taviq::scoring {

// Ties the commands to their windows and leads from a code source and a copy to a score.
// CheckCopyCommand asks for the source first, then where the copy is: a typed one goes on in the
// Copy window, one in a file is read and handed to ScoreCopy. Cancelling at any step ends the
// command with nothing scored. The handlers hold the command window by reference, so it must
// outlive them.
void WireCopyCheckCommands(shell::CommandWindow& window) {
    window.setCommandHandler(shell::CmCheckCopy, [&window] { CheckCopyCommand(window); });
    window.setCommandHandler(shell::CmClassScores, [&window] { ShowClassScores(window); });
    window.setWindowCommandHandler(shell::CmCopyListened, [&window](QWidget& from) {
        // The cast gives null for a window of another kind, and the command then does nothing. The
        // Listen window is passed on as well, so that the Copy window can stand beside it.
        if (auto* listenWindow = qobject_cast<listen::ListenWindow*>(&from)) {
            OpenCopyWindow(window, listenWindow->key(), listenWindow);
        }
    });
}

void CheckCopyCommand(shell::CommandWindow& window) {
    using textfiles::FileDialogForm;
    using textfiles::FileNameDialog;
    const std::optional<QString> source =
        FileNameDialog::getFileName(&window, FileDialogForm::Open, QStringLiteral("Check copy: the code source"),
                                    help::HcCheckCopy, QStringLiteral("*.QST;*.QSO"));
    if (!source) {
        return;
    }
    const int answer =
        shell::ShowMessageBox(&window,
                              QStringLiteral("Is the copy in a file?\n\n"
                                             "Yes: choose the copy's file.\n"
                                             "No: type the copy in the Copy window."),
                              QStringLiteral("Check copy"), shell::MbYesNoCancel | shell::MbIconQuestion);
    if (answer == shell::IdNo) {
        OpenCopyWindow(window, *source);
        return;
    }
    // No has been dealt with above, so this catches Cancel and whatever else isn't a plain Yes.
    if (answer != shell::IdYes) {
        return;
    }
    const std::optional<QString> copy =
        FileNameDialog::getFileName(&window, FileDialogForm::Open, QStringLiteral("Check copy: the copy"),
                                    help::HcCheckCopy, QStringLiteral("*.TXT"));
    if (!copy) {
        return;
    }
    std::string bytes;
    // An empty error text means success; otherwise the message is shown and no scoring starts.
    if (const std::string error = copy_check::ReadCheckedFile(QFile::encodeName(*copy).toStdString(), bytes);
        !error.empty()) {
        shell::ShowMessageBox(&window, QString::fromStdString(error), QStringLiteral("Copy check"),
                              shell::MbOk | shell::MbIconStop);
        return;
    }
    ScoreCopy(window, *source, QByteArray::fromStdString(bytes), *copy);
}

} // namespace taviq::scoring
