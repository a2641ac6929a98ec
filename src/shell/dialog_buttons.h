#pragma once
// The standard buttons of the program's dialogs, with the program's glyphs: named
// "button_<id>" after the id they end the dialog with.

#include <QStyle>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace taviq::shell {

class HelpDialog;

QPushButton* makeDialogButton(QWidget* dialog, int id, const QString& text, QStyle::StandardPixmap glyph);

// Gives a button made elsewhere (a help dialog's Help button) its glyph.
void setGlyph(QPushButton* button, QStyle::StandardPixmap glyph);

// A centred row of OK (1, the default button, accepting the dialog), Cancel (2, rejecting
// it, never taking Return) and the dialog's Help button.
QHBoxLayout* makeOkCancelHelpRow(HelpDialog* dialog);

} // namespace taviq::shell
