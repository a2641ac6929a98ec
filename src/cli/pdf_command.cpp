#include "pdf_command.h"

#include "cli/gui_launcher.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

namespace taviq::cli {

namespace {

constexpr int kUsageError = 2;

void printUsage(const OptionParser& parser) {
    std::printf("Usage: taviq pdf FILE... --output OUT.pdf [--page a4|letter]\n"
                "Writes the text files into one PDF file, one after the other, each starting on a new\n"
                "page, with the margins, lines and pages they have when Taviq prints them. The PDF\n"
                "replaces OUT.pdf only once it is complete.\n\nOptions:\n%s"
                "\nExit status: 0 when the PDF was written; 1 when it could not be written; 2 for a\n"
                "usage error or a file that cannot be read.\n",
                parser.helpText().c_str());
}

// The reason a file cannot be read, empty when it can.
std::string unreadable(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        return std::strerror(errno);
    }
    char byte;
    file.read(&byte, 1);
    if (file.bad()) {
        return std::strerror(errno);
    }
    return {};
}

} // namespace

int RunPdf(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::string page; // empty: the locale's paper
    bool help = false;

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
    parser.addFlag("--help", "show this help", [&help] { help = true; });
    parser.setArguments("FILE", SIZE_MAX, [&files](const std::string& value) {
        if (value.empty()) {
            return std::string("a text file needs a name");
        }
        files.push_back(value);
        return std::string();
    });

    std::string error = parser.parse(arguments);
    if (error.empty() && !help && files.empty()) {
        error = "no text file given";
    }
    if (error.empty() && !help && !output) {
        error = "the PDF file to write needs --output OUT.pdf";
    }
    if (!error.empty()) {
        printError(error + "\nTry 'taviq pdf --help'.");
        return kUsageError;
    }
    if (help) {
        printUsage(parser);
        return 0;
    }
    for (const std::string& file : files) {
        if (const std::string reason = unreadable(file); !reason.empty()) {
            printError("cannot read " + file + ": " + reason);
            return kUsageError;
        }
    }

    // The renderer's own argument list: output, page, then the files.
    std::vector<std::string> moduleArguments{"taviq pdf", *output, page};
    moduleArguments.insert(moduleArguments.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& argument : moduleArguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The pages come from the desktop program's own renderer, so that a PDF made here is the
    // one the program makes; only this command loads it (and Qt with it).
    return runModule("libtaviq_gui.so", "taviq_pdf_main", "PDF renderer", static_cast<int>(moduleArguments.size()),
                     argv.data());
}

} // namespace taviq::cli
