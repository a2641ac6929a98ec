// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoding a text file is read in and written back in. Files of the old program are
// Latin-1, one byte a character; files written by today's editors are often UTF-8. A file
// that is valid UTF-8 and holds a byte above 127 is UTF-8 in practice (Latin-1 text almost
// never forms valid multi-byte sequences); every other file is Latin-1, so that plain ASCII
// and the old files read as they always did.

#include <string_view>

namespace taviq::common {

enum class TextEncoding { Latin1, Utf8 };

[[nodiscard]] TextEncoding DetectTextEncoding(std::string_view bytes);

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no sequence cut
// short, no overlong form, no surrogate and nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

} // namespace taviq::common
