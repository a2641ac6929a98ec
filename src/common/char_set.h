#pragma once
// A set over the 256 byte values, one bit per value.

#include <bitset>
#include <string>
#include <string_view>

namespace taviq::common {

class CharSet {
public:
    CharSet() = default;
    static CharSet of(std::string_view characters);

    bool contains(unsigned char c) const { return m_bits.test(c); }
    bool contains(char c) const { return contains(static_cast<unsigned char>(c)); }
    void insert(char c) { m_bits.set(static_cast<unsigned char>(c)); }
    void erase(char c) { m_bits.reset(static_cast<unsigned char>(c)); }
    void eraseAll(std::string_view characters);
    void clear() { m_bits.reset(); }
    bool empty() const { return m_bits.none(); }
    bool intersects(const CharSet& other) const { return (m_bits & other.m_bits).any(); }
    std::size_t size() const { return m_bits.count(); }

    // The members from first to last, in code order.
    std::string members(unsigned char first = 0, unsigned char last = 255) const;

    bool operator==(const CharSet&) const = default;

private:
    std::bitset<256> m_bits;
};

} // namespace taviq::common
