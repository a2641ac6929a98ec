// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_set.h"

#include <cstring>

namespace taviq::script {

std::uint64_t NameHash(std::string_view name) {
    // FNV-1a over eight bytes at a time, then mixed: names are short, and the table needs
    // only well-spread low bits.
    std::uint64_t h = 0xCBF29CE484222325u ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, 8);
        h = (h ^ word) * 0x100000001B3u;
        h ^= h >> 29;
    }
    for (; i < name.size(); ++i) {
        h = (h ^ static_cast<unsigned char>(name[i])) * 0x100000001B3u;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    return h;
}

std::string_view NameSet::nameAt(std::uint32_t number) const {
    const std::uint32_t begin = number == 0 ? 0 : m_ends[number - 1];
    return std::string_view(m_bytes).substr(begin, m_ends[number] - begin);
}

namespace {

// A slot holds the low half of its name's hash above the name's number plus one. The slot a
// name belongs in is given by those low bits, so that a growing table places its names again
// without hashing them; names met in one run of slots differ in the bits above the table's size.
std::uint64_t tagOf(std::uint64_t hash) {
    return hash << 32;
}

} // namespace

std::size_t NameSet::slotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_slots[slot];
        if (entry == 0 ||
            ((entry & 0xFFFFFFFF00000000u) == tagOf(hash) && nameAt(static_cast<std::uint32_t>(entry) - 1) == name)) {
            return slot;
        }
    }
}

bool NameSet::contains(std::string_view name) const {
    return contains(name, NameHash(name));
}

bool NameSet::contains(std::string_view name, std::uint64_t hash) const {
    return m_slots[slotOf(name, hash)] != 0;
}

void NameSet::reserve(std::size_t names) {
    m_ends.reserve(names);
    m_bytes.reserve(names * 8);
    std::size_t slots = m_slots.size();
    while (slots < 2 * names) {
        slots *= 2;
    }
    if (slots > m_slots.size() && m_ends.empty()) {
        m_slots.assign(slots, 0);
    }
}

void NameSet::grow() {
    std::vector<std::uint64_t, TableMemory<std::uint64_t>> slots(m_slots.size() * 2, 0);
    m_slots.swap(slots);
    for (const std::uint64_t entry : slots) {
        if (entry != 0) {
            std::size_t slot = (entry >> 32) & (m_slots.size() - 1);
            while (m_slots[slot] != 0) {
                slot = (slot + 1) & (m_slots.size() - 1);
            }
            m_slots[slot] = entry;
        }
    }
}

bool NameSet::insert(std::string_view name) {
    return insert(name, NameHash(name));
}

bool NameSet::insert(std::string_view name, std::uint64_t hash) {
    // At most half the slots are taken, so that a search ends soon.
    if (2 * (m_ends.size() + 1) > m_slots.size()) {
        grow();
    }
    const std::size_t slot = slotOf(name, hash);
    if (m_slots[slot] != 0) {
        return false;
    }
    m_bytes.append(name);
    m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    m_slots[slot] = tagOf(hash) | m_ends.size();
    return true;
}

} // namespace taviq::script
