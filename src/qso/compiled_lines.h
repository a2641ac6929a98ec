// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The phrase lines of a run, each taken apart once, when it is first drawn: its plain text
// and its references, with the topic each one finds. Most lines of a script refer only to
// topics whose lines hold no reference themselves; such a line expands into its pieces
// joined, with the values the attempt drew, and needs no search of the text or the topics.
// Every other line, and a line that would grow to the 255-character limit, is left to the
// expander's step-by-step replacement, which the joining matches byte for byte below that
// limit.

#include "common/char_set.h"
#include "script/phrase_script.h"
#include "script/topics_script.h"

#include <cstdint>
#include <string>
#include <vector>

namespace taviq::qso {

class CompiledLines {
public:
    // Both scripts must outlive this object; it belongs to the pair as it was parsed.
    CompiledLines(const script::PhraseScript& phrases, const script::TopicsScript& topics);

    // Appends the picked line to text with its references replaced by the values of draw,
    // takes its characters out of missing, and gives true; false, with text and missing as
    // they were, where the line needs the step-by-step replacement.
    bool append(std::uint32_t pick, const script::TopicDraw& draw, std::string& text, common::CharSet& missing);

    // Whether the line, as append joined it, may hold an "@", which the layout looks for.
    bool mayHoldAt(std::uint32_t pick) const { return pick < m_lines.size() && m_lines[pick].mayHoldAt; }

private:
    // A stretch of plain text (the line's own characters, and the patterns of names that
    // find no topic, which are as long as the names), then a topic's value unless it ends
    // the line.
    static constexpr std::uint32_t kNoTopic = 0xFFFFFFFFu;
    struct Segment {
        std::uint32_t at = 0; // in m_plain
        std::uint8_t length = 0;
        std::uint8_t rest = 0; // the line's characters behind the topic's name
        std::uint32_t topic = kNoTopic;
    };
    enum class State : std::uint8_t { Unknown, Joined, StepByStep };
    struct Line {
        State state = State::Unknown;
        bool mayHoldAt = true;
        std::uint32_t first = 0; // in m_segments
        std::uint32_t count = 0;
        std::uint32_t characters = 0; // in m_characters: those of its plain text
    };

    void compile(std::uint32_t pick, Line& line);
    // What the lines of a topic hold, looked at once.
    enum TopicLines : std::uint8_t { kLookedAt = 1, kReference = 2, kAt = 4 };
    std::uint8_t topicLines(std::uint32_t topic);

    const script::PhraseScript& m_phrases;
    const script::TopicsScript& m_topics;
    std::vector<Line> m_lines;              // one for each pick of the phrase file
    std::vector<std::uint8_t> m_topicLines; // TopicLines of each topic, 0 before the first look
    std::vector<Segment> m_segments;
    std::vector<common::CharSet> m_characters;
    std::string m_plain;
};

} // namespace taviq::qso
