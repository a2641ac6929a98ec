#pragma once
// The options shared by the generating subcommands (generate-qso, generate-tests, the
// checkers): each one falls back to the settings file, which the command line only reads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "cli/option_parser.h"
#include "common/char_set.h"
#include "shell/settings.h"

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
};

// Registers --settings, --phrases, --topics, --class, --speed, --no-speed, --require,
// --on-missing and --seed, each filling its field of options.
void addGenerationOptions(OptionParser& parser, GenerationOptions& options);

// Reads the settings file (the default one without --settings) without writing it.
// Returns an error text when a file named by --settings cannot be read.
std::string readSettings(const GenerationOptions& options, shell::ProgramSettings& settings);

// Puts the options given in place of the settings they override (the class excepted: it
// stands for QSOClass or TestClass, as the command says).
void applyGenerationOptions(const GenerationOptions& options, shell::ProgramSettings& settings);

} // namespace taviq::cli
