#pragma once
// The two script checkers. Each reads its file from top to bottom and stops at the first
// line that breaks a rule, reporting the error number and that line; both are stricter
// than the loaders, which accept anything.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/dos_text.h"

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
    std::string ErrorText; // filled by the command: TopicErrorText / PhraseErrorText
};

struct ScriptCheck {
    // Lines read: the faulty line's number after an error, the file's line count otherwise.
    std::int32_t LineNumber = 0;
    ScriptCheckResult Result;
};

// The file is found whatever the case of its name, like every script file the program names.
ScriptCheck CheckTopicsFile(const std::filesystem::path& topicsFile);
ScriptCheck CheckPhraseFile(const std::filesystem::path& phraseFile);

// The same checks on a file already read, from its current position.
ScriptCheck CheckTopicsFile(common::DosText& topicsFile);
ScriptCheck CheckPhraseFile(common::DosText& phraseFile);

// The message for an error number, as the commands put it into ErrorText.
std::string TopicErrorText(int errorCode);
std::string PhraseErrorText(int errorCode);

} // namespace taviq::script
