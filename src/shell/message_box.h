// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through ShowMessageBox: owner, text, caption and
// flags in, the id of the button pressed out, so that captions, icons and button sets are
// uniform, and so that tests can answer message boxes in advance.

#include "gui_ids.h"

#include <QList>
#include <QString>

class QWidget;

namespace taviq::shell {

// Button sets (low bits) and icons, combined with |.
enum MessageBoxFlags : unsigned {
    MbOk = 0x0000,
    MbOkCancel = 0x0001,
    MbAbortRetryIgnore = 0x0002,
    MbYesNoCancel = 0x0003,
    MbYesNo = 0x0004,
    MbRetryCancel = 0x0005,
    MbIconStop = 0x0010,
    MbIconQuestion = 0x0020,
    MbIconExclamation = 0x0030,
    MbIconInformation = 0x0040,
};

// Returns the id (gui_ids.h) of the button pressed.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

// For tests: answers queued here are taken, in order, instead of showing a box; each
// answered box is recorded so that a test can check its text, caption and flags.
struct MessageBoxRecord {
    QString text;
    QString caption;
    unsigned flags = 0;
};
namespace message_box_testing {
void queueAnswer(int buttonId);
void clear();
const QList<MessageBoxRecord>& shown();
} // namespace message_box_testing

} // namespace taviq::shell
