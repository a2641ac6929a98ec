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

std::size_t NameSet::slotOf(std::string_view name) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = NameHash(name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = m_slots[slot];
        if (entry == 0 || nameAt(entry - 1) == name) {
            return slot;
        }
    }
}

bool NameSet::contains(std::string_view name) const {
    return !m_slots.empty() && m_slots[slotOf(name)] != 0;
}

void NameSet::grow() {
    std::vector<std::uint32_t> slots(m_slots.empty() ? 64 : m_slots.size() * 2, 0);
    m_slots.swap(slots);
    for (std::uint32_t number = 0; number < m_ends.size(); ++number) {
        m_slots[slotOf(nameAt(number))] = number + 1;
    }
}

bool NameSet::insert(std::string_view name) {
    // At most half the slots are taken, so that a search ends soon.
    if (2 * (m_ends.size() + 1) > m_slots.size()) {
        grow();
    }
    const std::size_t slot = slotOf(name);
    if (m_slots[slot] != 0) {
        return false;
    }
    m_bytes.append(name);
    m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    m_slots[slot] = static_cast<std::uint32_t>(m_ends.size());
    return true;
}

} // namespace taviq::script
