// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version test of start-up: Taviq needs Qt 6.4 or later at run time.

namespace taviq::app {

inline constexpr int kRequiredQtMajor = 6;
inline constexpr int kRequiredQtMinor = 4;

// True when a version text such as "6.4.2" (what qVersion() returns) is at least 6.4;
// a text that is not a version counts as too old.
bool QtVersionSufficient(const char* runningVersion);

} // namespace taviq::app
