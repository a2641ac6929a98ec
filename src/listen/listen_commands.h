// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Listen commands: QSO > Listen (the QSO file), Written Tests > Listen (a code source
// chosen by name) and, as a window command, Listen in each editor window (its text, from the
// cursor). A Listen window on a file offers Copy when the program has a CmCopyListened
// window command.

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::listen {

void WireListenCommands(shell::CommandWindow& window);

} // namespace taviq::listen
