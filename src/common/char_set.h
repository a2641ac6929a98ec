// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set over the 256 byte values, one bit per value.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace taviq::common {

// The characters a QSO can be required to hold (Character Checking lists them): capitals,
// digits, the punctuation from ' to ; and " $ = ?.
constexpr bool IsCheckableCharacter(char c) {
    return c == '"' || c == '$' || c == '=' || c == '?' || (c >= '\'' && c <= ';') || (c >= 'A' && c <= 'Z');
}

// Four words rather than a std::bitset: erasing the characters of every text of a QSO
// is then one unchecked store each.
class CharSet {
public:
    CharSet() = default;
    static CharSet of(std::string_view characters);

    bool contains(unsigned char c) const { return (m_words[c >> 6] >> (c & 63)) & 1; }
    bool contains(char c) const { return contains(static_cast<unsigned char>(c)); }
    void insert(char c) { m_words[wordOf(c)] |= bitOf(c); }
    void erase(char c) { m_words[wordOf(c)] &= ~bitOf(c); }
    void eraseAll(std::string_view characters) {
        for (char c : characters) {
            erase(c);
        }
    }
    void eraseAll(const CharSet& other) {
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            m_words[i] &= ~other.m_words[i];
        }
    }
    void insertAll(std::string_view characters) {
        for (char c : characters) {
            insert(c);
        }
    }
    void clear() { m_words = {}; }
    bool empty() const { return (m_words[0] | m_words[1] | m_words[2] | m_words[3]) == 0; }
    bool intersects(const CharSet& other) const {
        return ((m_words[0] & other.m_words[0]) | (m_words[1] & other.m_words[1]) | (m_words[2] & other.m_words[2]) |
                (m_words[3] & other.m_words[3])) != 0;
    }
    std::size_t size() const {
        const int members = std::popcount(m_words[0]) + std::popcount(m_words[1]) + std::popcount(m_words[2]) +
                            std::popcount(m_words[3]); // at most 256
        return static_cast<std::size_t>(members);
    }

    // The members from first to last, in code order.
    std::string members(unsigned char first = 0, unsigned char last = 255) const;

    bool operator==(const CharSet&) const = default;

private:
    static std::size_t wordOf(char c) { return static_cast<unsigned char>(c) >> 6; }
    static std::uint64_t bitOf(char c) { return std::uint64_t{1} << (static_cast<unsigned char>(c) & 63); }

    std::array<std::uint64_t, 4> m_words{};
};

} // namespace taviq::common
