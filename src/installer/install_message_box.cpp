// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/install_message_box.h"

namespace taviq::installer {

namespace {

// Shows a message box and returns the button pressed, unless an answer was queued beforehand.
// Queue and record are function-local statics shared by the whole process, so what one test leaves
// there reaches the next until clear() is called.
QList<QMessageBox::StandardButton>& QueuedAnswers() {
    static QList<QMessageBox::StandardButton> answers;
    return answers;
}

QList<InstallMessageRecord>& Shown() {
    static QList<InstallMessageRecord> shown;
    return shown;
}

} // namespace

QMessageBox::StandardButton ShowInstallMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) {
    // With one answer queued, the first call takes it and is recorded; a second call opens a real
    // box and waits.
    if (!QueuedAnswers().isEmpty()) {
        Shown().append({icon, caption, text, buttons, defaultButton});
        return QueuedAnswers().takeFirst();
    }
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

namespace install_message_testing {

void queueAnswer(QMessageBox::StandardButton button) {
    QueuedAnswers().append(button);
}

void clear() {
    QueuedAnswers().clear();
    Shown().clear();
}

// A reference to the live list: clear() empties it for the holder too.
const QList<InstallMessageRecord>& shown() {
    return Shown();
}

} // namespace install_message_testing

} // namespace taviq::installer
