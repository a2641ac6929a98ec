#include "compiled_lines.h"

#include "qso/qso_expander.h"
#include "script/script_chars.h"
#include "script/script_model.h"

#include <array>
#include <cstring>

namespace taviq::qso {

CompiledLines::CompiledLines(const script::PhraseScript& phrases, const script::TopicsScript& topics)
    : m_phrases(phrases), m_topics(topics), m_lines(phrases.pickCount()) {}

bool CompiledLines::mayHoldReference(std::uint32_t topic) {
    if (m_topicMarkers.empty()) {
        m_topicMarkers.resize(m_topics.size());
    }
    std::uint8_t& seen = m_topicMarkers[topic];
    if (seen == 0) {
        seen = 1;
        for (std::int32_t slot = 0; slot < m_topics.lineCount(topic); ++slot) {
            const std::string_view line = m_topics.line(topic, slot);
            if (script::FindFirst(line, 0, script::IsMarker) < line.size()) {
                seen = 2;
                break;
            }
        }
    }
    return seen == 2;
}

// The pieces of a line as the expander's replacement meets them: it looks for a marker from
// the front, replaces the marker and the name behind it, and looks again from where the
// value begins; a value without markers is passed over, so the next marker it meets is the
// line's own. A marker that ends the line stays as it is.
void CompiledLines::compile(std::uint32_t pick, Line& line) {
    const std::string_view text = m_phrases.pickText(pick);
    line.state = State::StepByStep;
    if (text.starts_with(';') || text.starts_with('[')) {
        return; // a header picked past a section's last line: the expander's "[error]"
    }
    const auto first = static_cast<std::uint32_t>(m_pieces.size());
    auto addText = [this](std::size_t from, std::size_t to) {
        if (to > from) {
            m_pieces.push_back({Kind::Text, static_cast<std::uint8_t>(to - from), 0, static_cast<std::uint32_t>(from)});
        }
    };
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = script::FindFirst(text, from, script::IsMarker);
        if (p + 1 >= text.size()) {
            addText(from, text.size());
            break;
        }
        addText(from, p);
        const std::string_view behind = text.substr(p + 1);
        const std::string_view name = behind.substr(0, script::FindFirst(behind, 0, script::EndsReference));
        const auto rest = static_cast<std::uint8_t>(behind.size() - name.size());
        const std::size_t topic = m_topics.find(name);
        if (topic < m_topics.size()) {
            if (mayHoldReference(static_cast<std::uint32_t>(topic))) {
                m_pieces.resize(first);
                return;
            }
            m_pieces.push_back({Kind::Topic, 0, rest, static_cast<std::uint32_t>(topic)});
        } else {
            const std::size_t at = m_patterns.size();
            AppendPattern(m_patterns, name);
            m_pieces.push_back(
                {Kind::Pattern, static_cast<std::uint8_t>(name.size()), rest, static_cast<std::uint32_t>(at)});
        }
        from = p + 1 + name.size();
    }
    line.state = State::Joined;
    line.first = first;
    line.count = static_cast<std::uint32_t>(m_pieces.size()) - first;
    line.characters = static_cast<std::uint32_t>(m_characters.size());
    common::CharSet& characters = m_characters.emplace_back();
    for (std::uint32_t i = first; i < first + line.count; ++i) {
        const Piece& piece = m_pieces[i];
        if (piece.kind == Kind::Text) {
            characters.insertAll(text.substr(piece.at, piece.length));
        } else if (piece.kind == Kind::Pattern) {
            characters.insertAll(std::string_view(m_patterns).substr(piece.at, piece.length));
        }
    }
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
    const std::string_view own = m_phrases.pickText(pick);
    common::CharSet characters = m_characters[line.characters];
    std::array<char, script::kSectionTextLength> joined;
    std::size_t size = 0;
    for (std::uint32_t i = line.first; i < line.first + line.count; ++i) {
        const Piece& piece = m_pieces[i];
        std::string_view part;
        switch (piece.kind) {
        case Kind::Text:
            part = own.substr(piece.at, piece.length);
            break;
        case Kind::Topic:
            part = m_topics.line(piece.at, draw.lines[4 * std::size_t{piece.at}]);
            characters.insertAll(part);
            break;
        case Kind::Pattern:
            part = std::string_view(m_patterns).substr(piece.at, piece.length);
            break;
        }
        // Where the text would pass the limit, the replacement cuts it and may meet a
        // name cut short: that is left to it.
        if (size + part.size() + piece.rest > joined.size()) {
            return false;
        }
        std::memcpy(joined.data() + size, part.data(), part.size());
        size += part.size();
    }
    text.append(joined.data(), size);
    missing.eraseAll(characters);
    return true;
}

} // namespace taviq::qso
