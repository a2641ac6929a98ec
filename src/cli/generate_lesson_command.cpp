// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_lesson_command.h"

#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/bounded_read.h"
#include "common/file_ops.h"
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

constexpr int kNotMade = 1;
constexpr double kLongestMinutes = 120;

const CommandHelp kHelp{"generate-lesson",
                        "Usage: taviq generate-lesson --lesson N [options]\n"
                        "       taviq generate-lesson --students FILE [--label WEEK] [--lesson N] [options]\n"
                        "Writes a code file for lesson N of the course: lesson N teaches the first N + 1\n"
                        "characters of the lesson order (LCWO's Koch order unless [Lessons] Order in the\n"
                        "settings file says otherwise). The file starts with its speed line and is read by\n"
                        "Listen, taviq audio, taviq pdf and taviq score like any other. With --students,\n"
                        "each student of the roster gets a file named after the student (Ann_Smith.QST), in\n"
                        "the lesson the roster gives or --lesson, from a seed of its own: the roster's, or one\n"
                        "made from --seed and the student's place.\n"
                        "  groups  random code groups, the lesson's newest character and the --weak ones drawn\n"
                        "          more often\n"
                        "  words   words of the word list and the topics file made of the lesson's characters\n"
                        "  qso     QSOs of the phrase file; one that sends a character outside the lesson is\n"
                        "          made afresh, and so is one that would carry the set past its length, so\n"
                        "          that the set ends at a QSO's end within the tolerance\n\n"
                        "Options:\n",
                        "\n--require and --on-missing do not apply: the lesson says what a QSO may hold.\n"
                        "Exit status: 0 when the file was written; 1 when the lesson's material could not be\n"
                        "made (the reason is given); 2 for a usage error or a file that cannot be read or written.\n"};

std::string parseMinutes(const std::string& value, double& minutes, double lowest) {
    char* end = nullptr;
    const double read = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(read) || read < lowest || read > kLongestMinutes) {
        return "give a number from " + std::string(lowest > 0 ? "0.1" : "0") + " to 120";
    }
    minutes = read;
    return {};
}

// Makes and writes one lesson file; prints its summary. Returns the exit status.
int writeLessonFile(const lesson::LessonRequest& request, const settings::ProgramSettings& settings,
                    std::optional<std::uint32_t> seed, const std::filesystem::path& target) {
    common::Random random(seed);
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
    if (const std::string error = save.commit(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    std::printf("%s: %s\n", target.string().c_str(), file.Summary.c_str());
    return 0;
}

// One file per student of the roster, in the label's folder.
int writeClassFiles(const lesson::LessonRequest& request, const settings::ProgramSettings& settings,
                    std::optional<std::uint32_t> seed, const std::string& rosterFile, const std::string& label,
                    bool lessonGiven) {
    const common::BoundedRead read =
        common::ReadBoundedFile(common::FindFileAnyCase(rosterFile), common::kTextFileLimit);
    if (!read.bytes) {
        PrintError("Could not open the roster " + rosterFile + ": " + read.error);
        return kUsageError;
    }
    const course::Roster roster = course::ReadRoster(*read.bytes);
    if (!roster.Error.empty()) {
        PrintError(rosterFile + ": " + roster.Error);
        return kUsageError;
    }
    for (const course::Student& student : roster.Students) {
        if (!student.Lesson && !lessonGiven) {
            PrintError(rosterFile + ":" + std::to_string(student.Line) + ": " + student.Name +
                       " has no lesson; give it there or with --lesson");
            return kUsageError;
        }
        if (student.Lesson) {
            if (std::string error = lesson::CheckLessonNumber(settings.LessonOrder, *student.Lesson); !error.empty()) {
                PrintError(rosterFile + ":" + std::to_string(student.Line) + ": " + error);
                return kUsageError;
            }
        }
    }
    const std::filesystem::path folder = label.empty() ? std::filesystem::path(".") : std::filesystem::path(label);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        PrintError("Could not create the folder " + folder.string() + ": " + ec.message());
        return kUsageError;
    }
    // Without a seed of its own, each student's text comes from the run's seed and the
    // student's place: with --seed the class's files come out the same again.
    const std::uint32_t runSeed = seed.value_or(common::SystemClockSeed());
    int status = 0;
    for (std::size_t i = 0; i < roster.Students.size(); ++i) {
        const course::Student& student = roster.Students[i];
        lesson::LessonRequest own = request;
        own.Lesson = student.Lesson.value_or(request.Lesson);
        const std::filesystem::path target = label.empty()
                                                 ? std::filesystem::path(course::StudentFileName(student.Name) + ".QST")
                                                 : folder / (course::StudentFileName(student.Name) + ".QST");
        status = std::max(status, writeLessonFile(own, settings, course::StudentSeed(student, runSeed, i), target));
        if (status == kUsageError) {
            break;
        }
    }
    return status;
}

} // namespace

