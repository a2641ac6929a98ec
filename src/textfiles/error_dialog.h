// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog that shows a script checker's first error: the faulty line, the error number
// and its message. Its Editor button (60) ends it so that the command can open the file at
// that line; the caption and the help context say which checker asked.

#include "help/help_dialog.h"
#include "script/script_check.h"

namespace taviq::textfiles {

class ErrorDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ErrorDialog)

public:
    ErrorDialog(QWidget* owner, const QString& caption, help::HelpContext helpContext,
                const script::ScriptCheckResult& result);
};

} // namespace taviq::textfiles
