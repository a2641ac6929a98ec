// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_lesson_command.h"

#include "cli/class_files.h"
#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/file_save.h"
#include "course/roster.h"
#include "lesson/lesson.h"
#include "lesson/lesson_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace taviq::cli {

namespace {

// Turns the arguments of generate-lesson into a lesson request, checks it against the settings'
// lesson order and writes lesson files from it. RunGenerateLesson registers options whose handlers
// fill one shared request; once the settings are loaded it settles conflicts and defaults, then
// hands over to writeLessonFile for a single file or to writeClassFiles for a roster.
// writeClassFiles gives writeLessonFile a copy of the request adapted to each student in turn. The
// exit status grows with severity, from 0 through 1 for material that could not be made to 2, and
// the class loop relies on that order.
constexpr int kNotMade = 1;
// The refusal text of parseMinutes spells this limit out as 120, so the two must change together.
constexpr double kLongestMinutes = 120;

// The usage text stops at "Options:" and the closing text starts with a line break, which leaves
// room between them for the options registered in RunGenerateLesson. The refused options and exit
// statuses named here are decided by the code below and must change with it.
const CommandHelp kHelp{"generate-lesson",
                        "Usage: taviq generate-lesson --lesson N [options]\n"
                        "       taviq generate-lesson --students FILE [--label WEEK] [--lesson N] [options]\n"
                        "Writes a code file for lesson N of the course: lesson N teaches the first N + 1\n"
                        "characters of the lesson order (LCWO's Koch order unless [Lessons] Order in the\n"
                        "settings file says otherwise). The file starts with its speed line and is read by\n"
                        "Listen, taviq audio, taviq pdf and taviq score like any other. With --students,\n"
                        "each student of the roster gets a file named after the student (Ann_Smith.QST), in\n"
                        "the lesson the roster gives or --lesson, from a seed of its own: the roster's, or one\n"
                        "made from --seed and the student's place; --practise draws the characters of each\n"
                        "student's last scorings in the history more often in that student's file.\n"
                        "  groups  random code groups, the lesson's newest character and the --weak ones drawn\n"
                        "          more often\n"
                        "  words   words of the word list and the topics file made of the lesson's characters\n"
                        "  qso     QSOs of the phrase file; one that sends a character outside the lesson is\n"
                        "          made afresh, and so is one that would carry the set past its length, so\n"
                        "          that the set ends at a QSO's end within the tolerance\n\n"
                        "Options:\n",
                        "\nThe generation options --require and --on-missing are refused: the lesson says\n"
                        "what a QSO may hold (--weak draws characters more often).\n"
                        "Exit status: 0 when the file was written; 1 when the lesson's material could not be\n"
                        "made (the reason is given); 2 for a usage error or a file that cannot be read or written.\n"};

// Returns an empty string when the value was taken, otherwise the refusal, as the option handlers
// do; minutes changes only on success. With lowest at 0.1, "2.5" is stored as 2.5, while "0.05",
// "121" and "5m" are refused.
std::string parseMinutes(const std::string& value, double& minutes, double lowest) {
    char* end = nullptr;
    const double read = std::strtod(value.c_str(), &end);
    // Empty text needs its own test, because strtod then converts nothing and still leaves end at
    // the terminator. A character left at end means trailing text, as in "5m". Without isfinite,
    // "nan" would pass, since both range comparisons are false for it.
    if (value.empty() || *end != '\0' || !std::isfinite(read) || read < lowest || read > kLongestMinutes) {
        return "give a number from " + std::string(lowest > 0 ? "0.1" : "0") + " to 120";
    }
    minutes = read;
    return {};
}

// Makes and writes one lesson file; prints its summary. Returns the exit status.
int writeLessonFile(const lesson::LessonRequest& request, const settings::ProgramSettings& settings,
                    std::optional<std::uint32_t> seed, const std::filesystem::path& target,
                    const std::string& practised = {}) {
    common::Random random(seed);
    // The whole text is made in memory before the target is opened, so a lesson that cannot be
    // made returns 1 and leaves an existing file as it was.
    const lesson::LessonFile file = lesson::MakeLessonFile(request, settings, random);
    if (!file.Error.empty()) {
        PrintError(target.string() + ": " + file.Error);
        return kNotMade;
    }
    common::FileSave save(target, "lesson file");
    if (const std::string error = save.open(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    save.write(file.Text);
    // The summary has to stay after this check: until commit returns an empty error, the file does
    // not count as written.
    if (const std::string error = save.commit(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    // The joined string is a temporary that lives until printf returns, so its c_str() stays valid
    // for the call.
    std::printf("%s: %s%s\n", target.string().c_str(), file.Summary.c_str(),
                practised.empty() ? "" : ("; practising " + practised).c_str());
    return 0;
}

// One file per student of the roster, in the label's folder.
int writeClassFiles(const lesson::LessonRequest& request, const settings::ProgramSettings& settings,
                    std::optional<std::uint32_t> seed, const ClassOptions& group, bool lessonGiven) {
    // The caller must have seen --students: group.roster is dereferenced here without a test.
    const std::optional<course::Roster> roster = ReadRosterFile(*group.roster);
    if (!roster) {
        return kUsageError;
    }
    // The whole roster is checked before the first file is made, so a mistake in the last
    // student's entry does not leave half a class written. Errors start with the roster's name and
    // the student's line there.
    for (const course::Student& student : roster->Students) {
        const std::string where = *group.roster + ":" + std::to_string(student.Line) + ": ";
        // lessonGiven comes in separately because request.Lesson holds a number even when --lesson
        // was left out, and that number must not be handed to a student silently.
        if (!student.Lesson && !lessonGiven) {
            PrintError(where + student.Name + " has no lesson; give it there or with --lesson");
            return kUsageError;
        }
        if (student.Lesson) {
            // RunGenerateLesson has checked only the request's lesson number; the roster's own
            // numbers meet the lesson order here.
            if (std::string error = lesson::CheckLessonNumber(settings.LessonOrder, *student.Lesson); !error.empty()) {
                PrintError(where + error);
                return kUsageError;
            }
        }
    }
    // This runs with or without --practise. An empty optional means failure, not an empty history.
    const std::optional<copy_check::History> history = ReadPracticeHistory(group);
    if (!history) {
        return kUsageError;
    }
    const std::optional<std::filesystem::path> folder = ClassFolder(group, true);
    if (!folder) {
        return kUsageError;
    }
    // Without a seed of its own, each student's text comes from the run's seed and the
    // student's place: with --seed the class's files come out the same again.
    const std::uint32_t runSeed = ClassSeed(seed);
    int status = 0;
    for (std::size_t i = 0; i < roster->Students.size(); ++i) {
        const course::Student& student = roster->Students[i];
        // A fresh copy for each student keeps one student's lesson and weak characters from
        // carrying over to the next.
        lesson::LessonRequest own = request;
        // The roster's lesson wins over --lesson: with --lesson 7, a student entered with lesson
        // 12 gets 12, and one without a lesson gets 7.
        own.Lesson = student.Lesson.value_or(request.Lesson);
        // The student's own weak characters, never another's nor one setting for all.
        const std::string practised = group.practise ? PracticeOf(*history, student) : std::string();
        // The test is on the option, not on the text found, so with --practise a student who has
        // nothing to practise gets an empty Weak, even if --weak was given.
        if (group.practise) {
            own.Weak = practised;
        }
        // The worst status is kept: 0, 1, 0 over three students gives 1. The seed takes i, the
        // student's place counted from 0, so reordering the roster can change the files of
        // students without a seed of their own.
        status = std::max(status, writeLessonFile(own, settings, course::StudentSeed(student, runSeed, i),
                                                  StudentPath(*folder, student, ".QST"), practised));
        // A file that cannot be written ends the run, while a lesson that cannot be made (1) only
        // marks the status and lets the remaining students have their files.
        if (status == kUsageError) {
            break;
        }
    }
    return status;
}

} // namespace

// The handlers check one value at a time and store it; checks between options wait until parsing
// is over, because options may come in any order. The handlers hold references to these locals, so
// the locals must live as long as the parser is used.
int RunGenerateLesson(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    lesson::LessonRequest request;
    // These flags record that an option was present, which the request's fields cannot tell once
    // they also hold defaults.
    bool lessonGiven = false;
    bool minutesGiven = false;
    std::optional<std::string> output;
    ClassOptions group;

    OptionParser parser;
    parser.addOption("--lesson", "N", "the lesson, from 1 (the first two characters)", [&](const std::string& value) {
        unsigned long long number = 0;
        // The limit of 1000 only keeps the number well inside an int. Whether the lesson exists
        // depends on the lesson order, which is known after the settings are loaded: 900 passes
        // here and is judged by CheckLessonNumber below.
        if (!ParseNumber(value, 1000, number) || number < 1) {
            return std::string("the lesson is a whole number, 1 or more");
        }
        request.Lesson = static_cast<int>(number);
        lessonGiven = true;
        return std::string();
    });
    parser.addOption("--kind", "KIND", "groups (the default), words or qso", [&request](const std::string& value) {
        if (value == "groups") {
            request.Kind = lesson::LessonKind::Groups;
        } else if (value == "words") {
            request.Kind = lesson::LessonKind::Words;
        } else if (value == "qso") {
            request.Kind = lesson::LessonKind::Qsos;
        } else {
            return std::string("the kind is groups, words or qso");
        }
        return std::string();
    });
    parser.addOption("--minutes", "M", "how long the code lasts at the speeds (default 5)",
                     [&](const std::string& value) {
                         minutesGiven = true;
                         return parseMinutes(value, request.Minutes, 0.1);
                     });
    parser.addOption("--count", "N", "qso: this many QSOs instead of a length", [&request](const std::string& value) {
        unsigned long long number = 0;
        if (!ParseNumber(value, 100, number) || number < 1) {
            return std::string("the number of QSOs is a whole number from 1 to 100");
        }
        request.QsoCount = static_cast<int>(number);
        return std::string();
    });
    parser.addOption("--tolerance", "SECONDS", "qso: how far the set may end from its length (default 15)",
                     [&request](const std::string& value) {
                         unsigned long long number = 0;
                         // Zero is allowed here, unlike in the counts, and asks for a set that
                         // ends exactly at its length.
                         if (!ParseNumber(value, 600, number)) {
                             return std::string("the tolerance is a whole number of seconds, 0 to 600");
                         }
                         request.ToleranceSeconds = static_cast<double>(number);
                         return std::string();
                     });
    parser.addOption("--attempts", "N", "qso: how often each QSO is made afresh at most (default 50)",
                     [&request](const std::string& value) {
                         unsigned long long number = 0;
                         if (!ParseNumber(value, 100000, number) || number < 1) {
                             return std::string("the attempts are a whole number from 1 to 100000");
                         }
                         request.Attempts = static_cast<int>(number);
                         return std::string();
                     });
    parser.addOption("--group-length", "N", "groups: characters a group, 1 to 10 (default 5)",
                     [&request](const std::string& value) {
                         unsigned long long number = 0;
                         if (!ParseNumber(value, 10, number) || number < 1) {
                             return std::string("a group has 1 to 10 characters");
                         }
                         request.GroupLength = static_cast<int>(number);
                         return std::string();
                     });
    parser.addOption("--weak", "CHARS", "groups: characters to draw twice as often",
                     [&request](const std::string& value) {
                         request.Weak = value;
                         return std::string();
                     });
    parser.addOption("--words", "FILE", "words: the word list (default TAVIQ.WRD)",
                     [&request](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the word list needs a name");
                         }
                         request.WordList = value;
                         return std::string();
                     });
    AddGenerationOptions(parser, options);
    // An unset output stands for the default name, which cannot be built until the lesson is
    // known.
    parser.addOption("--output", "FILE", "the file written (default LESSONn.QST)", [&output](const std::string& value) {
        if (value.empty()) {
            return std::string("the file needs a name");
        }
        output = value;
        return std::string();
    });

    AddClassOptions(parser, group, "a lesson file");
    AddPracticeOptions(parser, group);

    settings::ProgramSettings settings;
    // A value means the command is over, and it may be 0, so the optional itself must be tested
    // and not the number in it. Only after this line do settings and options hold what the run
    // needs.
    if (const std::optional<int> ended = ParseGenerationCommand(parser, kHelp, arguments, options, settings)) {
        return *ended;
    }
    // Taken by the shared generation options, but a lesson decides the characters itself: a
    // requirement that were silently dropped would leave the teacher believing it was met.
    if (options.required || options.onMissing) {
        PrintError(std::string(options.required ? "--require" : "--on-missing") +
                   " does not apply to a lesson: its characters are the lesson's; --weak draws some more often\n"
                   "Try 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    if (group.roster && output) {
        PrintError("--students names each file after its student: leave --output out\n"
                   "Try 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    if (const std::string error = ClassOptionsError(group); !error.empty()) {
        PrintError(error + "\nTry 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    // With a roster the lesson may come from the student's entry instead, so writeClassFiles makes
    // this check for each student.
    if (!lessonGiven && !group.roster) {
        PrintError("say which lesson, as in: taviq generate-lesson --lesson 7\nTry 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    // The order is checked before the number, because the number is then measured against that
    // order.
    if (std::string error = lesson::CheckLessonOrder(settings.LessonOrder); !error.empty()) {
        PrintError("the lesson order " + settings.LessonOrder + " of the settings cannot be taught: " + error);
        return kUsageError;
    }
    if (std::string error = lesson::CheckLessonNumber(settings.LessonOrder, request.Lesson); !error.empty()) {
        PrintError("--lesson: " + error);
        return kUsageError;
    }
    // A count takes the place of the length, so the two are refused together. The request's own
    // Minutes cannot show the conflict, as it has a default; it is cleared so that the default
    // does not compete with the count.
    if (request.QsoCount > 0) {
        if (minutesGiven) {
            PrintError("give --minutes or --count, not both\nTry 'taviq generate-lesson --help'.");
            return kUsageError;
        }
        request.Minutes = 0;
    }
    request.PhraseClass = options.phraseClass.value_or(settings.QSOClass.Position);
    // Checked before any target is opened or roster read, and only for the kind that is made from
    // the scripts.
    if (request.Kind == lesson::LessonKind::Qsos && !ScriptsOpen(settings)) {
        return kUsageError;
    }

    if (group.roster) {
        return writeClassFiles(request, settings, options.seed, group, lessonGiven);
    }
    // With --lesson 7 and no --output the file is LESSON7.QST in the current directory.
    return writeLessonFile(request, settings, options.seed,
                           output.value_or("LESSON" + std::to_string(request.Lesson) + ".QST"));
}

} // namespace taviq::cli
