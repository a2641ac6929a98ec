// SPDX-License-Identifier: GPL-3.0-or-later
#include "topics_script.h"

#include "common/dos_text.h"
#include "script/name_order.h"
#include "script/script_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace taviq::script {

namespace {

// Reads the lines of the bytes from `from` by DosText's rules, cut at the loader's length,
// and hands each one to the callback; returns where reading stopped.
template <typename Callback> std::size_t forEachLine(std::string_view bytes, std::size_t from, Callback callback) {
    ScriptReader reader(bytes, from);
    do {
        callback(reader.readLine(kScriptLineLength));
    } while (!reader.atEnd());
    return reader.position();
}

// The key of nameKey for a name in the names' string, which ends with eight spare zero bytes
// so that the first eight bytes of any name can be read in one load.
std::uint64_t keyInPlace(const char* name, std::size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word = 0;
        std::memcpy(&word, name, 8);
        word = __builtin_bswap64(word);
        return length >= 8 ? word : length == 0 ? 0 : word & (~std::uint64_t{0} << (64 - 8 * length));
    } else {
        return nameKey({name, length});
    }
}

constexpr std::size_t kCountedSize = std::size_t{1} << 20;

} // namespace

TopicsScript::TopicsScript(std::string_view bytes, std::size_t from) : m_bytes(bytes) {
    // In a large file a first reading counts, so that every table is allocated once at its
    // size instead of growing into twice as much.
    if (bytes.size() - std::min(from, bytes.size()) > kCountedSize) {
        std::size_t headers = 0;
        std::size_t lines = 0;
        std::size_t nameBytes = 0;
        forEachLine(bytes, from, [&](std::string_view line) {
            if (line.starts_with(';')) {
                return;
            }
            if (line.starts_with('[')) {
                ++headers;
                nameBytes += HeaderText(line).size();
            } else if (headers > 0) {
                ++lines;
            }
        });
        m_names.reserve(nameBytes + 8);
        m_topics.reserve(headers);
        m_firstLines.reserve(headers + 1);
        m_lineStarts.reserve(lines);
        m_lineLengths.reserve(lines);
    }

    std::array<char, kScriptLineLength> upper{};
    m_end = forEachLine(bytes, from, [&](std::string_view line) {
        if (line.starts_with(';')) {
            return;
        }
        if (line.starts_with('[')) {
            std::transform(line.begin(), line.end(), upper.begin(), UpperAscii);
            const std::string_view text = HeaderText({upper.data(), line.size()});
            const std::size_t arrow = text.find('>');
            Entry entry;
            entry.text = static_cast<std::uint32_t>(m_names.size());
            const std::string_view name = text.substr(0, arrow);
            entry.nameLength = static_cast<std::uint8_t>(name.size());
            m_names.append(name);
            if (arrow != std::string_view::npos && arrow + 1 < text.size()) {
                const std::string_view reference = text.substr(arrow + 1);
                entry.referenceLength = static_cast<std::uint8_t>(reference.size());
                m_names.append(reference);
            }
            m_topics.push_back(entry);
            m_firstLines.push_back(static_cast<std::uint32_t>(m_lineStarts.size()));
        } else if (!m_topics.empty()) { // lines before the first header belong to no topic
            m_lineStarts.push_back(static_cast<std::uint32_t>(line.data() - bytes.data()));
            m_lineLengths.push_back(static_cast<std::uint8_t>(line.size()));
        }
    });
    m_firstLines.push_back(static_cast<std::uint32_t>(m_lineStarts.size()));
    m_names.append(8, '\0');
    buildIndex();
}

void TopicsScript::buildIndex() {
    const std::size_t n = m_topics.size();
    m_sorted.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_sorted[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [this](std::uint32_t a, std::uint32_t b) {
        const std::string_view x = name(a);
        const std::string_view y = name(b);
        const std::uint64_t kx = keyInPlace(x.data(), x.size());
        const std::uint64_t ky = keyInPlace(y.data(), y.size());
        if (kx != ky) {
            return kx < ky;
        }
        return NameLess(x, y) || (x == y && a < b);
    });
    // A tree of minimums over the sorted names: leaves at n to 2n - 1, node k the smaller
    // position of nodes 2k and 2k + 1.
    m_earliest.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        m_earliest[n + i] = m_sorted[i];
    }
    for (std::size_t k = n; k-- > 1;) {
        m_earliest[k] = std::min(m_earliest[2 * k], m_earliest[2 * k + 1]);
    }
    m_referenced.resize(n);
    for (std::size_t t = 0; t < n; ++t) {
        const auto reference = crossReference(t);
        m_referenced[t] = static_cast<std::uint32_t>(reference ? find(*reference) : n);
    }
}

std::string_view TopicsScript::name(std::size_t topic) const {
    const Entry& entry = m_topics[topic];
    return std::string_view(m_names).substr(entry.text, entry.nameLength);
}

