// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_abort_dialog.h"

#include "help/help_key.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviq::textfiles {

PrintAbortDialog::PrintAbortDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AbortDiag"));
    setWindowTitle(QStringLiteral("Printing"));
    help::SetWindowHelpContext(this, help::HcPrinting);
    setModal(false);

    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("Press Esc or select Cancel to stop"), frame));

    QPushButton* cancel =
        shell::MakeDialogButton(this, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    // As the default button, Cancel answers Enter too.
    cancel->setDefault(true);
    // QDialog sends Esc to reject() as well, so the key and the button set the same flag.
    connect(cancel, &QPushButton::clicked, this, &PrintAbortDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // Comes last because the size hint depends on the finished layout.
    setFixedSize(sizeHint());
}

void PrintAbortDialog::reject() {
    // QDialog::reject() is not called, since it would hide the window. The flag is never cleared,
    // so each job needs a new dialog.
    m_userAborted = true;
}

void PrintAbortDialog::closeEvent(QCloseEvent* event) {
    m_userAborted = true;
    // An ignored close event keeps the window open. close() called from code is refused the same
    // way and counts as a cancel, so the window has to be hidden or destroyed instead.
    event->ignore();
}

} // namespace taviq::textfiles
