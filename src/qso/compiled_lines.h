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

private:
    enum class Kind : std::uint8_t { Text, Topic, Pattern };
    struct Piece {
        Kind kind = Kind::Text;
        std::uint8_t length = 0; // of Text and Pattern
        std::uint8_t rest = 0;   // the line's characters behind a reference
        std::uint32_t at = 0;    // Text: in the phrase bytes; Topic: the topic; Pattern: in m_patterns
    };
    enum class State : std::uint8_t { Unknown, Joined, StepByStep };
    struct Line {
        State state = State::Unknown;
        std::uint32_t first = 0; // in m_pieces
        std::uint32_t count = 0;
        std::uint32_t characters = 0; // in m_characters: those of its text and patterns
    };

    void compile(std::uint32_t pick, Line& line);
    bool mayHoldReference(std::uint32_t topic);

    const script::PhraseScript& m_phrases;
    const script::TopicsScript& m_topics;
    std::vector<Line> m_lines;                // one for each pick of the phrase file
    std::vector<std::uint8_t> m_topicMarkers; // 0 not looked at, 1 none in its lines, 2 some
    std::vector<Piece> m_pieces;
    std::vector<common::CharSet> m_characters;
    std::string m_patterns; // names that find no topic, as the expander writes them
};

} // namespace taviq::qso
