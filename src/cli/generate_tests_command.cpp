// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_tests_command.h"

#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/random.h"
#include "common/replace_together.h"
#include "written_tests/set_generation_run.h"
#include "written_tests/template_files.h"
#include "written_tests/template_merge.h"
#include "written_tests/work_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace taviq::cli {

namespace {

// Makes a folder's test sets in two phases: the code sources are generated first, then merged with
// the templates into test and answer sheets. RunGenerateTests parses the options, lays them over
// the settings, checks scripts and templates, and takes the folder's lock before it changes
// anything there. Both phases share the lock, one reading of the folder's names and one random
// source, so their order is part of the result. A failure in the first phase ends the run before
// the merge.
constexpr int kGenerationFailed = 1;

const CommandHelp kHelp{"generate-tests",
                        "Usage: taviq generate-tests [options]\n"
                        "Writes test sets into the current directory, as Written Tests > Generate with GO! does:\n"
                        "for each letter A, B, ... a code source (.QST), a test sheet (.TST) and an answer\n"
                        "sheet (.ANS), named after the test sheet template. Each option falls back to the\n"
                        "settings file, which is never changed.\n\n"
                        "Options:\n",
                        "\nExit status: 0 when every test set was written; 1 when a QSO or a test could not\n"
                        "be generated; 2 for a usage error or a script or template that cannot be opened.\n"};

// Collects the --format options. The three formats count only when given is set; otherwise the
// settings' formats stand.
struct FormatChoice {
    bool questionAnswer = false;
    bool multipleChoice = false;
    bool fillBlanks = false;
    bool given = false;
};

// The merge phase on the terminal: nothing to show, and no Cancel.
class QuietProgress final : public written_tests::TestProgress {
public:
    void start(int, int) override {}
    void step(int) override {}
    bool isRunning() const override { return true; }
    void finish() override {}
};

// The options of this command beside the generation options every generating command takes.
struct TestOptions {
    // An empty optional leaves the settings' value in force, so no default is repeated here.
    std::optional<int> count;
    std::optional<int> attempts;
    std::optional<std::string> testTemplate;
    FormatChoice formats;
    // A plain bool is enough because the option can only switch this on; left out, the settings
    // decide.
    bool qsoOnAnswers = false;
};

// The handlers keep references into test, so it must outlive the parsing. Each returns an empty
// string to accept a value or the refusal to show.
void AddTestOptions(OptionParser& parser, TestOptions& test) {
    parser.addOption("--template", "FILE", "test sheet template (default: TestSheetTemplate), with its .TPA beside it",
                     [&test](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the template needs a name");
                         }
                         test.testTemplate = value;
                         return std::string();
                     });
    parser.addOption("--format", "qa|mc|fib", "test format, repeat to combine (default: the settings)",
                     [&formats = test.formats](const std::string& value) {
                         if (value == "qa") {
                             formats.questionAnswer = true;
                         } else if (value == "mc") {
                             formats.multipleChoice = true;
                         } else if (value == "fib") {
                             formats.fillBlanks = true;
                         } else {
                             return "'" + value + "' is none of qa, mc, fib";
                         }
                         // Reached only for a known format, so a refused word does not mark the
                         // formats as chosen.
                         formats.given = true;
                         return std::string();
                     });
    parser.addFlag("--qso-on-answers", "put the QSO on the answer sheets", [&test] { test.qsoOnAnswers = true; });
    parser.addOption("--count", "N", "number of test sets, 1 to 26 (default: TestNum)",
                     [&test](const std::string& value) {
                         unsigned long long number = 0;
                         // Each set is named by a letter, hence the limit of 26; the message
                         // spells the number out and must follow kMaxTests.
                         if (!ParseNumber(value, written_tests::kMaxTests, number) || number < 1) {
                             return std::string("the number of test sets goes from 1 to 26");
                         }
                         test.count = static_cast<int>(number);
                         return std::string();
                     });
    AddAttemptsOption(parser, test.attempts);
}

// Must run after the settings are loaded, which would otherwise overwrite these values, and before
// TemplatesReadable, which reads the template name set here.
void ApplyTestOptions(const TestOptions& test, settings::ProgramSettings& settings) {
    if (test.testTemplate) {
        settings.TestSheetTemplate = *test.testTemplate;
    }
    settings.QsoAttempts = test.attempts.value_or(settings.QsoAttempts);
    // The three formats are replaced together, not added to the settings: --format qa --format fib
    // turns multiple choice off even if the settings have it on.
    if (test.formats.given) {
        settings.FormatQuestionAnswer = test.formats.questionAnswer;
        settings.FormatMultipleChoice = test.formats.multipleChoice;
        settings.FormatFillBlanks = test.formats.fillBlanks;
    }
    if (test.qsoOnAnswers) {
        settings.QsoOnAnswerSheets = 1;
    }
}

