// Character Checking > Check for... and Action..., Written Tests > Format... and Speed...:
// each dialog edits its slice of the settings, and OK marks the settings as changed.
#include "shell/dialogs/check_characters_dialog.h"
#include "shell/dialogs/dialog_controls.h"
#include "shell/dialogs/generation_commands.h"
#include "shell/dialogs/missing_characters_dialog.h"
#include "shell/dialogs/speed_dialog.h"
#include "shell/dialogs/test_format_dialog.h"
#include "shell/main_window.h"

namespace taviq::shell {

namespace {

template <typename Dialog, typename Slice> void runSettingsDialog(MainWindow& window, Slice& slice) {
    Dialog dialog(&window, slice);
    if (dialog.exec() == kOkId) {
        window.settingsStore().setChanged();
    }
}

} // namespace

void CheckForCommand(MainWindow& window) {
    runSettingsDialog<CheckCharactersDialog>(window, window.settingsStore().settings().CheckCharacters);
}

void MissingActionCommand(MainWindow& window) {
    runSettingsDialog<MissingCharactersDialog>(window, window.settingsStore().settings());
}

void TestFormatCommand(MainWindow& window) {
    runSettingsDialog<TestFormatDialog>(window, window.settingsStore().settings());
}

void SpeedCommand(MainWindow& window) {
    runSettingsDialog<SpeedDialog>(window, window.settingsStore().settings());
}

} // namespace taviq::shell
