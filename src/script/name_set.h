#pragma once
// A set of short names (topic names, section titles) held compactly: the bytes of all names
// in one string, and a table of their numbers with open addressing. A file of millions of
// names costs a few bytes per name beyond the names themselves, instead of a node and a
// string for each.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::script {

class NameSet {
public:
    bool contains(std::string_view name) const;
    // False when the name was there already.
    bool insert(std::string_view name);

private:
    std::string_view nameAt(std::uint32_t number) const;
    // Where the name is, or the free slot it would take.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
    void grow();

    std::string m_bytes;               // the names one after the other
    std::vector<std::uint32_t> m_ends; // where each name ends in m_bytes
    // 0: free; else the high half of the name's hash, then its number plus one, so that a
    // search passes other names without reading them.
    std::vector<std::uint64_t> m_slots;
};

// A hash of a short name, for tables that look names up.
std::uint64_t NameHash(std::string_view name);

} // namespace taviq::script
