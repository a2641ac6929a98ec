// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory model of the two script files, built afresh for every generation
// attempt: the topics with the value each drew for this attempt, and the phrase
// sections in play, ordered by sequence number.

#include "common/dos_text.h"
#include "common/random.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::script {

inline constexpr std::size_t kScriptLineLength = 80;   // loaders keep this much of a line
inline constexpr std::size_t kSectionTextLength = 255; // Text and TestText
inline constexpr std::size_t kAnswerLength = 80;       // each of the four Answers
inline constexpr std::string_view kTopicError = "[topic error]";

struct Topic {
    std::string Name;
    std::optional<std::string> CrossReference;
    std::string Value;
    std::int32_t LineCount = 0;
    std::int32_t ValueIndex = 0;
    std::array<std::string, 3> Distractors;
};

using TopicList = std::vector<Topic>;

struct PhraseSection {
    std::string Title;
    std::int32_t FilePosition = 0;
    std::int32_t LineCount = 0;
    std::int16_t Sequence = 0;
    std::string Text;
    std::string TestText;
    std::array<std::string, 4> Answers;
    const PhraseSection* Link = nullptr; // an earlier section whose text this one repeats

    // The expander's note, between its two passes, of which placeholders of Text an
    // answer reference put there: they are filled in Answers[0] too.
    std::bitset<kSectionTextLength> AnswerPlaceholders;
};

// Sections are owned through pointers so that a Link stays valid while the list is sorted in.
using PhraseList = std::vector<std::unique_ptr<PhraseSection>>;

// Builds the sections of the given class or lower from the phrase file, read from its start,
// and leaves the file at its end. The expander later reads the phrase lines at each
// section's FilePosition.
PhraseList LoadPhraseSections(common::DosText& phraseFile, int phraseClass, common::Random& random);

// Seeds the generator, builds the topics and draws every topic's value and distractors.
TopicList LoadTopics(common::DosText& topicsFile, common::Random& random);

// The first topic whose name begins with the reference, or none.
const Topic* FindTopic(const TopicList& topics, std::string_view reference);

// A name in a sorted index, with its first eight bytes as a number that orders most names
// without looking at their bytes one by one.
struct SortedName {
    std::uint64_t key = 0;
    std::string_view name;
    std::size_t position = 0; // in the list the name comes from
};

// FindTopic for many lookups: the names sorted once, so that a lookup takes a time that
// grows with the logarithm of the number of topics, not with the number. The names of
// the list must stay as they are while the index is used.
class TopicIndex {
public:
    explicit TopicIndex(const TopicList& topics);
    const Topic* find(std::string_view reference) const;
    // The position in the list of the topic find gives, or the size of the list.
    std::size_t findIndex(std::string_view reference) const;

private:
    const TopicList& m_topics;
    std::vector<SortedName> m_sorted;
    std::vector<std::size_t> m_earliest; // tree of the earliest positions over ranges of m_sorted
};

// Reads the lines of a script file by DosText's rules, in place: a line is a view of the
// file's bytes, not upper-cased, so that the loaders, which look at every byte of both
// files and keep few of them, copy nothing. Starts at the file's position and leaves the
// file where it stopped reading.
class ScriptReader {
public:
    explicit ScriptReader(common::DosText& file);
    // The same on bytes of a file already parsed, from the given position.
    ScriptReader(std::string_view bytes, std::size_t from);
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    bool atEnd() const { return m_position >= m_end; }
    std::size_t position() const { return m_position; }
    void seek(std::size_t position);

    // The next line, at most maxLength characters of it; the rest of a longer line is skipped.
    std::string_view readLine(std::size_t maxLength);
    // The same, telling whether the whole line holds the watched character.
    std::string_view readLine(std::size_t maxLength, char watched, bool& holdsWatched);
    // What readLine gave last.
    std::string_view lastLine() const { return m_last; }

private:
    // The line from the position up to the line end at stop; moves past that end.
    std::string_view lineTo(std::size_t stop, std::size_t maxLength);

    common::DosText* m_file = nullptr;
    std::string_view m_bytes;
    std::size_t m_end;
    std::size_t m_position;
    std::string_view m_last;
};

// Random(n) for a count of lines. The generator takes 16-bit ranges, so a section of more
// than 65535 lines draws among 65535 of them rather than among a wrapped-around count.
inline std::int32_t drawBelow(common::Random& random, std::int32_t n) {
    return random(static_cast<std::uint16_t>(std::clamp<std::int32_t>(n, 0, 65535)));
}

} // namespace taviq::script
