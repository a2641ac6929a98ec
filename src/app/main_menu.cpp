#include "main_menu.h"

#include "shell/command_ids.h"

#include <array>

namespace taviq::shell {

namespace {

constexpr std::array kMainMenu{
    MenuEntry{0, "&File", 0},
    MenuEntry{1, "&Templates...", CmTemplates},
    MenuEntry{1, "&QSO filename...", CmQsoFilename},
    MenuEntry{1, "&Scripts...", CmScripts},
    MenuEntry{1, nullptr, 0},
    MenuEntry{1, "E&xit", CmExit},
    MenuEntry{0, "&QSO", 0},
    MenuEntry{1, "&Generate...", CmGenerateQso},
    MenuEntry{1, "&View/Edit code...", CmViewQso},
    MenuEntry{0, "&Written Tests", 0},
    MenuEntry{1, "&Generate...", CmGenerateTests},
    MenuEntry{1, "&Format...", CmTestFormat},
    MenuEntry{1, "View/&Edit", 0},
    MenuEntry{2, "&Code...", CmViewCode},
    MenuEntry{2, "&Test sheet...", CmViewTestSheet},
    MenuEntry{2, "&Answer sheet...", CmViewAnswerSheet},
    MenuEntry{1, "S&peed...", CmSpeed},
    MenuEntry{1, "Print/&Delete...", CmPrintDelete},
    MenuEntry{0, "&Scripts", 0},
    MenuEntry{1, "Edit &Topics...", CmEditTopics},
    MenuEntry{1, "Check To&pics", CmCheckTopics},
    MenuEntry{1, "&Edit Phrases...", CmEditPhrases},
    MenuEntry{1, "&Check Phrases", CmCheckPhrases},
    MenuEntry{0, "&Character Checking", 0},
    MenuEntry{1, "&Action...", CmMissingAction},
    MenuEntry{1, "&Check for...", CmCheckFor},
    MenuEntry{0, "&Template", 0},
    MenuEntry{1, "Edit &test sheet template...", CmEditTestTemplate},
    MenuEntry{1, "Edit &answer sheet template...", CmEditAnswerTemplate},
    // The Run items (2001, 2002) are inserted above "&Path..." at run time.
    MenuEntry{0, "&Run", 0},
    MenuEntry{1, "&Path...", CmRunPath},
    MenuEntry{0, "&Help", 0},
    MenuEntry{1, "&Index\tF1", CmHelpIndex},
    MenuEntry{1, "&Keyboard", CmHelpKeyboard},
    MenuEntry{1, "&Procedures", CmHelpProcedures},
    MenuEntry{1, "&Using help", CmHelpUsingHelp},
    MenuEntry{1, nullptr, 0},
    MenuEntry{1, "&About...", CmAbout},
};

} // namespace

std::span<const MenuEntry> MainMenuEntries() {
    return kMainMenu;
}

} // namespace taviq::shell
