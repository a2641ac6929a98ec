// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_wiring.h"

#include "about_dialog.h"
#include "dialogs/generation_commands.h"
#include "help/help.h"
#include "listen/listen_commands.h"
#include "main_window.h"
#include "run_menu.h"
#include "scoring/copy_check_commands.h"
#include "shell/gui_ids.h"
#include "textfiles/print_delete_run.h"
#include "textfiles/text_file_commands.h"

namespace taviq::app {

// One line (or a call into the module) per command; ids left out do nothing.
void WireCommands(MainWindow& window) {
    // The handlers keep a reference to the window, so it must outlive them; RunApplication holds
    // it until the event loop ends. Closing, unlike quitting the application, sends a close event
    // that the window can refuse.
    window.setCommandHandler(shell::CmExit, [&window] { window.close(); });
    // The dialog is a temporary: exec blocks until it is dismissed, then it is destroyed and its
    // result dropped.
    window.setCommandHandler(shell::CmAbout, [&window] { AboutDialog(&window).exec(); });
    window.setCommandHandler(shell::CmHelpIndex, [&window] { help::Help::showIndex(&window); });
    window.setCommandHandler(shell::CmHelpKeyboard,
                             [&window] { help::Help::showKeyword(&window, QStringLiteral("keys")); });
    window.setCommandHandler(shell::CmHelpProcedures,
                             [&window] { help::Help::showContext(&window, help::HcProcedures); });
    window.setCommandHandler(shell::CmHelpUsingHelp, [&window] { help::Help::showUsingHelp(&window); });
    // These calls run before RunApplication calls setupWindow, so wiring must not rely on anything
    // that setupWindow creates.
    textfiles::WireTextFileCommands(window);
    dialogs::WireGenerationCommands(window);
    listen::WireListenCommands(window);
    scoring::WireCopyCheckCommands(window);
    window.setCommandHandler(shell::CmPrintDelete, [&window] { textfiles::PrintDeleteCommand(window); });
    WireRunMenu(window);
}

} // namespace taviq::app
