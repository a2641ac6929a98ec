// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Run menu's commands: "&Path..." (98) sets up the two programs in "Shell to program"
// and rebuilds their items; the items 2001 and 2002 start them.

namespace taviq::app {

class MainWindow;

void WireRunMenu(MainWindow& window);

} // namespace taviq::app
