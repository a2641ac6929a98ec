// SPDX-License-Identifier: GPL-3.0-or-later
// The topics file checker on any bytes, in memory and read in parts as a file is.

#include "fuzz_check.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    taviq::common::DosText text(bytes);
    const auto check = taviq::script::CheckTopicsFile(text);
    taviq::fuzz::expectSoundResult(check, {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15}, 10);
    taviq::fuzz::expectSameInParts(
        bytes, check, [](taviq::common::DosTextStream& stream) { return taviq::script::CheckTopicsFile(stream); });
    return 0;
}
