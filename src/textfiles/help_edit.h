// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit area of an editor window: plain text, never wrapped, with the keys its Edit menu
// names (Alt+BkSp, Shift+Del, Ctrl+Ins, Shift+Ins, Del) on every platform, and F1 showing
// the help topic of the window it serves.

#include "help/help_contexts.h"

#include <QPlainTextEdit>

namespace taviq::textfiles {

class HelpEdit final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpEdit)

public:
    HelpEdit(QWidget* parent, help::HelpContext helpContext);

    help::HelpContext helpContext() const { return m_helpContext; }

    // Deletes the selection; nothing happens when it is empty.
    void deleteSelection();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    help::HelpContext m_helpContext;
};

} // namespace taviq::textfiles
