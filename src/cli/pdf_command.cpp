// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_command.h"

#include "cli/class_files.h"
#include "cli/generation_options.h"
#include "cli/gui_launcher.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/input_file.h"
#include "common/replace_together.h"

#include <cstdio>
#include <optional>

namespace taviq::cli {

namespace {

// Checks the arguments and the input files, then builds an argument list for the PDF renderer and
// returns its exit status. Either named files go into one output, or a roster supplies the files
// together with a PDF path for each. The second way leaves output empty, and the code that builds
// the list tells the two apart by that. Every refusal made here returns kUsageError before the
// renderer is loaded.
void printUsage(const OptionParser& parser) {
    std::printf("Usage: taviq pdf FILE... --output OUT.pdf [--page a4|letter]\n"
                "       taviq pdf --students ROSTER [--label WEEK] [--page a4|letter]\n"
                "Writes the text files into one PDF file, one after the other, each starting on a new\n"
                "page, with the margins, lines and pages they have when Taviq prints them. The PDF\n"
                "replaces OUT.pdf only once it is complete; OUT.pdf may be - for standard output.\n"
                "With --students, each student's file of the label's folder goes into a PDF of its\n"
                "own beside it (WEEK3/Ann_Smith.QST into WEEK3/Ann_Smith.pdf).\n"
                "Each FILE is a text file of at most 16 MB.\n\nOptions:\n%s"
                "\nExit status: 0 when the PDF was written; 1 when it could not be written; 2 for a\n"
                "usage error or a file that cannot be read.\n",
                parser.helpText().c_str());
}

} // namespace

int RunPdf(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    // Only settingsFile is filled here, because AddGenerationOptions is not called; the type is
    // what ReadSettings takes.
    GenerationOptions options;
    std::optional<std::string> output;
    std::string page; // empty: the locale's paper
    bool help = false;
    ClassOptions group;

    OptionParser parser;
    parser.addOption("--output", "OUT.pdf", "the PDF file to write", [&output](const std::string& value) {
        if (value.empty()) {
            return std::string("the PDF file needs a name");
        }
        output = value;
        return std::string();
    });
    parser.addOption("--page", "a4|letter", "paper size (default: the locale's paper, A4 where it says none)",
                     [&page](const std::string& value) {
                         if (value != "a4" && value != "letter") {
                             return "a4 or letter, not '" + value + "'";
                         }
                         page = value;
                         return std::string();
                     });
    AddClassOptions(parser, group, "a PDF of the student's file");
    parser.addCommonOptions(options.settingsFile, help);
    parser.setArguments("FILE", SIZE_MAX, [&files](const std::string& value) {
        if (value.empty()) {
            return std::string("a text file needs a name");
        }
        files.push_back(value);
        return std::string();
    });

    std::string error = parser.parse(arguments);
    // Each check runs only while error is empty, so the first problem found is the one reported.
    // The checks that ask for missing arguments also look at help, so that --help can stand alone.
    if (error.empty()) {
        error = ClassOptionsError(group);
    }
    if (error.empty() && !help && group.roster && (!files.empty() || output)) {
        error = "--students puts each student's file of the label's folder into a PDF named after it: name no file "
                "and no --output";
    }
    if (error.empty() && !help && files.empty() && !group.roster) {
        error = "no text file given";
    }
    if (error.empty() && !help && !output && !group.roster) {
        error = "the PDF file to write needs --output OUT.pdf";
    }
    if (!error.empty()) {
        PrintError(error + "\nTry 'taviq pdf --help'.");
        return kUsageError;
    }
    if (help) {
        printUsage(parser);
        return 0;
    }
    settings::ProgramSettings settings;
    // Only the outcome of the read matters: the values are not used below, but an unreadable
    // settings file ends this command as it does the others.
    if (const std::string settingsError = ReadSettings(options, settings); !settingsError.empty()) {
        PrintError(settingsError);
        return kUsageError;
    }
    // A PDF of each student's file, beside it.
    std::vector<std::string> outputs;
    if (group.roster) {
        const std::optional<course::Roster> roster = ReadRosterFile(*group.roster);
        const std::optional<std::filesystem::path> folder = ClassFolder(group, false);
        if (!roster || !folder) {
            return kUsageError;
        }
        // Both lists grow in step, so outputs[i] belongs to files[i]. That holds because files is
        // still empty here: the check above refuses named files together with a roster.
        for (const course::Student& student : roster->Students) {
            files.push_back(StudentPath(*folder, student, ".QST").string());
            outputs.push_back(StudentPath(*folder, student, ".pdf").string());
        }
    }
    // Refused here, before the renderer and Qt are loaded, in the renderer's own words.
    for (const std::string& file : files) {
        // Sheets a killed run left half in place are completed before they are printed.
        common::CompleteInterruptedReplacements(std::filesystem::path(file).parent_path());
        // The contents are read only to find out whether the file is acceptable and are then
        // dropped; the renderer gets the path.
        std::string bytes;
        if (const std::string error =
                common::ReadInputFile(file, common::kDocumentFileLimit, common::InputContent::Text, bytes);
            !error.empty()) {
            PrintError(error);
            return kUsageError;
        }
        // Otherwise the finished PDF would replace one of the texts it was made from.
        if (output && common::IsSameFile(file, *output)) {
            PrintError("the PDF file " + *output + " is one of the text files: name another with --output OUT.pdf");
            return kUsageError;
        }
    }

    // The renderer's own argument list: output, page, then the files; or "--each", page, then
    // each file with its PDF.
    std::vector<std::string> moduleArguments{"taviq pdf", output.value_or("--each"), page};
    // The renderer takes --each in this place as the sign for pairs, so an output file really
    // called that is passed as ./--each, which names the same file.
    if (output && *output == "--each") {
        moduleArguments[1] = "./--each";
    }
    // With --output the list ends in A.TXT, B.TXT; with a roster it ends in WEEK3/Ann_Smith.QST,
    // WEEK3/Ann_Smith.pdf, and so on in pairs. An empty page keeps its place as an empty argument,
    // so the files always start at the same position.
    for (std::size_t i = 0; i < files.size(); ++i) {
        moduleArguments.push_back(files[i]);
        if (!output) {
            moduleArguments.push_back(outputs[i]);
        }
    }
    std::vector<char*> argv;
    argv.reserve(moduleArguments.size() + 1);
    for (std::string& argument : moduleArguments) {
        // The pointers lead into the strings of moduleArguments, so that vector must not change
        // from here until RunModule returns.
        argv.push_back(argument.data());
    }
    // argv ends with a null pointer that the count leaves out: one file with --output gives a
    // count of 4 and five entries.
    argv.push_back(nullptr);
    // The pages come from the desktop program's own renderer, so that a PDF made here is the
    // one the program makes; only this command loads it (and Qt with it).
    return RunModule("libtaviq_gui.so", "taviq_pdf_main", "PDF renderer", static_cast<int>(moduleArguments.size()),
                     argv.data());
}

} // namespace taviq::cli
