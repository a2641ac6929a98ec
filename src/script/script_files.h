// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program finds its scripts: the phrase file and the topics file of one name in
// one directory, the default pair written from the string table for a new user, and what
// the Scripts command does once the user has chosen a file.

#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::script {

inline constexpr std::string_view kCreateScriptsQuestion = "Script files do not exist, create them ?";
inline constexpr std::string_view kStringTableError = "Error, check TAVIQ string table!";
inline constexpr int kDefaultPhraseStrings = 27000;
inline constexpr int kDefaultTopicsStrings = 28000;

// The question a command asks before it creates missing files (OK and Cancel).
class FileCreationQuestion {
public:
    virtual ~FileCreationQuestion() = default;
    // True when the user answered OK. The caption is the path of the file chosen.
    virtual bool confirmCreate(std::string_view text, const std::string& caption) = 0;
};

// What a file command did: whether the settings changed, and the files that could not
// be created (one readable text each), which the command shows to the user.
struct FileChoiceOutcome {
    bool SettingsChanged = false;
    std::vector<std::string> Errors;
};

// The chosen path made full against the current directory, with its extension replaced by
// `extension` (".PHR", ".TOP", ".TPL", ".TPA"). The directory and the name keep their case;
// the extension is written in lower case when the user wrote the chosen one (or, without
// one, the name) in lower case, so that my.phr goes with my.top and TAVIQ.PHR with TAVIQ.TOP.
std::filesystem::path DeriveScriptPath(const std::filesystem::path& chosen, std::string_view extension,
                                       const std::filesystem::path& currentDirectory);

// The bytes of a default script file: the twelve strings from `firstStringId` on, CR LF
// after each but the last.
std::string DefaultScriptText(int firstStringId);

// Write the default phrase or topics file at the derived path and point the setting at it.
// A file that cannot be written leaves the setting as it was; returns an error text, empty
// on success.
[[nodiscard]] std::string WriteDefaultPhraseFile(settings::ProgramSettings& settings,
                                                 const std::filesystem::path& chosen,
                                                 const std::filesystem::path& currentDirectory);
[[nodiscard]] std::string WriteDefaultTopicsFile(settings::ProgramSettings& settings,
                                                 const std::filesystem::path& chosen,
                                                 const std::filesystem::path& currentDirectory);

// The Scripts command after its file dialog: an existing phrase file becomes the script pair
// with the topics file of its name; a missing one is created with its topics file (an
// existing topics file is kept) once the user agrees. Declining changes nothing. The file
// tested and created is the phrase file the settings will name, so an existing script is
// never overwritten by the defaults.
FileChoiceOutcome SelectScriptFiles(settings::ProgramSettings& settings, const std::filesystem::path& chosen,
                                    const std::filesystem::path& currentDirectory, FileCreationQuestion& question);

} // namespace taviq::script
