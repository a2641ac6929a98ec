// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq generate-lesson: writes a code file for a lesson of the course, code groups, words
// or QSOs in the characters the lesson has taught, lasting the minutes asked for.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when the file was written; 1 when the lesson's material could not be made;
// 2 for a usage error or a file that cannot be read or written.
int RunGenerateLesson(const std::vector<std::string>& arguments);

} // namespace taviq::cli
