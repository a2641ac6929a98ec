#pragma once
// The main window's commands for generating and for what generating uses: the script,
// template and QSO files (File menu), the required characters and the missing-character
// action (Character Checking), QSO generation (QSO > Generate) and test generation with
// its format and speeds (Written Tests). Each settings command marks the settings as
// changed when its dialog is confirmed, even when no value differs.

namespace taviq::shell {

class CommandWindow;

void WireGenerationCommands(CommandWindow& window);

// File > Templates..., QSO filename..., Scripts...
void SelectTemplatesCommand(CommandWindow& window);
void SelectQsoFileCommand(CommandWindow& window);
void SelectScriptsCommand(CommandWindow& window);

// Character Checking > Check for..., Action...; Written Tests > Format..., Speed...
void CheckForCommand(CommandWindow& window);
void MissingActionCommand(CommandWindow& window);
void TestFormatCommand(CommandWindow& window);
void SpeedCommand(CommandWindow& window);

// QSO > Generate... and Written Tests > Generate...
void QsoGenerateCommand(CommandWindow& window);
void TestGenerateCommand(CommandWindow& window);

} // namespace taviq::shell