int RunGenerateLesson(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    lesson::LessonRequest request;
    bool lessonGiven = false;
    bool minutesGiven = false;
    std::optional<std::string> output;
    std::optional<std::string> students;
    std::string label;

    OptionParser parser;
    parser.addOption("--lesson", "N", "the lesson, from 1 (the first two characters)", [&](const std::string& value) {
        unsigned long long number = 0;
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
    parser.addOption("--output", "FILE", "the file written (default LESSONn.QST)", [&output](const std::string& value) {
        if (value.empty()) {
            return std::string("the file needs a name");
        }
        output = value;
        return std::string();
    });

    parser.addOption("--students", "FILE", "one file per student of the roster (a name, lesson, seed a line)",
                     [&students](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the roster needs a name");
                         }
                         students = value;
                         return std::string();
                     });
    parser.addOption("--label", "WEEK", "with --students: the folder of the files, as in WEEK3",
                     [&label](const std::string& value) {
                         if (value.empty() || value.find('/') != std::string::npos || value == "." || value == "..") {
                             return std::string("the label is a folder name without /");
                         }
                         label = value;
                         return std::string();
                     });

    settings::ProgramSettings settings;
    if (const std::optional<int> ended = ParseGenerationCommand(parser, kHelp, arguments, options, settings)) {
        return *ended;
    }
    if (students && output) {
        PrintError("--students names each file after its student: leave --output out\n"
                   "Try 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    if (!label.empty() && !students) {
        PrintError("--label names the folder of a class's files: give --students too\n"
                   "Try 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    if (!lessonGiven && !students) {
        PrintError("say which lesson, as in: taviq generate-lesson --lesson 7\nTry 'taviq generate-lesson --help'.");
        return kUsageError;
    }
    if (std::string error = lesson::CheckLessonOrder(settings.LessonOrder); !error.empty()) {
        PrintError("the lesson order " + settings.LessonOrder + " of the settings cannot be taught: " + error);
        return kUsageError;
    }
    if (std::string error = lesson::CheckLessonNumber(settings.LessonOrder, request.Lesson); !error.empty()) {
        PrintError("--lesson: " + error);
        return kUsageError;
    }
    if (request.QsoCount > 0) {
        if (minutesGiven) {
            PrintError("give --minutes or --count, not both\nTry 'taviq generate-lesson --help'.");
            return kUsageError;
        }
        request.Minutes = 0;
    }
    request.PhraseClass = options.phraseClass.value_or(settings.QSOClass.Position);
    if (request.Kind == lesson::LessonKind::Qsos && !ScriptsOpen(settings)) {
        return kUsageError;
    }

    if (students) {
        return writeClassFiles(request, settings, options.seed, *students, label, lessonGiven);
    }
    return writeLessonFile(request, settings, options.seed,
                           output.value_or("LESSON" + std::to_string(request.Lesson) + ".QST"));
}

} // namespace taviq::cli
