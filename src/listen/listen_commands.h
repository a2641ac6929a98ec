#pragma once
// The Listen commands: QSO > Listen (the QSO file), Written Tests > Listen (a code source
// chosen by name) and Listen in each editor window (its text, from the cursor).

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::listen {

void WireListenCommands(shell::CommandWindow& window);

} // namespace taviq::listen
