// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_menu.h"

#include "shell/gui_ids.h"

#include <array>

namespace taviq::app {

namespace {

// Lays out the menu bar as a flat list in display order, which MainWindow::buildMenuBar reads once
// from top to bottom. An entry belongs to the nearest popup above it that is one level shallower,
// so a popup has to stand before its entries. "View/&Edit" has depth 1 and id 0, so the three
// depth 2 entries after it land in its sub-popup, and "S&peed..." at depth 1 returns to "&Written
// Tests". The reader keeps popups for depths 0 to 2 only. Each command id occurs once, because the
// window finds an action by its id.
constexpr std::array kMainMenu{
    MenuEntry{0, "&File", 0},
    MenuEntry{1, "&Templates...", shell::CmTemplates},
    MenuEntry{1, "&QSO filename...", shell::CmQsoFilename},
    MenuEntry{1, "&Scripts...", shell::CmScripts},
    MenuEntry{1, nullptr, 0},
    MenuEntry{1, "E&xit", shell::CmExit},
    MenuEntry{0, "&QSO", 0},
    MenuEntry{1, "&Generate...", shell::CmGenerateQso},
    MenuEntry{1, "L&esson...", shell::CmGenerateLesson},
    MenuEntry{1, "&View/Edit code...", shell::CmViewQso},
    MenuEntry{1, "&Listen...", shell::CmListenQso},
    MenuEntry{0, "&Written Tests", 0},
    MenuEntry{1, "&Generate...", shell::CmGenerateTests},
    MenuEntry{1, "&Format...", shell::CmTestFormat},
    MenuEntry{1, "View/&Edit", 0},
    MenuEntry{2, "&Code...", shell::CmViewCode},
    MenuEntry{2, "&Test sheet...", shell::CmViewTestSheet},
    MenuEntry{2, "&Answer sheet...", shell::CmViewAnswerSheet},
    MenuEntry{1, "S&peed...", shell::CmSpeed},
    MenuEntry{1, "Print/&Delete...", shell::CmPrintDelete},
    MenuEntry{1, "Check &copy...", shell::CmCheckCopy},
    MenuEntry{1, "Class sc&ores...", shell::CmClassScores},
    MenuEntry{1, "&Listen...", shell::CmListenCode},
    MenuEntry{0, "&Scripts", 0},
    MenuEntry{1, "Edit &Topics...", shell::CmEditTopics},
    MenuEntry{1, "Check To&pics", shell::CmCheckTopics},
    MenuEntry{1, "&Edit Phrases...", shell::CmEditPhrases},
    MenuEntry{1, "&Check Phrases", shell::CmCheckPhrases},
    MenuEntry{0, "&Character Checking", 0},
    MenuEntry{1, "&Action...", shell::CmMissingAction},
    MenuEntry{1, "&Check for...", shell::CmCheckFor},
    MenuEntry{0, "&Template", 0},
    MenuEntry{1, "Edit &test sheet template...", shell::CmEditTestTemplate},
    MenuEntry{1, "Edit &answer sheet template...", shell::CmEditAnswerTemplate},
    // The Run items (2001, 2002) are inserted above "&Path..." at run time.
    MenuEntry{0, "&Run", 0},
    MenuEntry{1, "&Path...", shell::CmRunPath},
    MenuEntry{0, "&Help", 0},
    MenuEntry{1, "&Index\tF1", shell::CmHelpIndex},
    MenuEntry{1, "&Keyboard", shell::CmHelpKeyboard},
    MenuEntry{1, "&Procedures", shell::CmHelpProcedures},
    MenuEntry{1, "&Using help", shell::CmHelpUsingHelp},
    MenuEntry{1, nullptr, 0},
    MenuEntry{1, "&About...", shell::CmAbout},
};

} // namespace

// The span points into the constant table, which lives as long as the program, so a caller may
// keep it and the text pointers in it without copying.
std::span<const MenuEntry> MainMenuEntries() {
    return kMainMenu;
}

} // namespace taviq::app
