// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of short names (topic names, section titles) held compactly: the bytes of all names
// in one string, and a table of their numbers with open addressing. A file of millions of
// names costs a few bytes per name beyond the names themselves, instead of a node and a
// string for each.

#include "script/table_memory.h"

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

    // Room for that many names, taken from the system as they come: a set that will hold
    // them then neither copies its names as it grows nor places them again.
    void reserve(std::size_t names);

    // The same with the name's NameHash already taken, and a hint to fetch the memory a
    // later look for that hash reads, so that a caller a few names ahead need not wait for it.
    bool contains(std::string_view name, std::uint64_t hash) const;
    bool insert(std::string_view name, std::uint64_t hash);
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(m_slots.data() + (hash & (m_slots.size() - 1))); }

private:
    std::string_view nameAt(std::uint32_t number) const;
    // Where the name is, or the free slot it would take.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
    void grow();

    std::string m_bytes;               // the names one after the other
    std::vector<std::uint32_t> m_ends; // where each name ends in m_bytes
    // 0: free; else the low half of the name's hash, then its number plus one, so that a
    // search passes other names without reading them.
    std::vector<std::uint64_t, TableMemory<std::uint64_t>> m_slots =
        std::vector<std::uint64_t, TableMemory<std::uint64_t>>(64); // never empty
};

// A hash of a short name, for tables that look names up.
std::uint64_t NameHash(std::string_view name);

} // namespace taviq::script
