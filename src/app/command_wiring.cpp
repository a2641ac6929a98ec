#include "command_wiring.h"

#include "about_dialog.h"
#include "shell/command_ids.h"
#include "dialogs/generation_commands.h"
#include "help/help.h"
#include "main_window.h"
#include "run_menu.h"
#include "textfiles/print_delete_run.h"
#include "textfiles/text_file_commands.h"

namespace taviq::shell {

// One line (or a call into the module) per command; ids left out do nothing.
void WireCommands(MainWindow& window) {
    window.setCommandHandler(CmExit, [&window] { window.close(); });
    window.setCommandHandler(CmAbout, [&window] { AboutDialog(&window).exec(); });
    window.setCommandHandler(CmHelpIndex, [&window] { Help::showIndex(&window); });
    window.setCommandHandler(CmHelpKeyboard, [&window] { Help::showKeyword(&window, QStringLiteral("keys")); });
    window.setCommandHandler(CmHelpProcedures, [&window] { Help::showContext(&window, kProceduresContext); });
    window.setCommandHandler(CmHelpUsingHelp, [&window] { Help::showUsingHelp(&window); });
    textfiles::WireTextFileCommands(window);
    WireGenerationCommands(window);
    window.setCommandHandler(CmPrintDelete, [&window] { textfiles::PrintDeleteCommand(window); });
    WireRunMenu(window);
}

} // namespace taviq::shell