std::optional<std::string_view> TopicsScript::crossReference(std::size_t topic) const {
    const Entry& entry = m_topics[topic];
    if (entry.referenceLength == 0) {
        return std::nullopt;
    }
    return std::string_view(m_names).substr(entry.text + entry.nameLength, entry.referenceLength);
}

std::int32_t TopicsScript::lineCount(std::size_t topic) const {
    return static_cast<std::int32_t>(m_firstLines[topic + 1] - m_firstLines[topic]);
}

std::size_t TopicsScript::find(std::string_view reference) const {
    const std::size_t n = m_sorted.size();
    if (reference.empty() || n == 0) {
        return 0;
    }
    // The names that begin with the reference stand together from the first name not
    // below it; the earliest of them in the list is the one a search from the top finds.
    const std::uint64_t key = nameKey(reference);
    const auto from = std::lower_bound(m_sorted.begin(), m_sorted.end(), reference,
                                       [this, key](std::uint32_t topic, std::string_view r) {
                                           const std::string_view x = name(topic);
                                           const std::uint64_t k = keyInPlace(x.data(), x.size());
                                           return k != key ? k < key : NameLess(x, r);
                                       });
    // Mostly only a name or two begin with the reference: look at those directly.
    std::size_t earliest = n;
    auto to = from;
    for (int few = 0; few < 4; ++few, ++to) {
        if (to == m_sorted.end() || !BeginsWith(name(*to), reference)) {
            return earliest;
        }
        earliest = std::min<std::size_t>(earliest, *to);
    }
    to = std::partition_point(to, m_sorted.end(),
                              [this, reference](std::uint32_t topic) { return BeginsWith(name(topic), reference); });
    for (auto l = static_cast<std::size_t>(from - m_sorted.begin()) + n,
              r = static_cast<std::size_t>(to - m_sorted.begin()) + n;
         l < r; l /= 2, r /= 2) {
        if (l % 2 == 1) {
            earliest = std::min<std::size_t>(earliest, m_earliest[l++]);
        }
        if (r % 2 == 1) {
            earliest = std::min<std::size_t>(earliest, m_earliest[--r]);
        }
    }
    return earliest;
}

// The index of the value among the topic's lines, or one outside them when a cross
// reference cannot be followed. A cross-referenced topic draws in step with the topic it
// names, when that one stands no further down and has lines.
std::int64_t TopicsScript::chooseValueIndex(std::size_t topic, std::int32_t n, const std::vector<std::int32_t>& slots,
                                            common::Random& random) const {
    if (m_topics[topic].referenceLength == 0) {
        return drawBelow(random, n);
    }
    std::int64_t m = 1;
    std::int64_t i = -1;
    if (const std::size_t referenced = m_referenced[topic]; referenced <= topic && lineCount(referenced) > 0) {
        m = lineCount(referenced);
        // The value index of a topic not yet drawn, or of a topic error, is 0.
        i = referenced == topic ? 0 : std::max(slots[4 * referenced], 0);
    }
    if (n >= m) {
        const std::int64_t r = std::max<std::int64_t>(n / m, 1);
        return drawBelow(random, static_cast<std::int32_t>(r)) + i * r;
    }
    const std::int64_t r = m / n;
    return i / r;
}

void TopicsScript::draw(common::Random& random, TopicDraw& draw) const {
    drawLines<true>(random, draw);
}

void TopicsScript::drawValues(common::Random& random, TopicDraw& draw) const {
    drawLines<false>(random, draw);
}

template <bool kDistractors> void TopicsScript::drawLines(common::Random& random, TopicDraw& draw) const {
    random.seed();
    std::vector<std::int32_t>& slots = draw.lines;
    slots.assign(4 * m_topics.size(), -1);
    for (std::size_t t = 0; t < m_topics.size(); ++t) {
        const std::int32_t n = lineCount(t);
        if (n == 0) {
            continue;
        }
        const std::int64_t index = chooseValueIndex(t, n, slots, random);
        if (index < 0 || index >= n) {
            continue;
        }
        // The value, then three distractors among the lines left: an index among the lines
        // left counts past the slots taken before it.
        std::array<std::int32_t, 4> taken{static_cast<std::int32_t>(index)}; // ascending
        std::size_t takenCount = 1;
        slots[4 * t] = taken[0];
        for (std::size_t k = 1; k < 4 && n - static_cast<std::int32_t>(takenCount) > 0; ++k) {
            std::int32_t slot = drawBelow(random, n - static_cast<std::int32_t>(takenCount));
            if constexpr (kDistractors) {
                for (std::size_t j = 0; j < takenCount && taken[j] <= slot; ++j) {
                    ++slot;
                }
                std::size_t at = takenCount;
                for (; at > 0 && taken[at - 1] > slot; --at) {
                    taken[at] = taken[at - 1];
                }
                taken[at] = slot;
                slots[4 * t + k] = slot;
            }
            ++takenCount;
        }
    }
}

} // namespace taviq::script
