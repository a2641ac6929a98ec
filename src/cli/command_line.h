// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of taviq: subcommands, or the desktop program.

namespace taviq::cli {

int run(int argc, char** argv);

} // namespace taviq::cli
