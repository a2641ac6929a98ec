// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation_options.h"

#include "cli/terminal_ui.h"
#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/input_file.h"
#include "qso/qso_run.h"

#include <cstdio>
#include <unistd.h>

namespace taviq::cli {

namespace {

// Turns the arguments of a generating command into program settings in three steps: handlers
// registered on an OptionParser fill a GenerationOptions, the settings file is read, and the
// options that were given are laid over it. ParseGenerationCommand runs the steps in that order
// and ends early on help or an error. An optional field left empty keeps the value of the file.
// The handlers hold references to the caller's GenerationOptions, so it must live for as long as
// the parser is used. ScriptsOpen checks the finished settings and so comes after them.
constexpr int kLowestSpeed = 5;
constexpr int kHighestSpeed = 40;

// Splits at the first comma: 18,10 gives character speed 18 and code speed 10, while 18,10,5 fails
// because ParseNumber refuses the comma left in "10,5". The result is stored only after every
// check has passed.
[[nodiscard]] std::string parseSpeed(const std::string& text, std::optional<std::pair<int, int>>& speed) {
    const std::size_t comma = text.find(',');
    unsigned long long character = 0;
    unsigned long long code = 0;
    // The test for a missing comma has to come first: npos + 1 wraps to 0, and the whole text
    // would then be read as the code speed. The limit 999 only bounds the parsing, so 45,10 gets
    // the message about the range and 1000,10 the one about the form.
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), 999, character) ||
        !ParseNumber(text.substr(comma + 1), 999, code)) {
        return "give the character speed and the code speed in words per minute, as in 18,10";
    }
    if (character < kLowestSpeed || character > kHighestSpeed || code < kLowestSpeed || code > kHighestSpeed) {
        return "speeds go from 5 to 40 words per minute";
    }
    // Equal speeds pass, as in 18,18; 10,18 is refused.
    if (code > character) {
        return "the code speed cannot be above the character speed";
    }
    speed = std::pair(static_cast<int>(character), static_cast<int>(code));
    return {};
}

} // namespace

// Handlers only record what was asked for; no setting changes until ApplyGenerationOptions. When
// an option is repeated, the later value replaces the earlier one.
void AddGenerationOptions(OptionParser& parser, GenerationOptions& options) {
    parser.addCommonOptions(options.settingsFile, options.help);
    parser.addOption("--phrases", "FILE", "phrase file (default: Phrases of the settings)",
                     [&options](const std::string& value) {
                         options.phrases = value;
                         return std::string();
                     });
    parser.addOption("--topics", "FILE", "topics file (default: Topics of the settings)",
                     [&options](const std::string& value) {
                         options.topics = value;
                         return std::string();
                     });
    parser.addOption("--class", "C", "type of QSO, 1 to 9", [&options](const std::string& value) {
        unsigned long long number = 0;
        // ParseNumber has an upper limit only, so 0 needs a test of its own.
        if (!ParseNumber(value, 9, number) || number < 1) {
            return std::string("the type of QSO goes from 1 to 9");
        }
        options.phraseClass = static_cast<int>(number);
        return std::string();
    });
    parser.addOption("--speed", "CHAR,CODE", "embed speed codes with these speeds (as in 18,10)",
                     [&options](const std::string& value) {
                         // --speed and --no-speed undo each other, so the last one on the command
                         // line counts.
                         options.noSpeed = false;
                         return parseSpeed(value, options.speed);
                     });
    parser.addFlag("--no-speed", "embed no speed codes", [&options] {
        options.noSpeed = true;
        // Speeds left here would still overwrite the two speeds of the settings, although no codes
        // are embedded.
        options.speed.reset();
    });
    parser.addOption("--require", "CHARS", "characters every QSO must hold (\"\" for none)",
                     [&options](const std::string& value) {
                         // QSO text is in capitals: a required small letter means its capital.
                         std::string upper = value;
                         common::ToUpperAscii(upper);
                         // An empty value still fills the optional, so --require "" replaces the
                         // set of the settings file, whereas leaving the option out keeps it.
                         options.required = common::CharSet::of(upper);
                         return std::string();
                     });
    parser.addOption("--on-missing", "ACTION", "replace, warn, ignore or ask (on the terminal)",
                     [&options](const std::string& value) {
                         if (value == "replace") {
                             options.onMissing = MissingAction::Replace;
                         } else if (value == "warn") {
                             options.onMissing = MissingAction::Warn;
                         } else if (value == "ignore") {
                             options.onMissing = MissingAction::Ignore;
                         } else if (value == "ask") {
                             options.onMissing = MissingAction::Ask;
                         } else {
                             return "'" + value + "' is none of replace, warn, ignore, ask";
                         }
                         return std::string();
                     });
    parser.addOption("--seed", "N", "fixed seed 0 to 4294967295 instead of the clock",
                     [&options](const std::string& value) {
                         unsigned long long number = 0;
                         // The limit is the largest 32-bit value, so the cast below loses nothing.
                         if (!ParseNumber(value, 4294967295ull, number)) {
                             return std::string("the seed is a whole number from 0 to 4294967295");
                         }
                         options.seed = static_cast<std::uint32_t>(number);
                         return std::string();
                     });
}

