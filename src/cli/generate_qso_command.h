// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq generate-qso: writes a QSO file from the script files, as QSO > Generate with GO!
// does, on the same settings, which it never changes.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when every QSO was written; 1 when generation failed or was stopped;
// 2 for a usage error, a script file that cannot be opened or a QSO file that cannot be written.
int RunGenerateQso(const std::vector<std::string>& arguments);

} // namespace taviq::cli