// The desktop program would fail the merge after a missing template; here nothing is
// written, so that a mistyped name costs no test set.
bool TemplatesReadable(const settings::ProgramSettings& settings, const std::filesystem::path& directory) {
    // DeriveTemplatePaths changes the settings it is given, so it works on a copy and the caller's
    // settings keep the name as it was chosen.
    settings::ProgramSettings derived = settings;
    written_tests::DeriveTemplatePaths(derived, directory);
    for (const std::string& name : {derived.TestSheetTemplate, derived.AnswerSheetTemplate}) {
        // Read as the merge will read it: a FIFO or an oversized file is refused here.
        if (const written_tests::SheetTemplate read = written_tests::SheetTemplate::read(name); !read.Bytes) {
            // The first template that cannot be read ends the check, so a wrong test sheet
            // template is reported before the answer sheet's.
            PrintError("Could not open the template " + name + ": " + read.Error);
            return false;
        }
    }
    return true;
}

// One run at a time makes the folder's test sets: a second one waits for the first.
bool LockTestSets(common::FolderLock& lock, const std::filesystem::path& directory) {
    // The lock is tried without waiting first, so that the message appears only when there is
    // something to wait for. The second call then blocks until the other run is done.
    if (!lock.tryLock(directory)) {
        PrintError("waiting for another run to finish the test sets in " + directory.string());
        if (!lock.lock(directory)) {
            PrintError("Could not lock the test sets in " + directory.string() + ": " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

} // namespace

int RunGenerateTests(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    TestOptions test;
    // The parser's handlers write into options and test, which are therefore declared before it
    // and live through the parsing.
    OptionParser parser;
    AddTestOptions(parser, test);
    AddGenerationOptions(parser, options);

    settings::ProgramSettings settings;
    if (const std::optional<int> ended = ParseGenerationCommand(parser, kHelp, arguments, options, settings)) {
        return *ended;
    }
    ApplyTestOptions(test, settings);

    std::error_code ec;
    // With the error code, a current directory that was removed or cannot be read gives a message
    // and status 2 instead of an exception.
    const std::filesystem::path directory = std::filesystem::current_path(ec);
    if (ec) {
        PrintError("Could not read the current directory: " + ec.message());
        return kUsageError;
    }
    // Both checks come before the lock, so a wrong name is reported at once and not after waiting
    // for another run.
    if (!ScriptsOpen(settings) || !TemplatesReadable(settings, directory)) {
        return kUsageError;
    }
    // Held until the function returns, so no second run can take the folder between the two
    // phases.
    common::FolderLock lock;
    if (!LockTestSets(lock, directory)) {
        return kGenerationFailed;
    }
    // Replacements that an earlier run left half done are finished first. This needs the lock, as
    // they might otherwise belong to a run still at work, and it must come before the folder's
    // names are read below.
    common::CompleteInterruptedReplacements(directory, &lock);

    TerminalUi ui(stdin, stderr);
    // One source serves both phases in turn, so with the same seed a change in how much the first
    // phase draws also changes the merge.
    common::Random random(options.seed);
    const int wanted = test.count.value_or(settings.TestNum.Position);
    // Both phases look names up in one reading of the folder.
    written_tests::TestDirectory names(directory);
    // Ctrl+C, SIGTERM and SIGHUP remove the run's work files, as they remove its temporary files.
    const written_tests::WorkFilesRemovedOnStop workFiles(names);
    // The phrase class falls back to TestClass, the settings' class for tests, and not to QSOClass
    // as in the other generating commands.
    const written_tests::TestCodesResult codes = written_tests::GenerateTestCodes(
        settings, wanted, options.phraseClass.value_or(settings.TestClass.Position), names, ui.ui(), ui, random);
    // Without a complete first phase nothing is merged, so no sheets are made for codes that are
    // missing.
    if (!codes.Success) {
        return kGenerationFailed;
    }
    QuietProgress progress;
    const written_tests::TestMergeResult merged =
        written_tests::MergeTestSets(settings, codes.TestsToMerge, names, progress, ui, random);
    // The message does not decide the status; the count and the Failed flag below do.
    if (!merged.Error.empty()) {
        PrintError(merged.Error);
    }
    // Success needs both tests: 3 sets merged of 4 wanted gives 1, and so does a full count with a
    // failure reported.
    return merged.SetsMerged == wanted && !merged.Failed ? 0 : kGenerationFailed;
}

} // namespace taviq::cli
