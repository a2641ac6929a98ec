// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_qso_command.h"

#include "cli/generation_options.h"
#include "cli/option_parser.h"
#include "cli/terminal_ui.h"
#include "common/file_save.h"
#include "qso/qso_run.h"

#include <cstdio>
#include <limits>

namespace taviq::cli {

namespace {

constexpr int kGenerationFailed = 1;

const CommandHelp kHelp{"generate-qso",
                        "Usage: taviq generate-qso [options]\n"
                        "Writes a QSO file from the phrase and topics files, as QSO > Generate with GO! does.\n"
                        "Each option falls back to the settings file, which is never changed.\n\n"
                        "Options:\n",
                        "\nExit status: 0 when every QSO was written; 1 when generation failed or was\n"
                        "stopped; 2 for a usage error, a script file that cannot be opened or a QSO file\n"
                        "that cannot be written.\n"};

} // namespace

int RunGenerateQso(const std::vector<std::string>& arguments) {
    GenerationOptions options;
    std::optional<int> count;
    std::optional<std::string> output;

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
    parser.addOption("--output", "FILE", "the QSO file (default: QSOFilename)", [&output](const std::string& value) {
        if (value.empty()) {
            return std::string("the QSO file needs a name");
        }
        output = value;
        return std::string();
    });

    settings::ProgramSettings settings;
    if (const std::optional<int> ended = ParseGenerationCommand(parser, kHelp, arguments, options, settings)) {
        return *ended;
    }
    if (!ScriptsOpen(settings)) {
        return kUsageError;
    }

    // The QSO file is checked before the run, so that a read-only or unreachable one costs
    // no generation; a link is written at its target, a device or FIFO written through.
    const std::filesystem::path target = output.value_or(settings.QSOFilename);
    common::FileSave save(target, "QSO file");
    if (const std::string error = save.open(); !error.empty()) {
        PrintError(error);
        return kUsageError;
    }
    qso::FileWriter out(save.output());
    TerminalUi ui(stdin, stderr);
    common::Random random(options.seed);
    const int wanted = count.value_or(settings.QSONum.Position);
    const qso::QsoRunResult result = qso::RunQsoGeneration(
        settings, wanted, options.phraseClass.value_or(settings.QSOClass.Position), out, ui.ui(), ui, random);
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

} // namespace taviq::cli
