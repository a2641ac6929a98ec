// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/class_files.h"

#include "cli/terminal_ui.h"
#include "common/bounded_read.h"
#include "common/file_ops.h"
#include "common/random.h"
#include "copy_check/copy_check.h"
#include "copy_check/practice_choice.h"

#include <system_error>

namespace taviq::cli {

// Gives the commands that work on a whole class their shared options and the steps that follow
// from them. The two registering functions fill a ClassOptions while the command line is parsed;
// after that ClassOptionsError tells whether the options go together. The readers then turn the
// options into a roster, a history and a folder, printing the reason themselves and returning
// nullopt on failure, so a caller just has to stop. File and folder names are looked up whatever
// their case, so an existing one is used again.
void AddClassOptions(OptionParser& parser, ClassOptions& options, const std::string& what) {
    parser.addOption("--students", "FILE",
                     "the class roster (a name, lesson, seed a line): " + what +
                         " per student, named after the student",
                     [&options](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the roster needs a name");
                         }
                         options.roster = value;
                         return std::string();
                     });
    parser.addOption("--label", "WEEK", "with --students: the folder of the class's files, as in WEEK3",
                     [&options](const std::string& value) {
                         if (value.empty() || value.find('/') != std::string::npos || value == "." || value == "..") {
                             return std::string("the label is a folder name without /");
                         }
                         options.label = value;
                         return std::string();
                     });
}

void AddPracticeOptions(OptionParser& parser, ClassOptions& options) {
    // Set at registration, so that a --history parsed later replaces it. Calling this after
    // parsing would overwrite the user's choice.
    options.history = copy_check::DefaultHistoryPath();
    parser.addFlag("--practise",
                   "with --students: each student's material drills the characters of that student's last "
                   "scorings",
                   [&options] { options.practise = true; });
    parser.addOption("--history", "FILE", "the history --practise reads (default $XDG_DATA_HOME/taviq/scores.csv)",
                     [&options](const std::string& value) {
                         if (value.empty()) {
                             return std::string("the history needs a name");
                         }
                         options.history = value;
                         return std::string();
                     });
}

// A label counts as given when it is not empty, which holds because --label refuses an empty
// value. --history without --practise is accepted and has no effect on ReadPracticeHistory.
std::string ClassOptionsError(const ClassOptions& options) {
    if (!options.label.empty() && !options.roster) {
        return "--label names the folder of a class's files: give --students too";
    }
    if (options.practise && !options.roster) {
        return "--practise takes each student's characters from the history: give --students too";
    }
    return {};
}

std::optional<copy_check::History> ReadPracticeHistory(const ClassOptions& options) {
    // The existence test keeps a first run, with no scores yet, from ending in a read error. A
    // file that exists but cannot be read still does.
    if (!options.practise || !common::FileExists(options.history)) {
        return copy_check::History();
    }
    std::string bytes;
    if (const std::string error = copy_check::ReadCheckedFile(options.history, bytes); !error.empty()) {
        PrintError(error);
        return std::nullopt;
    }
    return copy_check::ReadHistory(bytes);
}

std::string PracticeOf(const copy_check::History& history, const course::Student& student) {
    return copy_check::StudentPractice(copy_check::RecordsOf(history, student.Name));
}

std::optional<course::Roster> ReadRosterFile(const std::string& file) {
    const common::BoundedRead read = common::ReadBoundedFile(common::FindFileAnyCase(file), common::kTextFileLimit);
    if (!read.bytes) {
        PrintError("Could not open the roster " + file + ": " + read.error);
        return std::nullopt;
    }
    course::Roster roster = course::ReadRoster(*read.bytes);
    // One fault rejects the whole roster, so no caller works through part of a class.
    if (!roster.Error.empty()) {
        PrintError(file + ": " + roster.Error);
        return std::nullopt;
    }
    return roster;
}

std::optional<std::filesystem::path> ClassFolder(const ClassOptions& options, bool make) {
    // An empty path is a valid answer here, not a failure: it stands for the current folder, and
    // StudentPath then uses the bare file name. Test the optional, not the path.
    if (options.label.empty()) {
        return std::filesystem::path();
    }
    const std::filesystem::path folder = common::FindFileAnyCase(options.label);
    if (make) {
        std::error_code ec;
        // A folder that already exists is no error to create_directories, so a second run with the
        // same label passes. The error_code form reports a failure here instead of throwing.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            PrintError("Could not create the folder " + folder.string() + ": " + ec.message());
            return std::nullopt;
        }
    }
    return folder;
}

std::filesystem::path StudentPath(const std::filesystem::path& folder, const course::Student& student,
                                  const std::string& extension) {
    const std::filesystem::path name = course::StudentFileName(student.Name) + extension;
    // The lookup is made on the joined path, so with a label the name is matched inside the
    // class's folder.
    return common::FindFileAnyCase(folder.empty() ? name : folder / name);
}

std::uint32_t ClassSeed(std::optional<std::uint32_t> seed) {
    // A given seed of 0 counts as given. Without one the clock is read at each call, so take the
    // value once per run and share it among the students.
    return seed.value_or(common::SystemClockSeed());
}

} // namespace taviq::cli
