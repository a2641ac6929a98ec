// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS text as the program reads it: a line ends at CR, at LF, or at CR LF (users edit
// scripts with editors that write bare LF), and the character 26 (Ctrl+Z) ends the text.
// The whole file is held in memory, so a reader can go back to any byte offset.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::common {

inline constexpr char kEndOfFileMark = 26;

class DosText {
public:
    DosText() = default;
    explicit DosText(std::string bytes);

    // The file's bytes, read by the shared reader within the limit of scripts; nothing when
    // it cannot be read.
    static std::optional<DosText> open(const std::filesystem::path& path);

    // True at the end of the bytes or at a Ctrl+Z.
    bool atEnd() const;

    // Reads up to the next line end; keeps at most maxLength characters and skips the rest.
    // fullLength, when given, receives the length of the whole line.
    std::string readLine(std::size_t maxLength, std::size_t* fullLength = nullptr);

    std::size_t position() const { return m_position; }
    void seek(std::size_t position);
    std::string_view bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_end = 0; // first Ctrl+Z, or the size
    std::size_t m_position = 0;
};

// Upper-cases the letters a to z only.
void ToUpperAscii(std::string& text);
char ToUpperAscii(char c);
// The text with the letters A to Z lower-cased, and nothing else changed.
std::string ToLowerAscii(std::string_view text);

} // namespace taviq::common
