// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every dialog with a Help button (id 998): its Help button and F1 anywhere
// in it, whatever control has the focus, show the dialog's help topic. When a nested help
// dialog closes, F1 goes back to the one that answered before.
//
// A help dialog is modal to its owner only, so that the help window it opens stays usable.
// Escape and the window's close button end it with Cancel's id, 2. A derived dialog puts the
// button made by createHelpButton() in its layout, or names a button of its own (from a .ui
// file) "button_998"; a QDialogButtonBox's Help button works too. Derived classes that
// override showEvent() or hideEvent() call these first.

#include "help_contexts.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;

namespace taviq::help {

class HelpDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpDialog)

public:
    // resourceName: the dialog's template name ("QSOGenerate", "ErrorDialog", ...), kept as
    // its object name so that tests and help find it.
    HelpDialog(QWidget* owner, const QString& resourceName, HelpContext helpContext);
    ~HelpDialog() override;

    HelpContext helpContext() const { return m_helpContext; }

    // Shows the dialog's topic; also what the Help button (998) and F1 do.
    void showHelp();

    // The dialog's Help button, "button_998", already connected.
    QPushButton* createHelpButton();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void connectHelpButtons();

    HelpContext m_helpContext;
};

// A centred row of OK (1, the default button, accepting the dialog), Cancel (2, rejecting
// it, never taking Return) and the dialog's Help button.
QHBoxLayout* MakeOkCancelHelpRow(HelpDialog* dialog);

} // namespace taviq::help
