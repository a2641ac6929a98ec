// SPDX-License-Identifier: GPL-3.0-or-later
// The QSO file layout of section texts, with the column carried from text to text.
// Input: the starting column (one byte), then texts, each preceded by its length (one byte).

#include "qso/qso_writer.h"
#include "script/script_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace taviq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    int column = data[0];
    std::size_t at = 1;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        const std::string_view text(reinterpret_cast<const char*>(data) + at + 1, length);
        at += 1 + length;
        qso::StringWriter out;
        qso::WriteWrapped(text, out, column);
        // The text, held to 255 characters with its break, and the line end after an "@" part.
        if (column < 0 || out.bytes().size() > script::kSectionTextLength + 2) {
            std::abort();
        }
    }
    return 0;
}
