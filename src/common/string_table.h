// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's string table: checker messages, the lines of the default script files and
// the menu hints of the status line, each found by its number.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::common {

// The text of the string, or none when the table has no string of that number.
std::optional<std::string_view> LoadString(int id);

// The string as loaded into a buffer with room for `room` characters: its first `room`
// characters, or none when the table has no string of that number.
std::optional<std::string> LoadString(int id, std::size_t room);

} // namespace taviq::common
