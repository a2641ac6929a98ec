// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's commands for generating and for what generating uses: the script,
// template and QSO files (File menu), the required characters and the missing-character
// action (Character Checking), QSO generation (QSO > Generate) and test generation with
// its format and speeds (Written Tests). Each settings command marks the settings as
// changed when its dialog is confirmed, even when no value differs.

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::dialogs {

void WireGenerationCommands(shell::CommandWindow& window);

// File > Templates..., QSO filename..., Scripts...
void SelectTemplatesCommand(shell::CommandWindow& window);
void SelectQsoFileCommand(shell::CommandWindow& window);
void SelectScriptsCommand(shell::CommandWindow& window);

// Character Checking > Check for..., Action...; Written Tests > Format..., Speed...
void CheckForCommand(shell::CommandWindow& window);
void MissingActionCommand(shell::CommandWindow& window);
void TestFormatCommand(shell::CommandWindow& window);
void SpeedCommand(shell::CommandWindow& window);

// QSO > Generate... and Written Tests > Generate...
void QsoGenerateCommand(shell::CommandWindow& window);
void TestGenerateCommand(shell::CommandWindow& window);

} // namespace taviq::dialogs
