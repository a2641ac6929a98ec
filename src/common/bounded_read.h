// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an input file whole, within a limit. Only a regular file is read, and it is opened
// so that a FIFO or a device named by mistake never blocks the program; a file above the
// limit (a huge sparse file, a device under a harmless name) is refused before it fills memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace taviq::common {

// Scripts, templates and the files opened in an editor.
inline constexpr std::uint64_t kTextFileLimit = std::uint64_t{256} << 20;
// The settings file.
inline constexpr std::uint64_t kSettingsFileLimit = std::uint64_t{64} << 10;

struct BoundedRead {
    std::optional<std::string> bytes; // the whole file, or nothing
    std::string error;                // why not, for "Could not open FILE: ERROR"
};

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::uint64_t limit);

// The same in two steps, for a caller that keeps the file open to look at it again later:
// the descriptor (or -1, with errno set), opened as ReadBoundedFile opens a file, and the
// reading of a file so opened, from its start.
int OpenForReading(const std::filesystem::path& path);
BoundedRead ReadBoundedFile(int fd, std::uint64_t limit);

// Why a file so opened is not read, for a reader that reads it in parts: it is no regular
// file, or larger than the limit. Empty when it may be read.
[[nodiscard]] std::string ReadRefusal(int fd, std::uint64_t limit);

// The limit as a reader sees it: "256 MB", "64 KB".
std::string SizeText(std::uint64_t bytes);
// Why a file past the limit is not read: "it is larger than 256 MB".
std::string LargerThanText(std::uint64_t limit);

} // namespace taviq::common
