// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiled_lines.h"

#include "common/text_copy.h"
#include "qso/qso_expander.h"
#include "script/script_chars.h"
#include "script/script_model.h"

#include <array>

namespace taviq::qso {

CompiledLines::CompiledLines(const script::PhraseScript& phrases, const script::TopicsScript& topics)
    : m_phrases(phrases), m_topics(topics), m_lines(phrases.pickCount()) {}

std::uint8_t CompiledLines::topicLines(std::uint32_t topic) {
    if (m_topicLines.empty()) {
        m_topicLines.resize(m_topics.size());
    }
    std::uint8_t& seen = m_topicLines[topic];
    if (seen == 0) {
        seen = kLookedAt;
        for (std::int32_t slot = 0; slot < m_topics.lineCount(topic); ++slot) {
            const std::string_view line = m_topics.line(topic, slot);
            if (script::FindFirst(line, 0, script::IsMarker) < line.size()) {
                seen |= kReference;
            }
            if (line.find('@') != std::string_view::npos) {
                seen |= kAt;
            }
        }
    }
    return seen;
}

// The pieces of a line as the expander's replacement meets them: it looks for a marker from
// the front, replaces the marker and the name behind it, and looks again from where the
// value begins; a value without markers is passed over, so the next marker it meets is the
// line's own. A marker that ends the line stays as it is. A pattern is as long as its name,
// so only a topic's value can make the text longer.
void CompiledLines::compile(std::uint32_t pick, Line& line) {
    const std::string_view text = m_phrases.pickText(pick);
    line.state = State::StepByStep;
    if (text.starts_with(';') || text.starts_with('[')) {
        return; // a header picked past a section's last line: the expander's "[error]"
    }
    const auto first = static_cast<std::uint32_t>(m_segments.size());
    const std::size_t plainStart = m_plain.size();
    Segment segment{static_cast<std::uint32_t>(plainStart)};
    bool mayHoldAt = false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = script::FindFirst(text, from, script::IsMarker);
        if (p + 1 >= text.size()) {
            m_plain.append(text.substr(from));
            break;
        }
        m_plain.append(text.substr(from, p - from));
        const std::string_view behind = text.substr(p + 1);
        const std::string_view name = behind.substr(0, script::FindFirst(behind, 0, script::EndsReference));
        from = p + 1 + name.size();
        const std::size_t topic = m_topics.find(name);
        if (topic >= m_topics.size()) {
            AppendPattern(m_plain, name);
            continue;
        }
        const std::uint8_t lines = topicLines(static_cast<std::uint32_t>(topic));
        if (lines & kReference) {
            m_segments.resize(first);
            m_plain.resize(plainStart);
            return;
        }
        mayHoldAt = mayHoldAt || (lines & kAt);
        segment.length = static_cast<std::uint8_t>(m_plain.size() - segment.at);
        segment.rest = static_cast<std::uint8_t>(behind.size() - name.size());
        segment.topic = static_cast<std::uint32_t>(topic);
        m_segments.push_back(segment);
        segment = Segment{static_cast<std::uint32_t>(m_plain.size())};
    }
    segment.length = static_cast<std::uint8_t>(m_plain.size() - segment.at);
    m_segments.push_back(segment);
    line.state = State::Joined;
    line.mayHoldAt = mayHoldAt || m_plain.find('@', plainStart) != std::string::npos;
    line.first = first;
    line.count = static_cast<std::uint32_t>(m_segments.size()) - first;
    line.characters = static_cast<std::uint32_t>(m_characters.size());
    m_characters.emplace_back().insertAll(std::string_view(m_plain).substr(plainStart));
}

bool CompiledLines::append(std::uint32_t pick, const script::TopicDraw& draw, std::string& text,
                           common::CharSet& missing) {
    if (pick >= m_lines.size()) {
        return true; // past the end of the file a line reads as empty
    }
    Line& line = m_lines[pick];
    if (line.state == State::Unknown) {
        compile(pick, line);
    }
    if (line.state != State::Joined) {
        return false;
    }
    common::CharSet characters = m_characters[line.characters];
    std::array<char, script::kSectionTextLength> joined;
    std::size_t size = 0;
    const Segment* segment = m_segments.data() + line.first;
    for (const Segment* end = segment + line.count; segment != end; ++segment) {
        common::CopyText(joined.data() + size, m_plain.data() + segment->at, segment->length);
        size += segment->length;
        if (segment->topic == kNoTopic) {
            break;
        }
        const std::string_view value = m_topics.line(segment->topic, draw.lines[4 * std::size_t{segment->topic}]);
        // Where the text would pass the limit, the replacement cuts it and may meet a
        // name cut short: that is left to it.
        if (size + value.size() + segment->rest > joined.size()) {
            return false;
        }
        common::CopyText(joined.data() + size, value.data(), value.size());
        size += value.size();
        characters.insertAll(value);
    }
    common::AppendText(text, {joined.data(), size});
    missing.eraseAll(characters);
    return true;
}

} // namespace taviq::qso
