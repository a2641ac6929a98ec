// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options shared by the generating subcommands (generate-qso, generate-tests, the
// checkers): each one falls back to the settings file, which the command line only reads.

#include "cli/option_parser.h"
#include "common/char_set.h"
#include "settings/settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace taviq::cli {

enum class MissingAction { Replace, Warn, Ignore, Ask };

struct GenerationOptions {
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::string> phrases;
    std::optional<std::string> topics;
    std::optional<int> phraseClass;
    std::optional<std::pair<int, int>> speed; // character speed, code speed
    bool noSpeed = false;
    std::optional<common::CharSet> required;
    std::optional<MissingAction> onMissing;
    std::optional<std::uint32_t> seed;
    bool help = false;
};

// Registers the common options (--settings, --help), then --phrases, --topics, --class, --speed, --no-speed, --require,
// --on-missing and --seed, each filling its field of options.
void AddGenerationOptions(OptionParser& parser, GenerationOptions& options);

// Registers --attempts N: how often one QSO is attempted before the run gives up, in place
// of QSOAttempts of the settings.
void AddAttemptsOption(OptionParser& parser, std::optional<int>& attempts);

// Reads the settings file (the default one without --settings) without writing it.
// Returns an error text when a file named by --settings cannot be read.
[[nodiscard]] std::string ReadSettings(const GenerationOptions& options, settings::ProgramSettings& settings);

// Puts the options given in place of the settings they override (the class excepted: it
// stands for QSOClass or TestClass, as the command says).
void ApplyGenerationOptions(const GenerationOptions& options, settings::ProgramSettings& settings);

// What a generating command prints for --help around the list of its options.
struct CommandHelp {
    const char* command; // as typed after taviq
    const char* usage;
    const char* exitStatus;
};

// Adds --help, parses the arguments and reads the settings with the options applied. Gives
// the exit status when the command ends here: 0 after printing the help, kUsageError after
// a usage error (printed with a pointer to --help) or a settings file that cannot be read.
std::optional<int> ParseGenerationCommand(OptionParser& parser, const CommandHelp& help,
                                          const std::vector<std::string>& arguments, const GenerationOptions& options,
                                          settings::ProgramSettings& settings);

// Reports the first of the phrase and topics files of the settings that cannot be read, with
// the reason; false when there is one.
bool ScriptsOpen(const settings::ProgramSettings& settings);

} // namespace taviq::cli
