// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_buttons.h"

#include "resources.h"

#include <QPushButton>

namespace taviq::shell {

// The dialog, as parent, owns the button. No click is connected here, so the caller has to do
// that.
QPushButton* MakeDialogButton(QWidget* dialog, int id, const QString& text, QStyle::StandardPixmap glyph) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QStringLiteral("button_%1").arg(id));
    SetGlyph(button, glyph);
    return button;
}

void SetGlyph(QPushButton* button, QStyle::StandardPixmap glyph) {
    // The icon is taken from the button's style at this moment and is not renewed by this code
    // later.
    button->setIcon(button->style()->standardIcon(glyph));
}

void SetGlyph(QPushButton* button, const QString& glyphName) {
    button->setIcon(ButtonGlyph(glyphName));
}

} // namespace taviq::shell
