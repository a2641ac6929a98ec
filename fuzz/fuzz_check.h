#pragma once
// What every checker result must satisfy, whatever the input.

#include <cstdlib>
#include <initializer_list>

#include "script/script_check.h"

namespace taviq::fuzz {

inline void expectSoundResult(const script::ScriptCheck& check, std::initializer_list<int> errorNumbers,
                              int noHeaderError) {
    const auto& result = check.Result;
    bool known = result.ErrorCode == 0;
    for (int number : errorNumbers) {
        known = known || result.ErrorCode == number;
    }
    if (!known || check.LineNumber < 0 || result.ErrorLine.size() > script::kErrorFieldLength) {
        std::abort();
    }
    // Only the end-of-file error may come before any line was read.
    if (result.ErrorCode > 0 && result.ErrorCode != noHeaderError && check.LineNumber == 0) {
        std::abort();
    }
}

} // namespace taviq::fuzz
