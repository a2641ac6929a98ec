// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds the menu commands to the modules that carry them out.

namespace taviq::app {

class MainWindow;

void WireCommands(MainWindow& window);

} // namespace taviq::app
