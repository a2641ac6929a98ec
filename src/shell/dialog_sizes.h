// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs keep the size their contents give them: the window system offers no maximise
// button and no border to drag (a maximised dialog only spreads its controls apart), while
// the size still follows the text when a larger font is chosen. A window that shows a page
// or a text of its own (the Listen window, the print preview) asks to be resizable.

class QApplication;
class QDialog;

namespace taviq::shell {

// From now on every dialog of the application that shows is held at its size.
void KeepDialogsAtTheirSize(QApplication& app);

void LetDialogResize(QDialog* dialog);

} // namespace taviq::shell
