// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "cli/check_command.h"
#include "cli/generate_lesson_command.h"
#include "cli/generate_qso_command.h"
#include "cli/generate_tests_command.h"
#include "cli/pdf_command.h"
#include "cli/score_command.h"
#include "cli/scores_command.h"
#include "cli/terminal_ui.h"
#include "gui_launcher.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::cli {

namespace {

// Turns the program's arguments into one of three things: the desktop program, a subcommand, or an
// answer printed here. A single table of subcommands drives the dispatch, the help text and the
// message shown when there is no display, so a new row appears in all three. The entry point tests
// for a desktop start first, then for the help and version options, then searches the table, and
// what is left is a usage error with status 2. A command's own return value is passed on as the
// exit status.
struct Subcommand {
    std::string_view name;
    std::string_view summary;
    // Null marks a command that lives in a loadable module; run() must test for it before calling.
    int (*run)(const std::vector<std::string>& arguments);
};

// Every subcommand; without one, taviq is the desktop program.
constexpr Subcommand kSubcommands[] = {
    {"generate-qso", "write a QSO file, as QSO > Generate with GO! does", RunGenerateQso},
    {"check-topics", "check a topics file (default: the Topics setting)", RunCheckTopics},
    {"check-phrases", "check a phrase file (default: the Phrases setting)", RunCheckPhrases},
    {"generate-tests", "write test sets, as Written Tests > Generate with GO! does", RunGenerateTests},
    {"audio", "write the Morse audio of a text (WAV, FLAC, Ogg Vorbis, Opus, MP3)", nullptr},
    {"pdf", "write text files into a PDF file, laid out as they print", RunPdf},
    {"generate-lesson", "write code groups, words or QSOs in the characters of a lesson", RunGenerateLesson},
    {"score", "score a student's copy against the code source it was copied from", RunScore},
    {"scores", "the last scorings of each student of the class, as a table or CSV", RunScores},
};

void printHelp() {
    std::printf("Usage: taviq [--settings FILE]      start the desktop program\n"
                "       taviq COMMAND [options]      work without a window\n"
                "       taviq --help | --version\n\nCommands:\n");
    for (const Subcommand& command : kSubcommands) {
        // The name is copied into a string because %-20s needs a terminated one; the summary is
        // printed by its length instead.
        std::printf("  %-20s %.*s\n", std::string(command.name).c_str(), static_cast<int>(command.summary.size()),
                    command.summary.data());
    }
    std::printf("\n'taviq COMMAND --help' lists the options of a command.\n");
}

// The desktop program takes no arguments but its settings file.
bool isDesktopStart(const std::vector<std::string>& arguments) {
    // "--settings=" is 11 characters long, so a size above 11 means that a file name follows. A
    // bare "--settings=" is no desktop start and ends in the usage error of run(), as does
    // "--settings" alone.
    return arguments.empty() || (arguments.size() == 2 && arguments[0] == "--settings") ||
           (arguments.size() == 1 && arguments[0].starts_with("--settings=") && arguments[0].size() > 11);
}

// Said instead of starting the desktop program where Qt could not open a window.
std::string noDisplayMessage() {
    std::string text = "the desktop program needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set); these "
                       "commands work without one:";
    for (const Subcommand& command : kSubcommands) {
        text += ' ';
        text += command.name;
    }
    return text + "\nTry 'taviq --help'.";
}

} // namespace

int run(int argc, char** argv) {
    // Leaves out the program name: "taviq score a.txt" gives "score" and "a.txt", and plain
    // "taviq" gives an empty list. argc must be at least 1.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (isDesktopStart(arguments)) {
        // Tested before the launch, so that the user gets a list of usable commands and status 2.
        if (!DisplayAvailable()) {
            PrintError(noDisplayMessage());
            return 2;
        }
        // Gets the untouched argc and argv, so --settings is still among them for the desktop
        // program to read.
        return LaunchDesktopProgram(argc, argv);
    }
    // An empty list counts as a desktop start and has returned above, so there is a first argument
    // here.
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h") {
        printHelp();
        return 0;
    }
    if (first == "--version") {
        std::printf("taviq (Taviq) 0.00\n"
                    "Copyright (C) 2026 the Taviq contributors\n"
                    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                    "This is free software: you are free to change and redistribute it.\n"
                    "There is NO WARRANTY, to the extent permitted by law.\n");
        return 0;
    }
    for (const Subcommand& command : kSubcommands) {
        if (first == command.name && !command.run) {
            // The audio writer is a module of its own, so that no other command loads the codecs.
            return RunModule("libtaviq_audio.so", "taviq_audio_main", "audio writer", argc - 2, argv + 2);
        }
        if (first == command.name) {
            // The command gets its arguments without its own name, so a "--help" after the name
            // reaches the command's parser and not the test above.
            return command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        }
    }
    // Reached by the forms isDesktopStart refused, such as "--settings" without a file or with a
    // third argument. They get a message of their own, as "unknown option" would mislead about an
    // option that exists.
    if (first.starts_with("--settings")) {
        // Commands take --settings among their own options, after the command's name.
        PrintError("the desktop program takes --settings FILE and nothing else; a command takes it after its "
                   "name, as in: taviq generate-qso --settings FILE\nTry 'taviq --help'.");
    } else {
        PrintError((first.starts_with("-") ? "unknown option '" : "unknown command '") + first +
                   "'\nTry 'taviq --help'.");
    }
    return 2;
}

} // namespace taviq::cli
