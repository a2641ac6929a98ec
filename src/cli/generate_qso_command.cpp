// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_qso_command.h"

#include "cli/class_files.h"
#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/file_save.h"
#include "copy_check/score_report.h"
#include "lesson/lesson_material.h"
#include "lesson/lesson_qsos.h"
#include "qso/qso_run.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace taviq::cli {

namespace {

// Writes QSO files, either a wanted number of QSOs or a set that lasts a given time, for one
// target or for each student of a roster. RunGenerateQso merges the options into the settings and
// checks the scripts before WriteQsoFile opens a target. WriteQsoFile owns the pending save and
// passes it to GenerateToLength when a length was asked for; otherwise it runs the generation
// itself. Whoever finishes the job must commit or cancel that save. Statuses are ordered by
// severity, 0, 1, 2, so that a class run can keep the highest.
constexpr int kGenerationFailed = 1;

const CommandHelp kHelp{"generate-qso",
                        "Usage: taviq generate-qso [options]\n"
                        "       taviq generate-qso --students FILE [--label WEEK] [options]\n"
                        "Writes a QSO file from the phrase and topics files, as QSO > Generate with GO! does.\n"
                        "Each option falls back to the settings file, which is never changed. With --students,\n"
                        "each student of the roster gets a QSO file named after the student (Ann_Smith.QST), in\n"
                        "the label's folder, from a seed of its own: the roster's, or one made from --seed and\n"
                        "the student's place; with --practise, each QSO of a student's file holds the\n"
                        "characters of that student's last scorings in the history.\n\n"
                        "Options:\n",
                        "\nExit status: 0 when every QSO was written; 1 when generation failed or was\n"
                        "stopped; 2 for a usage error, a script file that cannot be opened or a QSO file\n"
                        "that cannot be written.\n"};

// The length of a set, with how far from it the set may end.
struct SetLength {
    // Counted in seconds although the option takes minutes: --minutes 10 is stored as 600.
    double Seconds = 0;
    double Tolerance = 15;
};

// A set of QSOs that lasts its length at the settings' speeds, within the tolerance: QSOs of
// the scripts, each made afresh while it would carry the set past its length, cut at a QSO's
// end. The required characters do not apply: the length decides.
int GenerateToLength(const settings::ProgramSettings& settings, int phraseClass, const SetLength& length,
                     common::FileSave& save, const std::filesystem::path& target, common::Random& random) {
    // The lesson generator works with a set of allowed characters. All 256 byte values are put in,
    // so that no QSO is turned down for its characters. The counter is an int because a char could
    // not count to 256.
    common::CharSet everything;
    for (int c = 0; c < 256; ++c) {
        everything.insert(static_cast<char>(c));
    }
    // The same speeds measure the set and appear in the summary, so the printed time and speeds
    // belong together.
    const sender::Speeds speeds{settings.CharacterSpeed.Position, settings.CodeSpeed.Position};
    qso::ScriptFiles scripts;
    // The values are matched by position, so their order must follow the members of LessonQsoJob.
    // QsoAttempts already includes --attempts, which RunGenerateQso puts into the settings.
    const lesson::LessonQsoJob job{settings,       phraseClass,      everything,           "the scripts", 0,
                                   length.Seconds, length.Tolerance, settings.QsoAttempts, speeds};
    const lesson::LessonQsoResult made = lesson::MakeLessonQsos(job, scripts, random);
    // The save was opened by WriteQsoFile and has received nothing yet, so cancelling it drops the
    // pending file, and the second message tells the user that the old one is kept.
    if (!made.Error.empty()) {
        save.cancel();
        PrintError(made.Error + ".");
        PrintError(qso::QsoFileKeptText(target));
        return kGenerationFailed;
    }
    qso::FileWriter out(save.output());
    out.write(made.Text);
    if (const std::string error = save.commit(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    const std::string summary = std::to_string(made.Written) + " QSOs, " + lesson::MinutesText(made.Seconds) + " at " +
                                copy_check::SpeedsText(speeds.Character, speeds.Code) + "\n";
    // Written by size and not as a printf format, so a percent sign in the text could do no harm.
    std::fwrite(summary.data(), 1, summary.size(), stdout);
    return 0;
}

// Generates the QSOs into target, as many as wanted or as last the length; the exit status.
int WriteQsoFile(const settings::ProgramSettings& settings, int wanted, int phraseClass,
                 std::optional<std::uint32_t> seed, const std::filesystem::path& target,
                 const std::optional<SetLength>& length) {
    // The QSO file is checked before the run, so that a read-only or unreachable one costs
    // no generation; a link is written at its target, a device or FIFO written through.
    common::FileSave save(target, "QSO file");
    if (const std::string error = save.open(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    common::Random random(seed);
    // A length takes precedence: the wanted number is not passed on, and the set ends where its
    // time is filled.
    if (length) {
        return GenerateToLength(settings, phraseClass, *length, save, target, random);
    }
    qso::FileWriter out(save.output());
    // Questions are read from stdin and messages go to stderr, which leaves stdout to the
    // summaries.
    TerminalUi ui(stdin, stderr);
    const qso::QsoRunResult result = qso::RunQsoGeneration(settings, wanted, phraseClass, out, ui.ui(), ui, random);
    // With nothing written, a regular target is left as it was. Anything else is committed,
    // including a partial run: with 5 wanted and 3 written, the file holds those 3 and the status
    // is 1. A target that is written through goes to commit even when nothing was written.
    if (result.written == 0 && !save.writesThrough()) {
        save.cancel();
        PrintError(qso::QsoFileKeptText(target));
    } else if (const std::string error = save.commit(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    // Checked after the save is settled, so that a missing script gives status 2 whatever became
    // of the file.
    if (result.scriptMissing) {
        return kUsageError;
    }
    return result.written == wanted ? 0 : kGenerationFailed;
}

} // namespace

int RunGenerateQso(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    std::optional<int> count;
    std::optional<std::string> output;
    ClassOptions group;
    std::optional<int> attempts;
    std::optional<SetLength> length;
    // Kept apart from length because --tolerance may come before --minutes, whose handler builds a
    // new SetLength and would overwrite it. The two are joined after parsing.
    double tolerance = 15;

    OptionParser parser;
    parser.addOption("--count", "N", "number of QSOs, 1 or more (default: QSONum)", [&count](const std::string& value) {
        unsigned long long number = 0;
        // The upper limit is the largest int, so the cast below cannot overflow.
        if (!ParseNumber(value, std::numeric_limits<int>::max(), number) || number < 1) {
            return std::string("the number of QSOs is a whole number, 1 or more");
        }
        count = static_cast<int>(number);
        return std::string();
    });
    AddGenerationOptions(parser, options);
    AddAttemptsOption(parser, attempts);
    parser.addOption("--minutes", "M",
                     "a set whose code lasts M minutes (1 to 600) at the speeds, cut at a QSO's end, in place of "
                     "--count; it starts with its speed line",
                     [&length](const std::string& value) {
                         unsigned long long number = 0;
                         if (!ParseNumber(value, 600, number) || number < 1) {
                             return std::string("the minutes go from 1 to 600");
                         }
                         // The longest set, 600 minutes, becomes 36000 seconds.
                         length = SetLength{60.0 * static_cast<double>(number)};
                         return std::string();
                     });
    parser.addOption("--tolerance", "SECONDS", "how far from its minutes such a set may end (default 15)",
                     [&tolerance](const std::string& value) {
                         unsigned long long number = 0;
                         if (!ParseNumber(value, 600, number)) {
                             return std::string("the tolerance goes from 0 to 600 seconds");
                         }
                         tolerance = static_cast<double>(number);
                         return std::string();
                     });
    parser.addOption("--output", "FILE", "the QSO file (default: QSOFilename)", [&output](const std::string& value) {
        if (value.empty()) {
            return std::string("the QSO file needs a name");
        }
        output = value;
        return std::string();
    });
    AddClassOptions(parser, group, "a QSO file");
    AddPracticeOptions(parser, group);

    settings::ProgramSettings settings;
    // An exit status of 0 also ends the command here, so the test is on the optional and not on
    // its value.
    if (const std::optional<int> ended = ParseGenerationCommand(parser, kHelp, arguments, options, settings)) {
        return *ended;
    }
    if (group.roster && output) {
        PrintError("--students names each file after its student: leave --output out\n"
                   "Try 'taviq generate-qso --help'.");
        return kUsageError;
    }
    if (const std::string error = ClassOptionsError(group); !error.empty()) {
        PrintError(error + "\nTry 'taviq generate-qso --help'.");
        return kUsageError;
    }
    // Stored in the settings because both ways of generating take the number of attempts from
    // there; without the option the settings' value stays.
    settings.QsoAttempts = attempts.value_or(settings.QsoAttempts);
    if (length) {
        length->Tolerance = tolerance;
    }
    // Missing scripts are reported before a roster is read or a target opened.
    if (!ScriptsOpen(settings)) {
        return kUsageError;
    }
    const int wanted = count.value_or(settings.QSONum.Position);
    const int phraseClass = options.phraseClass.value_or(settings.QSOClass.Position);
    if (!group.roster) {
        return WriteQsoFile(settings, wanted, phraseClass, options.seed, output.value_or(settings.QSOFilename), length);
    }
    // Roster, history and folder are settled in this order before the first student's file, and a
    // failure of one returns 2 with no QSO file written.
    const std::optional<course::Roster> roster = ReadRosterFile(*group.roster);
    if (!roster) {
        return kUsageError;
    }
    const std::optional<copy_check::History> history = ReadPracticeHistory(group);
    if (!history) {
        return kUsageError;
    }
    const std::optional<std::filesystem::path> folder = ClassFolder(group, true);
    if (!folder) {
        return kUsageError;
    }
    // Each student's QSOs come from a seed of their own, so that no two students copy the same.
    const std::uint32_t runSeed = ClassSeed(options.seed);
    int status = 0;
    for (std::size_t i = 0; i < roster->Students.size(); ++i) {
        const course::Student& student = roster->Students[i];
        const std::filesystem::path target = StudentPath(*folder, student, ".QST");
        // With --practise, each QSO of the student's file must hold that student's own
        // characters, in place of the settings' characters for all.
        settings::ProgramSettings own = settings;
        const std::string practised = group.practise ? PracticeOf(*history, student) : std::string();
        // The option decides, not the text: with --practise, a student with nothing to practise
        // also loses the settings' characters and gets the empty set.
        if (group.practise) {
            own.CheckCharacters = common::CharSet::of(practised);
        }
        // i is the student's place counted from 0; with the run's seed it feeds the seed of a
        // student who has none in the roster.
        const int written =
            WriteQsoFile(own, wanted, phraseClass, course::StudentSeed(student, runSeed, i), target, length);
        if (written == 0) {
            std::printf("%s: %d QSO(s) for %s%s\n", target.string().c_str(), wanted, student.Name.c_str(),
                        practised.empty() ? "" : (", each holding " + practised).c_str());
        }
        // Keeps the worst result: statuses 0, 1, 0 give 1. A failed generation lets the next
        // student's file go ahead, while status 2 stops the loop.
        status = std::max(status, written);
        if (status == kUsageError) {
            break;
        }
    }
    return status;
}

} // namespace taviq::cli
