// SPDX-License-Identifier: GPL-3.0-or-later
#include "option_parser.h"

#include <algorithm>

namespace taviq::cli {

// Keeps the declared options in a list, then walks the arguments once from left to right and calls
// the matching handler as each is met. An empty value name marks a flag and decides which of the
// two handlers parse calls, so an option with a value needs a value name. An error ends the walk,
// but what earlier handlers stored stays stored.
void OptionParser::addOption(std::string name, std::string valueName, std::string help, ValueHandler handler) {
    m_options.push_back({std::move(name), std::move(valueName), std::move(help), std::move(handler), {}});
}

void OptionParser::addCommonOptions(std::optional<std::filesystem::path>& settingsFile, bool& help) {
    addOption("--settings", "FILE",
              "settings file instead of $XDG_CONFIG_HOME/taviq/TAVIQ.INI (one that cannot be read: exit 2)",
              [&settingsFile](const std::string& value) {
                  if (value.empty()) {
                      return std::string("the settings file needs a name");
                  }
                  settingsFile = value;
                  return std::string();
              });
    addFlag("--help", "show this help", [&help] { help = true; });
}

void OptionParser::addFlag(std::string name, std::string help, std::function<void()> handler) {
    m_options.push_back({std::move(name), {}, std::move(help), {}, std::move(handler)});
}

void OptionParser::setArguments(std::string valueName, std::size_t maxCount, ValueHandler handler) {
    m_argumentName = std::move(valueName);
    m_maxArguments = maxCount;
    m_onArgument = std::move(handler);
}

// Names must match in full; there are no abbreviations. The pointer leads into m_options, so
// adding an option may invalidate it.
const OptionParser::Option* OptionParser::find(const std::string& name) const {
    for (const Option& option : m_options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::string OptionParser::parse(const std::vector<std::string>& arguments) const {
    std::size_t plainArguments = 0;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone - is too short for an option and counts as a plain argument, as does everything
        // after --.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            // The limit is 0 until setArguments is called, so this returns before the empty
            // m_onArgument could be called, which would throw.
            if (++plainArguments > m_maxArguments) {
                return "unexpected argument '" + argument + "'";
            }
            if (std::string error = m_onArgument(argument); !error.empty()) {
                return error;
            }
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first = splits, so --label=A=B has the value A=B; without one, substr takes the
        // whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const Option* option = find(name);
        if (!option) {
            return "unknown option '" + name + "'";
        }
        if (option->valueName.empty()) {
            if (equals != std::string::npos) {
                return name + " takes no value";
            }
            option->onFlag();
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like: --student --help stores --help as
            // the name.
            value = arguments[++i];
        } else {
            return name + " needs a value: " + name + " " + option->valueName;
        }
        if (std::string error = option->onValue(value); !error.empty()) {
            return name + ": " + error;
        }
    }
    return {};
}

std::string OptionParser::helpText() const {
    std::string text;
    for (const Option& option : m_options) {
        std::string left = "  " + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        // Help texts start at column 26, or two blanks after a longer entry; "  --settings FILE"
        // has 17 characters and gets 9 blanks.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + option.help + "\n";
    }
    return text;
}

bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& number) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<unsigned long long>(c - '0');
        // Checking after every digit keeps number from growing far beyond max: 1000 against 999
        // fails at its last digit. On failure number may hold a partial value.
        if (number > max) {
            return false;
        }
    }
    return true;
}

} // namespace taviq::cli
