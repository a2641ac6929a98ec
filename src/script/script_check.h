// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two script checkers. Each reads its file from top to bottom and stops at the first
// line that breaks a rule, reporting the error number and that line; both are stricter
// than the loaders, which accept anything.

#include "common/dos_text.h"
#include "common/dos_text_stream.h"
#include "settings/settings.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::script {

inline constexpr std::size_t kErrorFieldLength = 51; // ErrorLine and ErrorText, without the zero
inline constexpr std::size_t kErrorLineCopy = 39;    // how much of a faulty line ErrorLine shows
inline constexpr std::size_t kErrorMessageRoom = 49; // room for a message loaded from the table

inline constexpr std::string_view kNoErrorsDetected = "No errors detected";
inline constexpr std::string_view kTopicsOpenFailure = "Could not open script file ";
inline constexpr std::string_view kPhraseOpenFailure = "Could not open file script file";

// ErrorLine's text before any line is read: "Error line" padded with blanks.
std::string InitialErrorLine();

// The record the error dialog shows.
struct ScriptCheckResult {
    std::int16_t ErrorCode = 0; // 0: no error; -1: the file could not be opened; else the error number
    std::string ErrorLine = InitialErrorLine();
    std::string ErrorText; // the error's message; a check of a path fills it
};

struct ScriptCheck {
    // Lines read: the faulty line's number after an error, the file's line count otherwise.
    std::int32_t LineNumber = 0;
    ScriptCheckResult Result;
    // The file a check of a path read: the name as found on disk, whatever the case asked for.
    std::filesystem::path CheckedFile;
    // Why the file could not be read (ErrorCode -1): "No such file or directory", ...
    std::string ReadError;
};

// The file is found whatever the case of its name, like every script file the program names.
// After an error, Result.ErrorText holds its message.
ScriptCheck CheckTopicsFile(const std::filesystem::path& topicsFile);
ScriptCheck CheckPhraseFile(const std::filesystem::path& phraseFile);

// The two checkers as the front ends offer them: the check, the setting that names the file
// it checks unless another is given, and the message when that file cannot be opened.
struct ScriptChecker {
    ScriptCheck (*check)(const std::filesystem::path&);
    std::string settings::ProgramSettings::*setting;
    std::string_view openFailure;
};
extern const ScriptChecker kTopicsChecker;
extern const ScriptChecker kPhraseChecker;

// The same checks on a file already read, from its current position.
ScriptCheck CheckTopicsFile(common::DosText& topicsFile);
ScriptCheck CheckPhraseFile(common::DosText& phraseFile);

// The same on a file read in parts, as the checks of a path read it; the caller looks at the
// stream's error afterwards.
ScriptCheck CheckTopicsFile(common::DosTextStream& topicsFile);
ScriptCheck CheckPhraseFile(common::DosTextStream& phraseFile);

// The message for an error number, as the commands put it into ErrorText.
std::string TopicErrorText(int errorCode);
std::string PhraseErrorText(int errorCode);

} // namespace taviq::script
