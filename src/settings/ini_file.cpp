// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_file.h"

#include <algorithm>
#include <limits>

namespace taviq::settings {

namespace {

// Keeps a settings text as a list of lines, each with its raw text beside the section name or the
// key and value read from it. Lookups find the first header of a section and search the lines up
// to the next header, ignoring the case of ASCII letters. A change replaces or inserts single
// lines, so comments, blank lines and unreadable lines keep their text and order when everything
// is written out again from the raw text.
constexpr std::size_t npos = std::string::npos;

// The result is a view into s, so it must be used or copied before s goes away.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Only A to Z are folded, whatever the locale; other bytes, such as those of UTF-8 letters,
    // must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

IniFile::IniFile(std::string_view bytes) {
    // Editors that save UTF-8 may put a byte order mark in front of the first section.
    std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // A line break at the very end does not add an empty line after it, so reading and writing
    // repeatedly does not make the text grow.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            m_lines.push_back(parse(std::string(bytes.substr(start))));
            break;
        }
        m_lines.push_back(parse(std::string(bytes.substr(start, end - start))));
        start = end + 1;
        // CR LF counts as one break; taken separately, the LF would add a blank line after each
        // line.
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
}

IniFile::Line IniFile::parse(std::string raw) {
    Line line;
    const std::string_view content = trimmed(raw);
    if (!content.empty() && content.front() == '[') {
        const std::string_view inside = content.substr(1);
        line.isHeader = true;
        // Text after the bracket is ignored, and without a closing bracket the whole rest of the
        // line is the name.
        line.section = std::string(trimmed(inside.substr(0, inside.find(']'))));
    } else if (!content.empty() && content.front() != ';') {
        // The first equals sign divides the line, so "a=b=c" has key "a" and value "b=c". A line
        // without one keeps an empty key, which lookups pass over.
        const auto equals = content.find('=');
        if (equals != std::string_view::npos) {
            line.key = std::string(trimmed(content.substr(0, equals)));
            line.value = std::string(trimmed(content.substr(equals + 1)));
        }
    }
    // Has to come last: content is a view into raw, and moving raw earlier would leave it
    // dangling.
    line.raw = std::move(raw);
    return line;
}

std::size_t IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isHeader && equalIgnoringCase(m_lines[i].section, section)) {
            return i;
        }
    }
    return npos;
}

// A key with nothing after its equals sign gives an empty string, not nullopt. Of repeated keys in
// the section, the first counts.
std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == npos) {
        return std::nullopt;
    }
    for (std::size_t i = header + 1; i < m_lines.size() && !m_lines[i].isHeader; ++i) {
        if (!m_lines[i].key.empty() && equalIgnoringCase(m_lines[i].key, key)) {
            return m_lines[i].value;
        }
    }
    return std::nullopt;
}

// The limit is in bytes and also cuts the fallback.
std::string IniFile::text(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t maxLength) const {
    std::string result = value(section, key).value_or(std::string(fallback));
    if (result.size() > maxLength) {
        result.resize(maxLength);
    }
    return result;
}

// The fallback serves only a missing key. Reading stops at the first character that is not a
// digit, so "12px" gives 12, while "-5" and an empty value give 0.
std::uint32_t IniFile::integer(std::string_view section, std::string_view key, std::uint32_t fallback) const {
    const auto found = value(section, key);
    if (!found) {
        return fallback;
    }
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t number = 0;
    for (char c : *found) {
        if (c < '0' || c > '9') {
            break;
        }
        // Held at the limit after each digit, so the 64-bit product cannot overflow however many
        // digits follow; "99999999999" gives 4294967295.
        number = std::min<std::uint64_t>(number * 10 + static_cast<std::uint64_t>(c - '0'), limit);
    }
    return static_cast<std::uint32_t>(number);
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    // Cut at the first line break, since the rest would be read back as lines of its own.
    value = value.substr(0, value.find_first_of("\r\n"));
    const std::string raw = std::string(key) + "=" + std::string(value);

    std::size_t header = findSection(section);
    if (header == npos) {
        // Sets the new section off with a blank line, unless the text is empty or already ends in
        // one.
        if (!m_lines.empty() && !trimmed(m_lines.back().raw).empty()) {
            m_lines.push_back(parse(""));
        }
        // Appended, not "[" + section: GCC 12 at -O3 sees a false overlap (-Wrestrict) there.
        std::string headerLine(1, '[');
        headerLine += section;
        headerLine += ']';
        m_lines.push_back(parse(headerLine));
        m_lines.push_back(parse(raw));
        return;
    }
    // A new key goes after the section's last non-blank line, so the blank line that
    // separates it from the next section stays in place.
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < m_lines.size() && !m_lines[i].isHeader; ++i) {
        if (!m_lines[i].key.empty() && equalIgnoringCase(m_lines[i].key, key)) {
            // The line is written anew, so blanks that stood around the old key and value are not
            // kept.
            m_lines[i] = parse(raw);
            return;
        }
        // With the header at 0, a key at 1 and a blank line at 2, insertAt becomes 2: the new key
        // goes there and the blank line moves to 3.
        if (!trimmed(m_lines[i].raw).empty()) {
            insertAt = i + 1;
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), parse(raw));
}

// Each line, the last included, ends in CR LF whatever break it was read with, and a byte order
// mark skipped on reading is not written.
std::string IniFile::bytes() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

} // namespace taviq::settings
