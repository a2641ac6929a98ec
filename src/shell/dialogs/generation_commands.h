#pragma once
// The main window's commands for generating and for what generating uses: the script,
// template and QSO files (File menu), the required characters and the missing-character
// action (Character Checking), QSO generation (QSO > Generate) and test generation with
// its format and speeds (Written Tests). Each settings command marks the settings as
// changed when its dialog is confirmed, even when no value differs.

namespace taviq::shell {

class MainWindow;

void WireGenerationCommands(MainWindow& window);

// File > Templates..., QSO filename..., Scripts...
void SelectTemplatesCommand(MainWindow& window);
void SelectQsoFileCommand(MainWindow& window);
void SelectScriptsCommand(MainWindow& window);

// Character Checking > Check for..., Action...; Written Tests > Format..., Speed...
void CheckForCommand(MainWindow& window);
void MissingActionCommand(MainWindow& window);
void TestFormatCommand(MainWindow& window);
void SpeedCommand(MainWindow& window);

// QSO > Generate... and Written Tests > Generate...
void QsoGenerateCommand(MainWindow& window);
void TestGenerateCommand(MainWindow& window);

} // namespace taviq::shell
