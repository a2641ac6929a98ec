// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_messages.h"

#include "shell/message_box.h"

#include <QApplication>
#include <QString>

namespace taviq::dialogs {

// The text is taken as bytes in the local 8-bit encoding, with its length given, so it needs no
// terminating null.
void RunMessages::showError(const std::string& text) {
    // Must live until the box has returned: its destructor brings the run's cursor back, even if
    // an exception leaves this method.
    const ArrowWhileAsking arrow;
    shell::ShowMessageBox(m_owner, QString::fromLocal8Bit(text.data(), qsizetype(text.size())), QStringLiteral("Error"),
                          shell::MbOk | shell::MbIconStop);
}

ArrowWhileAsking::ArrowWhileAsking() {
    // Qt keeps override cursors on a stack, so the arrow covers the wait cursor without replacing
    // it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}
ArrowWhileAsking::~ArrowWhileAsking() {
    // Takes off the topmost override cursor, so anything that sets one while this object lives
    // must restore it first.
    QApplication::restoreOverrideCursor();
}

} // namespace taviq::dialogs
