// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Written Tests > Check copy...: the code source chosen, then the copy, a file or typed in
// the Copy window, and its score shown.

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::scoring {

// Check copy..., and a Copy button in every Listen window on a file, which opens the Copy
// window for that file beside it.
void WireCopyCheckCommands(shell::CommandWindow& window);

// The command's work: both files chosen with the file name dialog.
void CheckCopyCommand(shell::CommandWindow& window);

} // namespace taviq::scoring
