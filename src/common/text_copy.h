// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying a short text of a length known only when the program runs.

#include <cstddef>
#include <string>
#include <string_view>

namespace taviq::common {

// A call of memcpy, kept out of line: inlined, a copy whose length the compiler knows to be
// short becomes "rep movs", which takes longer to start than such texts take to copy.
void CopyText(char* to, const char* from, std::size_t length);
// out += text, for the same reason.
void AppendText(std::string& out, std::string_view text);

} // namespace taviq::common
