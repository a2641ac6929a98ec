// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores_command.h"

#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_text.h"
#include "cli/terminal_ui.h"
#include "common/file_ops.h"
#include "copy_check/copy_check.h"
#include "copy_check/score_history.h"
#include "copy_check/score_record.h"
#include "course/class_overview.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace taviq::cli {

namespace {

// Turns the history of scorings into a listing on standard output, for one student or the whole
// class. RunScores registers option callbacks that write into its local variables, so these hold
// the user's choices only once parse has run. Help, the settings, the choice of student and the
// reading of the history follow in that order, and a failure in any of them returns kUsageError
// before anything reaches standard output. The records are then grouped by ClassOverview and
// rendered as a table, CSV or sheet.
void printUsage(const OptionParser& parser) {
    std::printf("Usage: taviq scores --class [options]\n"
                "       taviq scores --student NAME [options]\n"
                "Shows the last scorings of each student of the history (taviq score --student and\n"
                "the score window add them): date, source, speeds, accuracy, solid copy, and\n"
                "whether the pass rule was met. --format sheet gives the score sheet, a line per\n"
                "student, that 'taviq pdf' puts on one page for the teacher to print.\n\nOptions:\n%s"
                "\nExit status: 0 when shown, 2 for a usage error or a history that cannot be read.\n",
                parser.helpText().c_str());
}

} // namespace

int RunScores(const std::vector<std::string>& arguments) {
    bool wholeClass = false;
    std::optional<std::string> student;
    enum class Format { Table, Csv, Sheet } format = Format::Table;
    std::size_t last = 3;
    course::PassRule rule;
    std::filesystem::path historyFile = copy_check::DefaultHistoryPath();
    GenerationOptions options;
    bool help = false;

    OptionParser parser;
    parser.addFlag("--class", "every student of the history", [&wholeClass] { wholeClass = true; });
    // The callbacks return an empty string for a value they take and an error text for one they
    // refuse. The optional records that the option was given, so an empty NAME still counts as a
    // choice.
    parser.addOption("--student", "NAME", "this student alone", [&student](const std::string& value) {
        student = value;
        return std::string();
    });
    parser.addOption("--last", "N", "scorings shown per student (default 3)", [&last](const std::string& value) {
        unsigned long long number = 0;
        // Zero needs its own test, as ParseNumber is handed only the upper bound. The default of 3
        // is overwritten only after both tests pass.
        if (!ParseNumber(value, 1000, number) || number < 1) {
            return std::string("give a whole number from 1 to 1000");
        }
        last = static_cast<std::size_t>(number);
        return std::string();
    });
    parser.addOption("--pass-solid", "SECONDS", "the pass rule: seconds of solid copy (default 60)",
                     [&rule](const std::string& value) {
                         unsigned long long number = 0;
                         // The bound of 36000 seconds is ten hours. Unlike --last, this callback
                         // does not refuse 0.
                         if (!ParseNumber(value, 36000, number)) {
                             return std::string("give a whole number of seconds");
                         }
                         rule.SolidSeconds = static_cast<double>(number);
                         return std::string();
                     });
    parser.addOption("--format", "FORMAT", "text (the default), csv or sheet", [&format](const std::string& value) {
        if (value == "text") {
            format = Format::Table;
        } else if (value == "csv") {
            format = Format::Csv;
        } else if (value == "sheet") {
            format = Format::Sheet;
        } else {
            return std::string("the format is text, csv or sheet");
        }
        return std::string();
    });
    parser.addOption("--history", "FILE", "the history (default $XDG_DATA_HOME/taviq/scores.csv)",
                     [&historyFile](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the history needs a name");
                         }
                         historyFile = value;
                         return std::string();
                     });
    parser.addCommonOptions(options.settingsFile, help);

    if (const std::string error = parser.parse(arguments); !error.empty()) {
        PrintError(error + "\nTry 'taviq scores --help'.");
        return kUsageError;
    }
    // Tested before the settings and the history are read, so the usage text shows even when one
    // of those files cannot be read.
    if (help) {
        printUsage(parser);
        return 0;
    }
    // Nothing here depends on the settings, but a settings file that cannot be read ends
    // every command alike.
    settings::ProgramSettings settings;
    if (const std::string error = ReadSettings(options, settings); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    // The two sides are equal when both options were given (true, true) or neither was (false,
    // false); exactly one of them must be chosen.
    if (wholeClass == student.has_value()) {
        PrintError("give --class or --student NAME\nTry 'taviq scores --help'.");
        return kUsageError;
    }
    std::string bytes;
    if (const std::string error = copy_check::ReadCheckedFile(historyFile, bytes); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    const copy_check::History history = copy_check::ReadHistory(bytes);
    std::vector<course::StudentScorings> students = course::ClassOverview(history, last);
    // For one student the overview is made again from a history holding that student's records
    // alone. The damaged lines are not carried into it, so the note below counts those of the
    // whole file.
    if (student) {
        copy_check::History own;
        own.Records = copy_check::RecordsOf(history, *student);
        students = course::ClassOverview(own, last);
    }
    // A note, not a failure: it goes to stderr, which keeps it out of a redirected CSV or sheet,
    // and the exit status stays 0.
    if (history.DamagedLines > 0) {
        PrintError("note: " + std::to_string(history.DamagedLines) + " damaged line(s) of " + historyFile.string() +
                   " were passed over");
    }
    // Only the sheet is given the time of the run, cut to its first ten characters.
    const std::string text =
        format == Format::Csv ? course::ClassCsv(students, rule)
        : format == Format::Sheet
            ? course::ClassSheet(students, rule, copy_check::HistoryTimeText(std::time(nullptr)).substr(0, 10))
            : course::ClassTable(students, rule);
    // CSV is written byte for byte even on a terminal; the table and the sheet go through
    // ForStream, which makes control characters visible there.
    const std::string shown = format == Format::Csv ? text : ForStream(stdout, text);
    // Written by length and not as a format, so a percent sign or a null byte in the text goes out
    // as it stands.
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return 0;
}

} // namespace taviq::cli