void AddAttemptsOption(OptionParser& parser, std::optional<int>& attempts) {
    parser.addOption("--attempts", "N",
                     "attempts at one QSO that lacks a required character before the run gives up, 1 to 1000 "
                     "(default: QSOAttempts, 11)",
                     [&attempts](const std::string& value) {
                         unsigned long long number = 0;
                         if (!ParseNumber(value, 1000, number) || number < 1) {
                             return std::string("the attempts go from 1 to 1000");
                         }
                         attempts = static_cast<int>(number);
                         return std::string();
                     });
}

// The settings are replaced as a whole before the error is looked at, so the caller must not go on
// with them when a text comes back.
std::string ReadSettings(const GenerationOptions& options, settings::ProgramSettings& settings) {
    const std::filesystem::path file = options.settingsFile.value_or(settings::DefaultSettingsPath());
    std::string error;
    settings = settings::ReadSettings(file, nullptr, &error);
    // The default file need not exist; one that is there, or was named, must be readable.
    std::error_code ec;
    // symlink_status does not follow a link, so a default file that is a link to nowhere counts as
    // being there and its error is reported.
    if (!error.empty() &&
        (options.settingsFile || std::filesystem::exists(std::filesystem::symlink_status(file, ec)))) {
        return "Could not read the settings file " + file.string() + ": " + error;
    }
    return {};
}

// The seed stays in options just as the class does; a command that wants either must take it from
// there.
void ApplyGenerationOptions(const GenerationOptions& options, settings::ProgramSettings& settings) {
    if (options.phrases) {
        settings.Phrases = *options.phrases;
    }
    if (options.topics) {
        settings.Topics = *options.topics;
    }
    if (options.speed) {
        settings.EmbedSpeedCodes = 1;
        // parseSpeed lets through 5 to 40 only, so both values fit into 16 bits.
        settings.CharacterSpeed.setPosition(static_cast<std::int16_t>(options.speed->first));
        settings.CodeSpeed.setPosition(static_cast<std::int16_t>(options.speed->second));
    }
    if (options.noSpeed) {
        settings.EmbedSpeedCodes = 0;
    }
    if (options.required) {
        settings.CheckCharacters = *options.required;
    }
    if (options.onMissing) {
        const MissingAction action = *options.onMissing;
        // All four flags are written together so that exactly one stays set: with warn,
        // MissingInsertWarning becomes true and whichever other flag the file had set is cleared.
        settings.MissingReplaceQso = action == MissingAction::Replace;
        settings.MissingInsertWarning = action == MissingAction::Warn;
        settings.MissingNoAction = action == MissingAction::Ignore;
        settings.MissingShowMessage = action == MissingAction::Ask;
    }
}

// The options must be the very object the parser's handlers were registered with: it is const
// here, yet parse fills it through them. An empty result tells the caller to go on.
std::optional<int> ParseGenerationCommand(OptionParser& parser, const CommandHelp& help,
                                          const std::vector<std::string>& arguments, const GenerationOptions& options,
                                          settings::ProgramSettings& settings) {
    if (const std::string error = parser.parse(arguments); !error.empty()) {
        PrintError(error + "\nTry 'taviq " + help.command + " --help'.");
        return kUsageError;
    }
    // Help comes before the settings are read, so it is shown even when the settings file is
    // unreadable. A faulty argument wins over it, since parse has already failed by then.
    if (options.help) {
        std::printf("%s%s%s", help.usage, parser.helpText().c_str(), help.exitStatus);
        return 0;
    }
    if (const std::string error = ReadSettings(options, settings); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    // This must follow ReadSettings, which assigns the whole structure and would wipe out the
    // options.
    ApplyGenerationOptions(options, settings);
    return std::nullopt;
}

namespace {

// Why the script, found whatever the case of its name, cannot be read by the run; empty when
// it can. The run reads it again, so a file that changes meanwhile is still found then.
std::string scriptRefusal(const std::string& name) {
    const std::filesystem::path found = common::FindFileAnyCase(name);
    const int fd = common::OpenForReading(found);
    // A failed open is not handled apart: the negative descriptor goes to InputRefusal as it is,
    // and only a valid one is closed afterwards.
    std::string refusal = common::InputRefusal(fd, found, common::kTextFileLimit, common::InputContent::Any);
    if (fd >= 0) {
        ::close(fd);
    }
    return refusal;
}

} // namespace

bool ScriptsOpen(const settings::ProgramSettings& settings) {
    // The desktop program reports a missing script once per QSO or test and goes on; a
    // command stops before it writes anything, so that a mistyped name costs no file.
    auto opens = [](const std::string& name, const std::string& message) {
        const std::string refusal = scriptRefusal(name);
        if (refusal.empty()) {
            return true;
        }
        PrintError(qso::ScriptFailureText(message, refusal));
        return false;
    };
    // The && stops at the phrase file, so with both names wrong only that one is reported.
    return opens(settings.Phrases, qso::kCouldNotOpenPhrases) && opens(settings.Topics, qso::kCouldNotOpenTopics);
}

} // namespace taviq::cli
