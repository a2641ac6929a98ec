// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_qso_command.h"

#include "cli/class_files.h"
#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/file_save.h"
#include "qso/qso_run.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace taviq::cli {

namespace {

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

// Generates the QSOs into target; the exit status.
int WriteQsoFile(const settings::ProgramSettings& settings, int wanted, int phraseClass,
                 std::optional<std::uint32_t> seed, const std::filesystem::path& target) {
    // The QSO file is checked before the run, so that a read-only or unreachable one costs
    // no generation; a link is written at its target, a device or FIFO written through.
    common::FileSave save(target, "QSO file");
    if (const std::string error = save.open(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    qso::FileWriter out(save.output());
    TerminalUi ui(stdin, stderr);
    common::Random random(seed);
    const qso::QsoRunResult result = qso::RunQsoGeneration(settings, wanted, phraseClass, out, ui.ui(), ui, random);
    if (result.written == 0 && !save.writesThrough()) {
        save.cancel();
        PrintError(qso::QsoFileKeptText(target));
    } else if (const std::string error = save.commit(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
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

    OptionParser parser;
    parser.addOption("--count", "N", "number of QSOs, 1 or more (default: QSONum)", [&count](const std::string& value) {
        unsigned long long number = 0;
        if (!ParseNumber(value, std::numeric_limits<int>::max(), number) || number < 1) {
            return std::string("the number of QSOs is a whole number, 1 or more");
        }
        count = static_cast<int>(number);
        return std::string();
    });
    AddGenerationOptions(parser, options);
    AddAttemptsOption(parser, attempts);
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
    settings.QsoAttempts = attempts.value_or(settings.QsoAttempts);
    if (!ScriptsOpen(settings)) {
        return kUsageError;
    }
    const int wanted = count.value_or(settings.QSONum.Position);
    const int phraseClass = options.phraseClass.value_or(settings.QSOClass.Position);
    if (!group.roster) {
        return WriteQsoFile(settings, wanted, phraseClass, options.seed, output.value_or(settings.QSOFilename));
    }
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
        if (group.practise) {
            own.CheckCharacters = common::CharSet::of(practised);
        }
        const int written = WriteQsoFile(own, wanted, phraseClass, course::StudentSeed(student, runSeed, i), target);
        if (written == 0) {
            std::printf("%s: %d QSO(s) for %s%s\n", target.string().c_str(), wanted, student.Name.c_str(),
                        practised.empty() ? "" : (", each holding " + practised).c_str());
        }
        status = std::max(status, written);
        if (status == kUsageError) {
            break;
        }
    }
    return status;
}

} // namespace taviq::cli
