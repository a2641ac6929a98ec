// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `tinstall --remove FOLDER`: lists what removing the copy in FOLDER removes (the files its
// control file lists and the menu items that start them), asks on the terminal, and removes
// those only after a yes.

#include <QTextStream>

namespace taviq::installer {

class XdgMenuService;

// Exit status: 0 removed or declined, 1 no control file there or a file not removed.
int RunRemoveCommand(const QString& folder, XdgMenuService& menus, QTextStream& in, QTextStream& out);

// The usage text of tinstall.
QString UsageText();

// What `tinstall --version` prints: the version, the copyright and the licence.
QString VersionText();

} // namespace taviq::installer
