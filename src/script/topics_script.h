// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A topics file parsed once, compactly, to draw the topics of many attempts from: the names
// in one string, the lines as offsets into the file's bytes, and an index of the names for
// the cross references and the lookups of the expander. Drawing the topics of an attempt
// then costs the calls of Random and no parsing; a file of millions of topics costs a few
// tens of bytes per topic beyond its own bytes.

#include "common/random.h"
#include "script/script_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::script {

// The lines one attempt drew: for each topic its value and its three distractors, each as
// a slot counted from the topic's last line (the way the loader counts them), -1 where the
// topic has a topic error or no line was left.
struct TopicDraw {
    std::vector<std::int32_t> lines; // four per topic
};

class TopicsScript {
public:
    // Parses the bytes from `from` on by the loader's rules. The bytes must stay as they are
    // while the script is used; they are at most 4 GB, as script files are read up to 256 MB.
    TopicsScript(std::string_view bytes, std::size_t from);

    std::size_t size() const { return m_topics.size(); }
    std::size_t end() const { return m_end; } // where reading stopped

    // Seeds the generator and draws every topic's value and distractors, with the calls of
    // Random that a fresh loading makes, in the same order.
    void draw(common::Random& random, TopicDraw& draw) const;
    // The same when only the values are wanted: the distractors' calls of Random are made,
    // but their slots are left at -1.
    void drawValues(common::Random& random, TopicDraw& draw) const;

    // The first topic whose name begins with the reference, or size().
    std::size_t find(std::string_view reference) const;

    std::string_view name(std::size_t topic) const;
    std::optional<std::string_view> crossReference(std::size_t topic) const;
    std::int32_t lineCount(std::size_t topic) const;
    // The line in the slot, as it stands in the bytes (not upper-cased); kTopicError for -1.
    std::string_view line(std::size_t topic, std::int32_t slot) const {
        if (slot < 0) {
            return kTopicError;
        }
        // Slots count from the topic's last line.
        const std::size_t index = m_firstLines[topic + 1] - 1 - static_cast<std::size_t>(slot);
        return {m_bytes.data() + m_lineStarts[index], m_lineLengths[index]};
    }

private:
    struct Entry {
        std::uint32_t text = 0; // the name, then the cross reference, in m_names
        std::uint8_t nameLength = 0;
        std::uint8_t referenceLength = 0; // 0: no cross reference
    };

    std::int64_t chooseValueIndex(std::size_t topic, std::int32_t n, const std::vector<std::int32_t>& slots,
                                  common::Random& random) const;
    void buildIndex();
    template <bool kDistractors> void drawLines(common::Random& random, TopicDraw& draw) const;

    std::string_view m_bytes;
    std::size_t m_end = 0;
    std::string m_names;
    std::vector<Entry> m_topics;
    std::vector<std::uint32_t> m_firstLines; // for each topic, and one past the last
    std::vector<std::uint32_t> m_lineStarts;
    std::vector<std::uint8_t> m_lineLengths;
    std::vector<std::uint32_t> m_referenced; // the topic a cross reference finds, or size()
    std::vector<std::uint32_t> m_sorted;     // topics by name, equal names by position
    std::vector<std::uint32_t> m_earliest;   // tree of the earliest positions over ranges of m_sorted
};

} // namespace taviq::script
