// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_copy.h"

#include <cstring>

namespace taviq::common {

// Hands each copy to the library; from and to must not overlap, as memcpy requires.
void CopyText(char* to, const char* from, std::size_t length) {
    std::memcpy(to, from, length);
}

void AppendText(std::string& out, std::string_view text) {
    out.append(text);
}

} // namespace taviq::common
