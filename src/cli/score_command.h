// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq score SOURCE COPY: a student's copy scored against the code source it was copied
// from, as plain text or as CSV.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when scored, 1 when the score could not be added to the history,
// 2 for a usage error or a file that cannot be read or compared.
int RunScore(const std::vector<std::string>& arguments);

} // namespace taviq::cli
