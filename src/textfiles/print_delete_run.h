#pragma once
// Printing and deleting whole test sets: the main window's "Print/&Delete..." (command 111).
// A test set is the files of one base name in the current directory: its test sheet (.TST),
// answer sheet (.ANS) and code source (.QST), found whatever the case of their names.

#include <QString>
#include <set>

class QWidget;

namespace taviq::settings {
struct ProgramSettings;
}

namespace taviq::shell {
class CommandWindow;
} // namespace taviq::shell

namespace taviq::textfiles {

// The base names chosen for a run, in character-code order, each once.
using SelectedTestSets = std::set<QString>;

// First prints, then deletes, the kinds of file that the print and delete flags choose:
// set by set, the test sheet, the answer sheet and the code source, in that order. Every
// printed file is a print job of its own (tabs every 900 units, lines cut at 80 characters),
// so that cancelling one does not stop the others. A file that is not there, cannot be read,
// or is marked read-only is passed over without a message.
void PrintDeleteRun(QWidget* mainWindow, const SelectedTestSets& sets, const settings::ProgramSettings& flags);

// Command 111: the "Multiple file print/delete" dialog; after OK its flags are kept (and the
// settings marked changed) and the run prints and deletes what was chosen.
void PrintDeleteCommand(shell::CommandWindow& window);

} // namespace taviq::textfiles
