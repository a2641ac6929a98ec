// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard buttons of the program's dialogs, with the program's glyphs: named
// "button_<id>" after the id they end the dialog with.

#include <QStyle>

class QPushButton;
class QWidget;

namespace taviq::shell {

QPushButton* MakeDialogButton(QWidget* dialog, int id, const QString& text, QStyle::StandardPixmap glyph);

// Gives a button made elsewhere (a help dialog's Help button) its glyph.
void SetGlyph(QPushButton* button, QStyle::StandardPixmap glyph);
// A glyph of the program's own that no standard button has: "print", "score", "editor".
void SetGlyph(QPushButton* button, const QString& glyphName);

} // namespace taviq::shell
