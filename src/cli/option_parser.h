// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long options of a subcommand: "--name VALUE", "--name=VALUE", flags, and plain arguments.
// Each option checks its own value, so a bad value is reported with the option's name.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace taviq::cli {

// Exit status of a usage error, a settings file or an input file that cannot be read.
inline constexpr int kUsageError = 2;

class OptionParser {
public:
    // Takes the option's value; returns an error text, empty when the value is fine.
    using ValueHandler = std::function<std::string(const std::string& value)>;

    void addOption(std::string name, std::string valueName, std::string help, ValueHandler handler);
    void addFlag(std::string name, std::string help, std::function<void()> handler);
    // The options every command takes, one definition for all: --settings FILE (the settings
    // file instead of the default one; one that cannot be read ends the command with
    // kUsageError) and --help.
    void addCommonOptions(std::optional<std::filesystem::path>& settingsFile, bool& help);
    // Arguments that are not options; without this, any such argument is an error.
    void setArguments(std::string valueName, std::size_t maxCount, ValueHandler handler);

    // Parses every argument and returns the first error, empty when all were understood.
    [[nodiscard]] std::string parse(const std::vector<std::string>& arguments) const;

    // One line for each option, for --help.
    std::string helpText() const;

private:
    struct Option {
        std::string name;
        std::string valueName; // empty for a flag
        std::string help;
        ValueHandler onValue;
        std::function<void()> onFlag;
    };

    const Option* find(const std::string& name) const;

    std::vector<Option> m_options;
    std::string m_argumentName;
    std::size_t m_maxArguments = 0;
    ValueHandler m_onArgument;
};

// Whole decimal numbers without sign, blank or other characters, up to max.
bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& number);

} // namespace taviq::cli
