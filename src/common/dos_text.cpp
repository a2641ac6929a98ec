// SPDX-License-Identifier: GPL-3.0-or-later
#include "dos_text.h"

#include "common/bounded_read.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace taviq::common {

DosText::DosText(std::string bytes) : m_bytes(std::move(bytes)) {
    const auto mark = m_bytes.find(kEndOfFileMark);
    m_end = mark == std::string::npos ? m_bytes.size() : mark;
}

std::optional<DosText> DosText::open(const std::filesystem::path& path) {
    BoundedRead read = ReadBoundedFile(path, kTextFileLimit);
    if (!read.bytes) {
        return std::nullopt;
    }
    return DosText(std::move(*read.bytes));
}

bool DosText::atEnd() const {
    return m_position >= m_end;
}

std::string DosText::readLine(std::size_t maxLength, std::size_t* fullLength) {
    const std::size_t start = std::min(m_position, m_end);
    const char* begin = m_bytes.data() + start;
    const char* end = m_bytes.data() + m_end;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const auto length = static_cast<std::size_t>(stop - begin);
    if (fullLength) {
        *fullLength = length;
    }
    std::string line(begin, std::min(length, maxLength));
    std::size_t next = start + length;
    if (next < m_end) {
        const bool cr = m_bytes[next] == '\r';
        ++next;
        if (cr && next < m_end && m_bytes[next] == '\n') {
            ++next;
        }
    }
    m_position = next;
    return line;
}

void DosText::seek(std::size_t position) {
    m_position = std::min(position, m_bytes.size());
}

char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void ToUpperAscii(std::string& text) {
    // Eight bytes at a time: a script is upper-cased whole when it is read. In each byte
    // below 128, adding to its low seven bits sets the top bit from 'a' on and from past 'z'
    // on, without a carry into the next byte; the letters between lose 0x20.
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t seven = word & ~highs;
        const std::uint64_t fromA = seven + ones * (0x80 - 'a');
        const std::uint64_t pastZ = seven + ones * (0x80 - 'z' - 1);
        const std::uint64_t letters = fromA & ~pastZ & ~word & highs;
        word -= letters >> 2; // 0x80 >> 2 is 'a' - 'A'
        std::memcpy(text.data() + i, &word, 8);
    }
    for (; i < text.size(); ++i) {
        text[i] = ToUpperAscii(text[i]);
    }
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace taviq::common
