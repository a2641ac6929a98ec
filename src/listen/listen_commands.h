#pragma once
// The Listen commands: QSO > Listen (the QSO file), Written Tests > Listen (a code source
// chosen by name) and Listen in each editor window (its text, from the cursor).

#include <QString>
#include <functional>

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::listen {

class ListenWindow;

void WireListenCommands(shell::CommandWindow& window);

// Called with each Listen window opened on a file (the QSO file or a code source) and the
// file's full path, so that other modules can add their commands to its command row.
void SetListenFileHandler(std::function<void(ListenWindow&, const QString& path)> handler);

} // namespace taviq::listen
