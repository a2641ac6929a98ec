// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_command.h"

#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_text.h"
#include "cli/terminal_ui.h"
#include "common/bounded_read.h"
#include "common/file_ops.h"
#include "lesson/lesson.h"
#include "lesson/lesson_file.h"
#include "qso/qso_run_scripts.h"
#include "script/script_check.h"
#include "script/topics_script.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace taviq::cli {

namespace {

// Runs the two script-check commands through one shared runner, told apart by a small record that
// holds a command's wording and its checker. The runner parses the options, reads the settings,
// takes the named file or else the one from the settings, and hands it to the checker. A first
// error is printed with its line and ends the run; a file without one goes on, when a lesson was
// asked for, to be read again for characters outside that lesson. Results go to standard output,
// failures through PrintError, and the exit status is one of these three values.
constexpr int kClean = 0;
constexpr int kErrorFound = 1;
constexpr int kCannotCheck = 2;

// The command line's side of a checker: its command and how its help names the file.
struct ScriptKind {
    std::string_view command;
    std::string_view what;
    std::string_view settingKey;
    // A reference, so the checker must outlive the record. Its setting member also says which
    // setting holds the default file.
    const script::ScriptChecker& checker;
};

// checkLesson tells the two kinds apart by address, so pass these objects by reference; a copy of
// kPhrases would be treated as a topics file.
const ScriptKind kTopics{"check-topics", "topics", "Topics", script::kTopicsChecker};
const ScriptKind kPhrases{"check-phrases", "phrase", "Phrases", script::kPhraseChecker};

std::string withoutTrailingBlanks(std::string text) {
    // For "AB  " the last non-blank is at 1, so the text is cut from 2. When there is none, npos +
    // 1 wraps to 0 and the whole text goes. Tabs are kept.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void printUsage(const ScriptKind& kind, const OptionParser& parser) {
    const std::string command(kind.command);
    std::printf("Usage: taviq %s [options] [FILE]\n"
                "Checks a %.*s file (default: the %.*s setting) and reports its first error as\n"
                "  FILE:LINE: error N: MESSAGE\n"
                "followed by the faulty line. With --lesson N, a file without error is also looked\n"
                "at for the characters it sends that lesson N has not taught, each listed as\n"
                "  FILE:LINE: outside lesson N: CHARACTERS\n\nOptions:\n%s"
                "\nExit status: 0 when the file has no error (nor, with --lesson, a character outside\n"
                "the lesson), 1 when it has one, 2 for a usage error or a file that cannot be opened.\n",
                command.c_str(), static_cast<int>(kind.what.size()), kind.what.data(),
                static_cast<int>(kind.settingKey.size()), kind.settingKey.data(), parser.helpText().c_str());
}

// The untyped pointer must be a TopicsScript or null. With 5 topics, an index of 0 to 4 means the
// name is a topic and anything higher means it is not. Null makes every name a topic.
bool isTopicOf(std::string_view name, const void* topics) {
    const auto* script = static_cast<const script::TopicsScript*>(topics);
    return !script || script->find(name) < script->size();
}

bool isAnyTopic(std::string_view, const void*) {
    return true;
}

// Lists each line's characters outside the lesson. Returns the exit status.
int checkLesson(const ScriptKind& kind, const std::filesystem::path& checked, int lesson,
                const settings::ProgramSettings& settings) {
    const std::string& order = settings.LessonOrder;
    // The order is checked before the number, since the number is judged against it, and LessonSet
    // is called once both have passed.
    if (std::string error = lesson::CheckLessonOrder(order); !error.empty()) {
        PrintError("the lesson order " + order + " cannot be taught: " + error);
        return kCannotCheck;
    }
    if (std::string error = lesson::CheckLessonNumber(order, lesson); !error.empty()) {
        PrintError("there is no lesson " + std::to_string(lesson) + ": " + error);
        return kCannotCheck;
    }
    // The checker's result is not used for the text: the file is opened a second time here, so
    // this read can fail even after a check that found no error.
    const common::BoundedRead read = common::ReadBoundedFile(checked, common::kTextFileLimit);
    if (!read.bytes) {
        PrintError("Could not open " + checked.string() + ": " + read.error);
        return kCannotCheck;
    }
    const common::CharSet allowed = lesson::LessonSet(order, lesson);
    std::vector<lesson::OutsideCharacter> outside;
    if (&kind == &kPhrases) {
        // Patterns are told from topics by the topics file; without it every reference is
        // taken for a topic, which check-topics --lesson then looks at.
        qso::ScriptFiles scripts;
        // The pointer is used within this block, while scripts still exists; moving scripts into a
        // narrower scope would end it too early.
        const script::TopicsScript* topics = scripts.topics(settings.Topics);
        if (!topics) {
            PrintError("note: the topics file " + settings.Topics +
                       " could not be opened; the patterns of the phrases are not looked at");
        }
        outside = lesson::OutsidePhraseCharacters(*read.bytes, allowed, isTopicOf, topics);
    } else {
        outside = lesson::OutsidePhraseCharacters(*read.bytes, allowed, isAnyTopic, nullptr);
    }
    const std::string name = lesson::LessonName(order, lesson);
    if (outside.empty()) {
        std::printf("No character outside %s\n", name.c_str());
        return kClean;
    }
    std::string report;
    for (std::size_t i = 0; i < outside.size();) {
        const int line = outside[i].Line;
        std::string characters;
        for (; i < outside.size() && outside[i].Line == line; ++i) {
            characters += std::string(characters.empty() ? "" : " ") + outside[i].Character;
        }
        report += checked.string() + ":" + std::to_string(line) + ": outside lesson " + std::to_string(lesson) + ": " +
                  characters + "\n";
    }
    const std::string shown = ForStream(stdout, report);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return kErrorFound;
}

int runCheck(const ScriptKind& kind, const std::vector<std::string>& arguments) {
    GenerationOptions options;
    std::optional<std::string> file;
    std::optional<int> lesson;
    bool help = false;

    // The handlers below write into these locals by reference, so the locals are declared first
    // and must live until parse returns. A handler answers with its error text, or an empty string
    // when it takes the value.
    OptionParser parser;
    parser.addCommonOptions(options.settingsFile, help);
    parser.addOption("--lesson", "N", "also list the characters that lesson N has not taught",
                     [&lesson](const std::string& value) {
                         unsigned long long number = 0;
                         // 0 is a number to ParseNumber, so it is turned away here. Whether the
                         // lesson order has that many lessons is known once the settings are read,
                         // and checkLesson tests it.
                         if (!ParseNumber(value, 1000, number) || number < 1) {
                             return std::string("the lesson is a whole number, 1 or more");
                         }
                         lesson = static_cast<int>(number);
                         return std::string();
                     });
    parser.setArguments("FILE", 1, [&file](const std::string& value) {
        if (value.empty()) {
            return std::string("the file to check needs a name");
        }
        file = value;
        return std::string();
    });

    if (const std::string error = parser.parse(arguments); !error.empty()) {
        PrintError(error + "\nTry 'taviq " + std::string(kind.command) + " --help'.");
        return kCannotCheck;
    }
    // Help is answered before the settings are read, so it still prints when the settings file
    // cannot be read.
    if (help) {
        printUsage(kind, parser);
        return kClean;
    }
    // The settings are read even when the file is named, so that a settings file that cannot
    // be read ends every command alike.
    settings::ProgramSettings settings;
    if (const std::string error = ReadSettings(options, settings); !error.empty()) {
        PrintError(error);
        return kCannotCheck;
    }
    if (!file) {
        // The checker holds a pointer to a member of ProgramSettings, so check-topics and
        // check-phrases each get their own default here without a test of the kind.
        file = settings.*kind.checker.setting;
    }

    const script::ScriptCheck check = kind.checker.check(*file);
    const script::ScriptCheckResult& result = check.Result;
    // -1 means the file could not be opened, 0 that no error was found, and any other value is the
    // number of the error reported below.
    if (result.ErrorCode == -1) {
        std::string message(kind.checker.openFailure);
        // The file name follows directly, so a failure text without a closing blank gets one, and
        // one that has it is not given a second.
        if (!message.ends_with(' ')) {
            message += ' ';
        }
        PrintError(message + *file + ": " + check.ReadError);
        return kCannotCheck;
    }
    if (result.ErrorCode == 0) {
        std::printf("%.*s\n", static_cast<int>(script::kNoErrorsDetected.size()), script::kNoErrorsDetected.data());
        return lesson ? checkLesson(kind, check.CheckedFile, *lesson, settings) : kClean;
    }
    // The name as found on disk, so that an editor opens the file that was checked.
    const std::string checked = check.CheckedFile.string();
    // The file name and the faulty line come from the user's files: on a terminal their
    // control characters are shown, not obeyed; to a pipe or a file they go byte for byte.
    const std::string report = checked + ":" + std::to_string(check.LineNumber) + ": error " +
                               std::to_string(result.ErrorCode) + ": " + withoutTrailingBlanks(result.ErrorText) +
                               "\n  " + withoutTrailingBlanks(result.ErrorLine) + "\n";
    const std::string shown = ForStream(stdout, report);
    // Written by length, so a NUL byte in the faulty line does not cut the report short as it
    // would with %s.
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return kErrorFound;
}

} // namespace

int RunCheckTopics(const std::vector<std::string>& arguments) {
    return runCheck(kTopics, arguments);
}

int RunCheckPhrases(const std::vector<std::string>& arguments) {
    return runCheck(kPhrases, arguments);
}

} // namespace taviq::cli
