// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the second station on the frequency sends: CQ calls, as a station looking for a
// contact sends them over and over, under a call sign of its own drawn from the seed.

#include <cstdint>
#include <string>

namespace taviq::sender {

// A call sign as the bands hear them: a prefix of one or two letters, a digit and a suffix
// of one to three letters ("DL3ABC", "K4XY").
std::string DrawQrmCall(std::uint64_t seed);

// "CQ CQ CQ DE DL3ABC DL3ABC K": one call, sent again after a pause.
std::string QrmText(std::uint64_t seed);

} // namespace taviq::sender
