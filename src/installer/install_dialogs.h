// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's four message dialogs, each a modal dialog of plain push buttons that ends
// with the id of the button pressed (Esc ends it as "OK" or "No", id 2).

#include <QDialog>

namespace taviq::installer {

enum InstallDialogButton { ButtonYes = 1, ButtonNo = 2, ButtonOk = 2 };

// "Install is about to overwrite: PATH With an OLDER version!": ButtonYes or ButtonNo.
int ShowBadDate(QWidget* owner, const QString& destinationPath);
// A step of the install attempt failed.
void ShowBadTransfer(QWidget* owner);
// The files were copied but the program group could not be set up.
void ShowBadGroup(QWidget* owner);
// The installation is complete.
void ShowGoodTransfer(QWidget* owner);

} // namespace taviq::installer
