// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts that come from files (a checker's faulty line, file names) shown on a terminal with
// their control characters made visible, so that a script cannot retitle, recolour or clear
// the terminal: ESC shows as ^[, DEL as ^?, a C1 control as \x9b. Tab and line feed stay.
// Written to a pipe or a file, the text stays byte for byte.

#include <cstdio>
#include <string>
#include <string_view>

namespace taviq::cli {

std::string VisibleControlCharacters(std::string_view text);

// The text as it is to be written to the stream: made visible when the stream is a terminal.
std::string ForStream(std::FILE* stream, std::string_view text);

} // namespace taviq::cli
