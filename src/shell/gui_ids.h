// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ids of the program's windows, in one place: the ids that end a dialog or a message box,
// and the command ids of the main window's menu bar.

namespace taviq::shell {

// What a dialog or a message box ends with. A dialog's button carries the id it ends the
// dialog with and is named "button_<id>" after it.
enum DialogId : int {
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7,
    IdEditor = 60,  // the error dialog's Editor: open the script at the faulty line
    IdQsoGo = 101,  // GO! of QSO > Generate
    IdTestGo = 103, // GO! of Written Tests > Generate
    IdHelp = 998,
};

// The command ids of the main window's menu bar. They are the ids the menu items carry and
// the keys of the command table; the help contexts and the menu hints (id + 128) hang on them.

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
    CmListenText = 116,   // an editor's Listen, a window command on its text
    CmCopyListened = 117, // a Listen window's Copy, a window command on its file
    CmCheckCopy = 120,
    CmGenerateLesson = 121,
    CmClassScores = 122,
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
