// SPDX-License-Identifier: GPL-3.0-or-later
// Character Checking > Check for... and Action..., Written Tests > Format... and Speed...:
// each dialog edits its slice of the settings, and OK marks the settings as changed.
#include "check_characters_dialog.h"
#include "dialog_controls.h"
#include "generation_commands.h"
#include "missing_characters_dialog.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "speed_dialog.h"
#include "test_format_dialog.h"

namespace taviq::dialogs {

namespace {

template <typename Dialog, typename Slice> void runSettingsDialog(shell::CommandWindow& window, Slice& slice) {
    Dialog dialog(&window);
    dialog.loadFrom(slice);
    if (dialog.exec() == shell::IdOk) {
        dialog.storeTo(slice);
        window.settingsStore().setChanged();
    }
}

} // namespace

void CheckForCommand(shell::CommandWindow& window) {
    runSettingsDialog<CheckCharactersDialog>(window, window.settingsStore().settings().CheckCharacters);
}

void MissingActionCommand(shell::CommandWindow& window) {
    runSettingsDialog<MissingCharactersDialog>(window, window.settingsStore().settings());
}

void TestFormatCommand(shell::CommandWindow& window) {
    runSettingsDialog<TestFormatDialog>(window, window.settingsStore().settings());
}

void SpeedCommand(shell::CommandWindow& window) {
    runSettingsDialog<SpeedDialog>(window, window.settingsStore().settings());
}

} // namespace taviq::dialogs
