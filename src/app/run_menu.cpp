// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_menu.h"

#include "custom_run_dialog.h"
#include "main_window.h"
#include "run_program.h"
#include "shell/gui_ids.h"

namespace taviq::app {

namespace {

// Connects the Run menu's three commands to the window's command table. An accepted dialog writes
// to the live settings, rebuilds the items from them and marks the settings changed; a cancelled
// one leaves everything as it was.
void setUpPrograms(MainWindow& window) {
    CustomRunDialog dialog(&window);
    dialog.loadFrom(window.settingsStore().settings());
    if (dialog.exec() != shell::IdOk) {
        return;
    }
    dialog.storeTo(window.settingsStore().settings());
    // The old items go first, since insertRunItems only adds; a name now empty thus loses its
    // item.
    window.removeMenuItem(shell::CmRunItem1);
    window.removeMenuItem(shell::CmRunItem2);
    window.insertRunItems();
    window.settingsStore().setChanged();
}

} // namespace

void WireRunMenu(MainWindow& window) {
    window.setCommandHandler(shell::CmRunPath, [&window] { setUpPrograms(window); });
    window.setCommandHandler(shell::CmRunItem1, [&window] {
        // Read at each start, so edited paths apply without wiring the handlers again.
        const settings::ProgramSettings& settings = window.settingsStore().settings();
        RunProgram(&window, QString::fromStdString(settings.RunName1), QString::fromStdString(settings.RunPath1));
    });
    window.setCommandHandler(shell::CmRunItem2, [&window] {
        const settings::ProgramSettings& settings = window.settingsStore().settings();
        RunProgram(&window, QString::fromStdString(settings.RunName2), QString::fromStdString(settings.RunPath2));
    });
}

} // namespace taviq::app
