// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a command reads a file it was given: only a regular file, opened so that a FIFO
// or a device never blocks, within a stated size limit, and, where a text is expected,
// refused when its bytes are binary. Every refusal has one shape, with its reason:
// "Could not read COPY.TXT: it is a folder".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::common {

// A text to send or to print: some thousand pages, far more than any code source or QSO.
inline constexpr std::uint64_t kDocumentFileLimit = std::uint64_t{16} << 20;

enum class InputContent { Text, Any };

// Reads the file whole into bytes. Returns the refusal, empty on success.
[[nodiscard]] std::string ReadInputFile(const std::filesystem::path& path, std::uint64_t limit, InputContent content,
                                        std::string& bytes);

// The same rules for a reader that reads the file in parts: the file open as fd (opened with
// OpenForReading) is looked at, and the start of a text probed for binary bytes. Returns the
// refusal naming path, empty when it may be read.
[[nodiscard]] std::string InputRefusal(int fd, const std::filesystem::path& path, std::uint64_t limit,
                                       InputContent content);

// The first count bytes of a file (fewer when it is shorter), for a reader that only looks at
// how a file begins (a program's mark): the same rules, whatever the file's size. Returns the
// refusal, empty on success.
[[nodiscard]] std::string ReadFileStart(const std::filesystem::path& path, std::size_t count, std::string& bytes);

// The refusal of a file that cannot be read, in the one shape: "Could not read F: REASON".
std::string InputRefusalText(const std::filesystem::path& path, std::string_view reason);

// Whether the bytes look like a binary file rather than text: a NUL byte, or many control
// characters other than tab, line ends, form feed and Ctrl+Z, in the file's start.
bool LooksBinary(std::string_view bytes);

// Whether the two names lead to one file (the same device and inode, through links too).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace taviq::common
