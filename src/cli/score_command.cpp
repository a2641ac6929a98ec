// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_command.h"

#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/dos_text.h"
#include "common/file_ops.h"
#include "copy_check/copy_check.h"
#include "copy_check/score_history.h"
#include "copy_check/score_record.h"
#include "copy_check/score_report.h"
#include "copy_check/sheet_answers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

namespace taviq::cli {

namespace {

// Scores one or more copies against a single code source, prints each result and, when names are
// given, appends it to a history. Arguments, settings, source and answer sheet are dealt with
// first, and a fault in any of them ends the command before a score is printed. After that each
// copy stands alone: one that cannot be read or compared is reported and skipped, and the others
// are still scored. The exit status carries the worst outcome over all copies.
constexpr int kScored = 0;
// The value must stay between kScored and kUsageError, because RunScore picks the worse of two
// outcomes with std::max.
constexpr int kHistoryNotWritten = 1;

enum class Format { Text, Csv };

// The option list comes from the parser, so every option must be registered before this is called.
// The text is a printf format: a percent sign added to it must be doubled.
void printUsage(const OptionParser& parser) {
    std::printf("Usage: taviq score [options] SOURCE COPY...\n"
                "Scores the COPY a student wrote (a text file; prosigns as + * = or <AR> <SK> <BT>)\n"
                "against the code SOURCE it was copied from (a .QST code source or a QSO file),\n"
                "both read as the sender sends them. Prints the summary, the table per character\n"
                "and the copy with its errors marked: [S>H] an H copied as S, [-H] a missed H,\n"
                "[+X] an extra X. Several copies of one source are scored one after the other,\n"
                "each headed by its file's name; --by-file adds each to the history under its\n"
                "file's name (ANN.TXT as ANN), or one --student for each copy names them in turn.\n"
                "The source goes into the history as it is given here. A copy of the first\n"
                "exercises (QSOs) of a longer source is scored against those: the exercises at the\n"
                "end of which it holds next to nothing (less than a fifth right) are left out,\n"
                "unless --whole is given. The questions of a test set's answer sheet (the .ANS\n"
                "beside a .QST source, or --answers) are marked from the copy: right where their\n"
                "answer was copied right. --pass-solid and --pass-questions set the pass rule,\n"
                "alone or both.\n\nOptions:\n%s"
                "\nExit status: 0 when scored, 1 when the score could not be added to the history,\n"
                "2 for a usage error or a file that cannot be read or compared.\n",
                parser.helpText().c_str());
}

// The questions of the test set the source belongs to: from the answer sheet named, or the
// .ANS beside a .QST source when there is one, with the test sheet beside that sheet.
std::string ReadQuestions(const std::string& source, const std::optional<std::string>& named,
                          std::vector<copy_check::SheetQuestion>& questions) {
    // An empty result means no error, not that questions were found: without a sheet to look at,
    // questions is left as it came, and the caller has to test it.
    std::filesystem::path answerSheet;
    // A sheet that was named is used whatever the source's extension and goes straight to reading.
    // One that is merely looked for may be absent without an error.
    if (named) {
        answerSheet = *named;
    } else {
        std::string extension = std::filesystem::path(source).extension().string();
        // The extension is compared in capitals, so test1.qst finds its sheet as TEST1.QST does. A
        // source of another kind, such as a QSO file, has none to look for.
        common::ToUpperAscii(extension);
        if (extension != ".QST") {
            return {};
        }
        // TEST1.QST leads to TEST1.ANS in the same folder, in whatever case that name is written.
        answerSheet = common::FindFileAnyCase(std::filesystem::path(source).replace_extension(".ANS"));
        if (!common::FileExists(answerSheet)) {
            return {};
        }
    }
    std::string answers;
    if (std::string error = copy_check::ReadCheckedFile(answerSheet, answers); !error.empty()) {
        return error;
    }
    // Multiple choice answers are letters of the test sheet's choices; without it, none.
    std::string test;
    const std::filesystem::path testSheet =
        common::FindFileAnyCase(std::filesystem::path(answerSheet).replace_extension(".TST"));
    // A missing test sheet leaves test empty and the answers are still evaluated; one that is
    // there but gives a reading error ends the command.
    if (common::FileExists(testSheet)) {
        if (std::string error = copy_check::ReadCheckedFile(testSheet, test); !error.empty()) {
            return error;
        }
    }
    questions = copy_check::ReadSheetAnswers(answers, test);
    return {};
}

} // namespace

// files[0] is the source and the copies follow from index 1, which the counts and indexes below
// rely on. Handlers check single values; rules that involve several options wait until parsing is
// over, so the order of the options does not matter.
int RunScore(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    std::vector<std::string> files;
    Format format = Format::Text;
    std::vector<std::string> students;
    std::string label;
    bool byFile = false;
    copy_check::ScoredPart part;
    std::optional<std::string> answers;
    copy_check::PassRule rule;
    bool help = false;

    OptionParser parser;
    parser.addOption("--format", "FORMAT", "text (the default) or csv, one line per character",
                     [&format](const std::string& value) {
                         if (value == "text") {
                             format = Format::Text;
                         } else if (value == "csv") {
                             format = Format::Csv;
                         } else {
                             return std::string("the format is text or csv");
                         }
                         return std::string();
                     });
    parser.addOption("--student", "NAME",
                     "add the score to the student's history ($XDG_DATA_HOME/taviq/scores.csv); once for each copy",
                     [&students](const std::string& value) {
                         // A score under no name can never be found again in the history.
                         if (value.find_first_not_of(" \t") == std::string::npos) {
                             return std::string("the student's name is empty");
                         }
                         students.push_back(value);
                         return std::string();
                     });
    parser.addOption("--label", "WEEK", "the week or exercise the history records with the score, as in WEEK3",
                     [&label](const std::string& value) {
                         label = value;
                         return std::string();
                     });
    parser.addFlag("--by-file", "add each copy's score to the history under the copy's file name",
                   [&byFile] { byFile = true; });
    parser.addFlag("--whole",
                   "score against the whole source, as in an exam, also the exercises at its end that "
                   "the copy did not try",
                   [&part] { part.TriedOnly = false; });
    parser.addOption("--answers", "SHEET",
                     "the test set's answer sheet (default: the .ANS beside a .QST source), its .TST beside it",
                     [&answers](const std::string& value) {
                         answers = value;
                         return value.empty() ? std::string("the answer sheet needs a name") : std::string();
                     });
    parser.addOption("--pass-solid", "SECONDS", "pass with solid copy of at least this long, as 60",
                     [&rule](const std::string& value) {
                         unsigned long long number = 0;
                         // ParseNumber lets 0 through, so the lower bound is tested apart.
                         // Fractions such as 1.5 are refused because of the point.
                         if (!ParseNumber(value, 3600, number) || number < 1) {
                             return std::string("the solid copy to pass goes from 1 to 3600 seconds");
                         }
                         rule.SolidSeconds = static_cast<double>(number);
                         return std::string();
                     });
    parser.addOption("--pass-questions", "N", "pass with at least N of the sheet's questions right in the copy",
                     [&rule](const std::string& value) {
                         unsigned long long number = 0;
                         if (!ParseNumber(value, 19, number) || number < 1) {
                             return std::string("the questions to pass go from 1 to 19");
                         }
                         rule.Questions = static_cast<int>(number);
                         return std::string();
                     });
    parser.addCommonOptions(options.settingsFile, help);
    // The limit counts the source too, so one call scores at most 999 copies.
    parser.setArguments("SOURCE COPY...", 1000, [&files](const std::string& value) {
        if (value.empty()) {
            return std::string("a file needs a name");
        }
        files.push_back(value);
        return std::string();
    });

    if (const std::string error = parser.parse(arguments); !error.empty()) {
        PrintError(error + "\nTry 'taviq score --help'.");
        return kUsageError;
    }
    // This comes before the count of files, so that --help needs no file names.
    if (help) {
        printUsage(parser);
        return kScored;
    }
    if (files.size() < 2) {
        PrintError("give the code source and the copy, as in: taviq score TEST1.QST COPY.TXT\n"
                   "Try 'taviq score --help'.");
        return kUsageError;
    }
    // The source needs no student, hence the - 1: TEST1.QST ANN.TXT BOB.TXT takes exactly two
    // --student options. With --by-file even one is refused, since a copy would then have two
    // names.
    if (!students.empty() && (byFile || students.size() != files.size() - 1)) {
        PrintError(std::string(byFile ? "--by-file names each copy after its file: leave --student out"
                                      : "give one --student for each copy, in the copies' order") +
                   "\nTry 'taviq score --help'.");
        return kUsageError;
    }
    // Only a history record carries the label, so without a name it would be dropped silently.
    if (!label.empty() && students.empty() && !byFile) {
        PrintError("--label goes into the history with the score: name the student with --student or --by-file\n"
                   "Try 'taviq score --help'.");
        return kUsageError;
    }
    settings::ProgramSettings settings;
    if (const std::string error = ReadSettings(options, settings); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    std::string source;
    // The source is read once and serves every copy.
    if (const std::string error = copy_check::ReadCodeSource(files[0], source); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    std::vector<copy_check::SheetQuestion> questions;
    if (const std::string error = ReadQuestions(files[0], answers, questions); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    // With no questions to count, the rule could not be applied, so the command stops here instead
    // of marking every copy against nothing.
    if (rule.Questions && questions.empty()) {
        PrintError("--pass-questions: no questions were found on an answer sheet of " + files[0] +
                   "; name it with --answers SHEET\nTry 'taviq score --help'.");
        return kUsageError;
    }
    // These speeds come from the settings file alone; no option of this command overrides them.
    const sender::Speeds defaults{settings.CharacterSpeed.Position, settings.CodeSpeed.Position};
    const bool several = files.size() > 2;
    int status = kScored;
    for (std::size_t i = 1; i < files.size(); ++i) {
        std::string copy;
        // Inside the loop a failure sets the status and moves on to the next copy, which leaves
        // the skipped one without a heading, a score or a history record.
        if (const std::string error = copy_check::ReadCheckedFile(files[i], copy); !error.empty()) {
            PrintError(error);
            status = kUsageError;
            continue;
        }
        const copy_check::CopyCheck check = copy_check::CheckCopy(source, copy, defaults, part);
        if (check.Error != copy_check::CopyCheckError::None) {
            PrintError(copy_check::CopyCheckErrorText(check, files[0], files[i]));
            status = kUsageError;
            continue;
        }
        // These errors concern lines of the source, so they are not repeated for each further
        // copy.
        if (i == 1) {
            for (const sender::SpeedLineError& error : check.Sent.SpeedErrors) {
                PrintError(files[0] + ":" + std::to_string(error.LineNumber) + ": " + error.Message);
            }
        }
        std::string text = format == Format::Csv ? copy_check::ScoreCsv(check.Score)
                                                 : copy_check::ScoreReport(check, files[0], files[i]);
        // The marking of the questions and the pass rule appear in the text format only; CSV holds
        // just the score.
        if (format == Format::Text) {
            text += copy_check::MarkingText(copy_check::MarkQuestions(questions, check.Sent, check.Score), rule,
                                            check.Score);
        }
        if (several) {
            // A blank line goes before each heading but that of the first copy. The headings
            // appear in CSV output too when several copies are given.
            text = (i > 1 ? "\n== " : "== ") + files[i] + " ==\n" + text;
        }
        // The score is printed before the history is touched, so a failure there does not hide it.
        std::fwrite(text.data(), 1, text.size(), stdout);
        // The name decides whether a record is written; without --by-file or --student it is
        // empty. The stem drops the folder and the last extension, so WEEK3/ANN.TXT becomes ANN
        // and ANN.V2.TXT becomes ANN.V2. Otherwise the copy at index 1 takes students[0]; the
        // check of the counts above keeps that index in range.
        const std::optional<std::string> name = byFile ? std::optional(std::filesystem::path(files[i]).stem().string())
                                                : students.empty() ? std::nullopt
                                                                   : std::optional(students[i - 1]);
        if (name) {
            copy_check::ScoreRecord record =
                copy_check::RecordOfScoring(check, copy_check::HistoryTimeText(std::time(nullptr)), *name, files[0]);
            // The record is built without the label, so it is set here; it stays empty when
            // --label was not given.
            record.Label = label;
            const std::string error = copy_check::AppendToHistory(copy_check::DefaultHistoryPath(), record);
            if (!error.empty()) {
                PrintError((several ? "the score of " + files[i] : std::string("the score")) +
                           " was not added to the history: " + error);
                // The maximum keeps a 2 left by an earlier copy that could not be read; a plain
                // assignment would lower it to 1.
                status = std::max(status, kHistoryNotWritten);
            }
        }
    }
    return status;
}

} // namespace taviq::cli
