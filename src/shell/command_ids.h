#pragma once
// The command ids of the main window's menu bar. They are the ids the menu items carry and
// the keys of the command table; the help contexts and the menu hints (id + 128) hang on them.

namespace taviq::shell {

enum CommandId : int {
    CmTemplates = 1,
    CmQsoFilename = 2,
    CmScripts = 3,
    CmRunPath = 98,
    CmGenerateQso = 101,
    CmViewQso = 102,
    CmEditTopics = 103,
    CmEditPhrases = 104,
    CmCheckTopics = 105,
    CmCheckPhrases = 106,
    CmViewTestSheet = 107,
    CmViewAnswerSheet = 108,
    CmViewCode = 109,
    CmGenerateTests = 110,
    CmPrintDelete = 111,
    CmTestFormat = 112,
    CmSpeed = 113,
    CmListenQso = 114,
    CmListenCode = 115,
    CmCheckCopy = 120,
    CmEditTestTemplate = 201,
    CmEditAnswerTemplate = 202,
    CmMissingAction = 321,
    CmCheckFor = 322,
    CmHelpIndex = 901,
    CmHelpKeyboard = 902,
    CmHelpProcedures = 904,
    CmHelpUsingHelp = 905,
    CmAbout = 999,
    CmRunItem1 = 2001,
    CmRunItem2 = 2002,
    CmExit = 24340,
};

// Menu hints are the strings at command id + 128.
inline constexpr int kMenuHintOffset = 128;

} // namespace taviq::shell
