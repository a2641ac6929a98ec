// SPDX-License-Identifier: GPL-3.0-or-later
#include "wait_cursor.h"

#include <QApplication>

namespace taviq::shell {

// Qt stacks override cursors, so nested objects each take back one level.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace taviq::shell
