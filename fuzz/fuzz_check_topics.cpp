// The topics file checker on any bytes.

#include "fuzz_check.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    taviq::common::DosText text(std::string(reinterpret_cast<const char*>(data), size));
    const auto check = taviq::script::CheckTopicsFile(text);
    taviq::fuzz::expectSoundResult(check, {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15}, 10);
    return 0;
}
