// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths as long as users make them and as the system takes (up to 4,095 bytes), for tests of
// every place that holds a path.

#include <QString>

namespace taviq::test {

// The lengths in bytes that a long-path table covers: just past the old 79-character limit,
// the old 255-character line, and near the system's limit.
inline constexpr int kLongPathLengths[] = {80, 255, 4000};

// A path of exactly `bytes` bytes: `base`, then folders named "Morse class 2027 ddd..." of at
// most 200 bytes each, then `fileName`. With `makeFolders` the folders are created. `base`
// plus `fileName` must leave room for one short folder.
QString LongPath(const QString& base, int bytes, const QString& fileName, bool makeFolders = false);

} // namespace taviq::test
