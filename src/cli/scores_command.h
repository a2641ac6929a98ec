// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq scores: the class at a glance from the history of scorings, as a table or CSV.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when shown; 2 for a usage error or a history that cannot be read.
int RunScores(const std::vector<std::string>& arguments);

} // namespace taviq::cli
