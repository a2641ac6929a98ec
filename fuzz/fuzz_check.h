// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every checker result must satisfy, whatever the input.

#include "script/script_check.h"

#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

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

// The check of the bytes read in parts of a few bytes, as a checked file is read, must give
// what the check of the bytes in memory gave.
template <typename Check>
void expectSameInParts(std::string_view bytes, const script::ScriptCheck& inMemory, Check check) {
    const int fd = ::memfd_create("checked", 0);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        std::abort();
    }
    common::DosTextStream stream(fd, bytes.size(), 7);
    const script::ScriptCheck inParts = check(stream);
    ::close(fd);
    if (!stream.error().empty() || inParts.LineNumber != inMemory.LineNumber ||
        inParts.Result.ErrorCode != inMemory.Result.ErrorCode ||
        inParts.Result.ErrorLine != inMemory.Result.ErrorLine) {
        std::abort();
    }
}

} // namespace taviq::fuzz
