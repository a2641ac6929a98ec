// The phrase file checker on any bytes.

#include "fuzz_check.h"

#include <cstdint>
#include <string>

// Aborts unless the phrase checker returns 0 or a listed number; the final 0 excuses no error from
// having read a line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    taviq::common::DosText text(std::string(reinterpret_cast<const char*>(data), size));
    const auto check = taviq::script::CheckPhraseFile(text);
    taviq::fuzz::expectSoundResult(check, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}, 0);
    return 0;
}
