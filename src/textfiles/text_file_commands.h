// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's commands for the program's text files: the View/Edit commands, which
// open editor windows on the current files or on a chosen one, and Check Topics and Check
// Phrases, which show a script's first error and open the script at the faulty line.

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::textfiles {

void WireTextFileCommands(shell::CommandWindow& window);

} // namespace taviq::textfiles
