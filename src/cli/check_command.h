// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq check-topics / check-phrases: the script checkers on the terminal, reporting the
// first error in the FILE:LINE: form that editors jump to.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when the file has no error, 1 when it has one, 2 for a usage error or a
// file that cannot be opened.
int RunCheckTopics(const std::vector<std::string>& arguments);
int RunCheckPhrases(const std::vector<std::string>& arguments);

} // namespace taviq::cli
