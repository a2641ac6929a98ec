// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the installer goes through ShowInstallMessage, so that tests can
// answer one in advance instead of waiting for it to show.

#include <QList>
#include <QMessageBox>
#include <QString>

namespace taviq::installer {

// Returns the button pressed.
QMessageBox::StandardButton ShowInstallMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton);

// For tests: answers queued here are taken, in order, instead of showing a box; each
// answered box is recorded.
struct InstallMessageRecord {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

namespace install_message_testing {
void queueAnswer(QMessageBox::StandardButton button);
void clear();
const QList<InstallMessageRecord>& shown();
} // namespace install_message_testing

} // namespace taviq::installer
