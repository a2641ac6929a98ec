// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A settings file written by hand, as a test starts the program on it.

#include "support/file_bytes.h"

#include <QByteArray>
#include <filesystem>
#include <string>

namespace taviq::test {

// The [Taviq] section with CheckFlags=1, so that the program takes the file as it is rather
// than as a first start, then the given keys (lines ended by CR LF).
inline void writeSettingsFile(const std::filesystem::path& path, const std::string& keys = {}) {
    writeBytes(path, QByteArray::fromStdString("[Taviq]\r\nCheckFlags=1\r\n" + keys));
}

} // namespace taviq::test
