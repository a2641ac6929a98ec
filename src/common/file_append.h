// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding lines to the end of a log the program keeps (the score history). Only a regular file
// is appended to, never through a link, a FIFO or a device, and never a read-only one; the
// file is locked while a line goes in, so that runs at the same time neither mix their lines
// nor both write the header of a new file. A line that cannot be written whole is taken back.

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::common {

// Appends bytes to the file, creating it and its folder first when missing; a new or empty
// file first gets header. what names the file in messages ("history file"). Returns an error
// text "Could not write the history file F: REASON", empty on success.
[[nodiscard]] std::string AppendToFile(const std::filesystem::path& file, std::string_view what,
                                       std::string_view header, std::string_view bytes);

} // namespace taviq::common
