// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq audio: writes the Morse audio of a QSO file, a code source or any text, in the
// format its output's extension names, on the speeds and sound of the settings file.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when the file was written; 1 when it could not be written; 2 for a usage
// error or an input or settings file that cannot be read.
int RunAudio(const std::vector<std::string>& arguments);

} // namespace taviq::cli
