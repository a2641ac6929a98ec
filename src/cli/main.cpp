// SPDX-License-Identifier: GPL-3.0-or-later
// taviq: the command-line subcommands run on the core alone; without a subcommand the
// desktop program is loaded, so that the command line never pays for GUI start-up.
#include "cli/command_line.h"
#include "cli/standard_output.h"

int main(int argc, char** argv) {
    return taviq::cli::FinishStandardOutput(taviq::cli::run(argc, argv));
}
