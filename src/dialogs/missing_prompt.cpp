// SPDX-License-Identifier: GPL-3.0-or-later
#include "missing_prompt.h"

#include "dialog_controls.h"
#include "qso/qso_run_ui.h"
#include "shell/accessibility.h"
#include "shell/bitmap_button.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace taviq::dialogs {

// Asks what to do about missing characters and returns the answer as the result of exec(), since
// each answer button ends the dialog with its own id. The caller constructs the prompt, then has
// it placed around the owner's window, and then executes it. The placing tries below, above, right
// and left in turn and takes the first side with room.
MissingPrompt::MissingPrompt(QWidget* owner, const QString& text)
    : help::HelpDialog(owner, QStringLiteral("Missing"), help::HcMissingPrompt) {
    setWindowTitle(QStringLiteral("Error"));
    shell::SetAccessibleRole(this, QAccessible::AlertMessage);
    setAccessibleDescription(text);
    const shell::DialogUnits units(font());

    QLabel* message = MakeStatic(this, 105, text);
    message->setWordWrap(true);
    message->setMinimumWidth(units.x(200));

    QPushButton* abort = shell::MakeDialogButton(this, qso::MissingPrompt::Abort, QStringLiteral("&Abort"),
                                                 QStyle::SP_DialogAbortButton);
    abort->setAutoDefault(false);
    QPushButton* retry = shell::MakeDialogButton(this, qso::MissingPrompt::Retry, QStringLiteral("&Retry"),
                                                 QStyle::SP_DialogRetryButton);
    auto* ignore = new shell::BitmapButton(qso::MissingPrompt::Ignore, QStringLiteral("&Ignore"), this);
    ignore->setAutoDefault(false);
    QPushButton* help = createHelpButton();
    shell::SetGlyph(help, QStyle::SP_DialogHelpButton);
    // The inner lambda copies id, because the parameters of endsWith are gone by the time a button
    // is clicked.
    auto endsWith = [this](QPushButton* button, int id) {
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
    };
    endsWith(abort, qso::MissingPrompt::Abort);
    endsWith(retry, qso::MissingPrompt::Retry);
    endsWith(ignore, qso::MissingPrompt::Ignore);
    // Enter means Retry. Abort and Ignore have autoDefault off, so having the focus does not make
    // them the default.
    retry->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The cast gives all four pointers one type, which the braced list needs.
    for (QPushButton* button : {abort, retry, static_cast<QPushButton*>(ignore), help}) {
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.x(8), units.y(8), units.x(8), units.y(6));
    layout->setSpacing(units.y(8));
    layout->addWidget(message);
    layout->addLayout(buttons);
    retry->setFocus();
}

void MissingPrompt::placeClearOf(const QWidget* dialog) {
    // The size has to be settled first, as all the sums below use it.
    adjustSize();
    const QRect screen = dialog->screen()->availableGeometry();
    const QRect owner = dialog->frameGeometry();
    // The caption and border that the window system adds are not known before the prompt
    // shows: room is kept for them.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    // With a frame width of 1 the border is 5, so a prompt of 300 by 100 with a title bar of 24
    // counts as 310 by 134.
    const QSize outer(width() + 2 * border, height() + style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    const int centredX = owner.center().x() - outer.width() / 2;
    // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 1919 an outer
    // width of 310 lets x go up to 1610. The inner max keeps the upper limit from falling below
    // the lower one, so a prompt wider than the screen starts at its left edge.
    const int x = std::clamp(centredX, screen.left(), std::max(screen.left(), screen.right() + 1 - outer.width()));
    // An owner ending at 700 and an outer height of 134 need 835, which fits a screen whose bottom
    // is 1079. If no side has room, nothing is moved.
    if (owner.bottom() + 1 + outer.height() <= screen.bottom() + 1) {
        move(x, owner.bottom() + 1);
    } else if (owner.top() - outer.height() >= screen.top()) {
        move(x, owner.top() - outer.height());
    } else if (owner.right() + 1 + outer.width() <= screen.right() + 1) {
        // Beside the owner the tops are level, unless the owner reaches above the screen; then the
        // prompt starts at the screen's top.
        move(owner.right() + 1, std::max(screen.top(), owner.top()));
    } else if (owner.left() - outer.width() >= screen.left()) {
        move(owner.left() - outer.width(), std::max(screen.top(), owner.top()));
    }
}

} // namespace taviq::dialogs
