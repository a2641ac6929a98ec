// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_edit.h"

#include "help/help_key.h"

#include <QKeyEvent>

namespace taviq::textfiles {

namespace {
// Four tab stops of 150 dialog units, a dialog unit being a quarter of the average
// character width; further tabs go on at the same spacing.
constexpr qreal kTabStopUnits = 150.0;
} // namespace

HelpEdit::HelpEdit(QWidget* parent, help::HelpContext helpContext)
    : QPlainTextEdit(parent), m_helpContext(helpContext) {
    setObjectName(QStringLiteral("control_200"));
    setAccessibleName(QStringLiteral("Text"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
    setTabStopDistance(kTabStopUnits * fontMetrics().averageCharWidth() / 4.0);
    help::InstallHelpKey(this, helpContext);
}

void HelpEdit::deleteSelection() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
    }
}

void HelpEdit::keyPressEvent(QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mods & Qt::ShiftModifier)) {
        textCursor().insertBlock(); // a line of its own, as in the file, not a break inside a line
    } else if (key == Qt::Key_Backspace && mods == Qt::AltModifier) {
        undo();
    } else if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
        cut();
    } else if (key == Qt::Key_Insert && mods == Qt::ControlModifier) {
        copy();
    } else if (key == Qt::Key_Insert && mods == Qt::ShiftModifier) {
        paste();
    } else {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace taviq::textfiles
