// SPDX-License-Identifier: GPL-3.0-or-later
#include "script_files.h"

#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/file_save.h"
#include "common/string_table.h"

namespace fs = std::filesystem;

namespace taviq::script {

namespace {

constexpr int kDefaultScriptLines = 12;
constexpr std::size_t kDefaultLineRoom = 39;

// True only when the text has at least one lower-case ASCII letter and no capital: "phr" gives
// true, while "Phr", "PHR" and "123" give false.
bool hasLower(std::string_view text) {
    bool lower = false;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            return false;
        }
        lower = lower || (c >= 'a' && c <= 'z');
    }
    return lower;
}

// Returns the save's error text, empty on success. The setting is assigned only after a successful
// save, so a failed write leaves it naming the previous file.
[[nodiscard]] std::string writeDefaultFile(std::string& setting, const fs::path& path, int firstStringId,
                                           std::string_view what) {
    std::string error = common::SaveFileBytes(path, DefaultScriptText(firstStringId), what,
                                              common::LinkPolicy::WriteTarget, common::SpecialFiles::Refuse);
    if (error.empty()) {
        setting = path.string();
    }
    return error;
}

} // namespace

// Replaces the last extension of the chosen name and fits the new one to its case. With ".TOP" and
// the directory /home/u, "cq.phr" becomes /home/u/cq.top, while "CQ.PHR" and the mixed "Cq.Phr"
// both give ".TOP" as passed.
fs::path DeriveScriptPath(const fs::path& chosen, std::string_view extension, const fs::path& currentDirectory) {
    const fs::path full = (chosen.is_absolute() ? chosen : currentDirectory / chosen).lexically_normal();
    const std::string chosenExtension = full.extension().string();
    const std::string name = full.stem().string();
    // A name without an extension, or ending in a bare dot, has no extension letters to go by, so
    // the stem decides.
    const bool lowerCase = chosenExtension.size() > 1 ? hasLower(chosenExtension) : hasLower(name);
    return full.parent_path() / (name + (lowerCase ? common::ToLowerAscii(extension) : std::string(extension)));
}

// Joins strings with consecutive numbers from firstStringId on. One that cannot be loaded is
// replaced by kStringTableError, so the text keeps its twelve lines; CR LF stands between lines
// but not after the last.
std::string DefaultScriptText(int firstStringId) {
    std::string text;
    for (int i = 0; i < kDefaultScriptLines; ++i) {
        const auto line = common::LoadString(firstStringId + i, kDefaultLineRoom);
        text += line ? *line : std::string(kStringTableError);
        if (i + 1 < kDefaultScriptLines) {
            text += "\r\n";
        }
    }
    return text;
}

std::string WriteDefaultPhraseFile(settings::ProgramSettings& settings, const fs::path& chosen,
                                   const fs::path& currentDirectory) {
    return writeDefaultFile(settings.Phrases, DeriveScriptPath(chosen, ".PHR", currentDirectory), kDefaultPhraseStrings,
                            "phrase file");
}

std::string WriteDefaultTopicsFile(settings::ProgramSettings& settings, const fs::path& chosen,
                                   const fs::path& currentDirectory) {
    return writeDefaultFile(settings.Topics, DeriveScriptPath(chosen, ".TOP", currentDirectory), kDefaultTopicsStrings,
                            "topics file");
}

// The phrase file alone decides whether to ask: if it exists, both settings are taken over, even
// when there is no topics file. A refusal leaves the settings as they were.
FileChoiceOutcome SelectScriptFiles(settings::ProgramSettings& settings, const fs::path& chosen,
                                    const fs::path& currentDirectory, FileCreationQuestion& question) {
    FileChoiceOutcome outcome;
    const fs::path phrases = common::FindFileAnyCase(DeriveScriptPath(chosen, ".PHR", currentDirectory));
    const fs::path topics = common::FindFileAnyCase(DeriveScriptPath(chosen, ".TOP", currentDirectory));
    if (common::FileExists(phrases)) {
        settings.Phrases = phrases.string();
        settings.Topics = topics.string();
        outcome.SettingsChanged = true;
        return outcome;
    }
    if (!question.confirmCreate(kCreateScriptsQuestion, chosen.string())) {
        return outcome;
    }
    outcome.SettingsChanged = true;
    if (std::string error = WriteDefaultPhraseFile(settings, phrases, currentDirectory); !error.empty()) {
        outcome.Errors.push_back(std::move(error));
    }
    // An existing topics file is adopted, not overwritten with the default. This step runs even if
    // writing the phrase file failed, so Errors can receive two messages.
    if (common::FileExists(topics)) {
        settings.Topics = topics.string();
    } else if (std::string error = WriteDefaultTopicsFile(settings, topics, currentDirectory); !error.empty()) {
        outcome.Errors.push_back(std::move(error));
    }
    return outcome;
}

} // namespace taviq::script
