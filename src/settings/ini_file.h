// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An INI file read and written the way the private profile functions do it: sections and
// keys are found whatever their case, values are trimmed, and writing a key changes only its
// own line, so other sections, other keys, comments and blank lines of the file stay as the
// user left them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::settings {

class IniFile {
public:
    IniFile() = default;
    // A line ends at CR LF, LF or CR.
    explicit IniFile(std::string_view bytes);

    // The value of the first such key in the first such section, or none.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The value cut to maxLength characters; the default when the key is missing.
    std::string text(std::string_view section, std::string_view key, std::string_view fallback,
                     std::size_t maxLength) const;

    // The leading decimal digits of the value (0 without digits, saturated at 2^32 - 1);
    // the default when the key is missing.
    std::uint32_t integer(std::string_view section, std::string_view key, std::uint32_t fallback) const;

    // Rewrites the key's line, or adds the key at the end of its section, or adds the
    // section at the end of the file. A line break in the value would split the line, so the
    // value ends at the first one.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // The whole file, every line ended by CR LF.
    std::string bytes() const;

private:
    struct Line {
        std::string raw;
        std::string section; // for a header line: its name, else empty
        std::string key;     // for a key line: its name, else empty
        std::string value;
        bool isHeader = false;
    };

    static Line parse(std::string raw);
    // Index of the header of the first section with this name, or npos.
    std::size_t findSection(std::string_view section) const;

    std::vector<Line> m_lines;
};

} // namespace taviq::settings
