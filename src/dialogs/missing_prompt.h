// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters-missing prompt of a generation run (resource MISSING): it shows which
// required characters a QSO lacks and ends with Abort (3), Retry (4) or Ignore (102);
// Escape and the close box end it with 2. Owned by the generation dialog that runs.

#include "help/help_dialog.h"

namespace taviq::dialogs {

class MissingPrompt final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissingPrompt)

public:
    MissingPrompt(QWidget* owner, const QString& text);

    // Below the dialog when the screen has room there, else above it, else beside it, so
    // that the dialog's number and scroll bars stay in sight.
    void placeClearOf(const QWidget* dialog);
};

} // namespace taviq::dialogs
