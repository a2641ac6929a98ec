// SPDX-License-Identifier: GPL-3.0-or-later
#include "script_model.h"

#include "common/line_end.h"
#include "script/name_order.h"
#include "script/phrase_script.h"
#include "script/topics_script.h"

#include <algorithm>

namespace taviq::script {

namespace {

// The entry holds a view of the name, not a copy, so it dangles if the topic's string is changed
// or moved. The key is computed once here and not at each comparison of the sort.
SortedName sortedName(std::string_view name, std::size_t position) {
    return {nameKey(name), name, position};
}

// By name, and equal names by their position in the list.
bool sortedBefore(const SortedName& a, const SortedName& b) {
    // Keys cover eight bytes: CHAPTER ONE and CHAPTER TWO share a key, and NameLess has to decide.
    if (a.key != b.key) {
        return a.key < b.key;
    }
    // std::sort is not stable, so the position settles equal names and makes the order the same on
    // each run.
    return NameLess(a.name, b.name) || (a.name == b.name && a.position < b.position);
}

// The first entry not below the name.
std::vector<SortedName>::const_iterator lowerBound(const std::vector<SortedName>& sorted, std::string_view name) {
    // The search must compare as sortedBefore does, key first and then NameLess, or the binary
    // search would miss entries.
    const std::uint64_t key = nameKey(name);
    return std::lower_bound(sorted.begin(), sorted.end(), name, [key](const SortedName& entry, std::string_view n) {
        return entry.key != key ? entry.key < key : NameLess(entry.name, n);
    });
}

} // namespace

ScriptReader::ScriptReader(common::DosText& file) : ScriptReader(file.bytes(), file.position()) {
    m_file = &file;
}

// Without an end-of-file mark find gives npos, and min turns that into the size. m_end is computed
// from m_bytes, so m_bytes must stay declared before it.
ScriptReader::ScriptReader(std::string_view bytes, std::size_t from)
    : m_bytes(bytes), m_end(std::min(m_bytes.find(common::kEndOfFileMark), m_bytes.size())), m_position(from) {}

ScriptReader::~ScriptReader() {
    // A reader made from plain bytes has no file to update. For one made from a file, this
    // overwrites any seek made on the file while the reader lived.
    if (m_file) {
        m_file->seek(m_position);
    }
}

void ScriptReader::seek(std::size_t position) {
    m_position = std::min(position, m_bytes.size());
}

std::string_view ScriptReader::readLine(std::size_t maxLength) {
    // An empty view also stands for a blank line, so callers tell the two apart with atEnd.
    // lastLine keeps the line read before.
    if (atEnd()) {
        return {};
    }
    return lineTo(common::FindLineEnd(m_bytes.data(), m_position, m_end), maxLength);
}

std::string_view ScriptReader::readLine(std::size_t maxLength, char watched, bool& holdsWatched) {
    holdsWatched = false;
    if (atEnd()) {
        return {};
    }
    return lineTo(common::FindLineEnd(m_bytes.data(), m_position, m_end, watched, holdsWatched), maxLength);
}

std::string_view ScriptReader::lineTo(std::size_t stop, std::size_t maxLength) {
    const std::size_t start = m_position;
    // The position moves by the whole line, not the part returned: of 100 characters read with a
    // limit of 80, the last 20 are skipped.
    m_position = common::PastLineEnd(m_bytes.data(), stop, m_end);
    m_last = m_bytes.substr(start, std::min(stop - start, maxLength));
    return m_last;
}

const Topic* FindTopic(const TopicList& topics, std::string_view reference) {
    for (const Topic& topic : topics) {
        if (BeginsWith(topic.Name, reference)) {
            return &topic;
        }
    }
    return nullptr;
}

TopicIndex::TopicIndex(const TopicList& topics) : m_topics(topics) {
    const std::size_t n = topics.size();
    m_sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_sorted.push_back(sortedName(topics[i].Name, i));
    }
    std::sort(m_sorted.begin(), m_sorted.end(), sortedBefore);
    // A tree of minimums over the sorted names: leaves at n to 2n - 1, node k the smaller
    // list index of nodes 2k and 2k + 1.
    m_earliest.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        m_earliest[n + i] = m_sorted[i].position;
    }
    // Runs downwards so that both children are ready before their parent. With n = 3 the leaves
    // are 3 to 5, node 2 takes 4 and 5, then node 1 takes 2 and 3.
    for (std::size_t k = n; k-- > 1;) {
        m_earliest[k] = std::min(m_earliest[2 * k], m_earliest[2 * k + 1]);
    }
}

std::size_t TopicIndex::findIndex(std::string_view reference) const {
    const std::size_t n = m_sorted.size();
    // An empty reference gives the first topic; in an empty list 0 is also the size, which find
    // reads as no match.
    if (reference.empty() || n == 0) {
        return 0;
    }
    // The names that begin with the reference stand together from the first name not
    // below it; the earliest of them in the list is the one FindTopic gives.
    const auto from = lowerBound(m_sorted, reference);
    // Mostly only a name or two begin with the reference: look at those directly.
    std::size_t earliest = n;
    auto to = from;
    for (int few = 0; few < 4; ++few, ++to) {
        if (to == m_sorted.end() || !BeginsWith(to->name, reference)) {
            return earliest;
        }
        earliest = std::min(earliest, to->position);
    }
    to = std::partition_point(to, m_sorted.end(),
                              [reference](const SortedName& entry) { return BeginsWith(entry.name, reference); });
    // Climbs with the half-open leaf range l to r. An odd l, or an odd r, has a parent reaching
    // outside the range, so that node is taken by itself. With n = 8 and entries 1 to 5, l = 9 and
    // r = 14 take nodes 9, 5 and 6.
    for (auto l = static_cast<std::size_t>(from - m_sorted.begin()) + n,
              r = static_cast<std::size_t>(to - m_sorted.begin()) + n;
         l < r; l /= 2, r /= 2) {
        if (l % 2 == 1) {
            earliest = std::min(earliest, m_earliest[l++]);
        }
        if (r % 2 == 1) {
            earliest = std::min(earliest, m_earliest[--r]);
        }
    }
    return earliest;
}

const Topic* TopicIndex::find(std::string_view reference) const {
    const std::size_t i = findIndex(reference);
    return i < m_topics.size() ? &m_topics[i] : nullptr;
}

TopicList LoadTopics(common::DosText& topicsFile, common::Random& random) {
    const TopicsScript script(topicsFile.bytes(), topicsFile.position());
    // The script parsed the bytes directly, which does not move the file's own position.
    topicsFile.seek(script.end());
    TopicDraw draw;
    // This seeds the generator again, so numbers drawn from it later continue from the topics'
    // draws.
    script.draw(random, draw);
    auto upperCased = [&script](std::size_t t, std::int32_t slot) {
        if (slot < 0) {
            return std::string(kTopicError);
        }
        std::string line(script.line(t, slot));
        std::transform(line.begin(), line.end(), line.begin(), UpperAscii);
        return line;
    };
    TopicList topics(script.size());
    for (std::size_t t = 0; t < topics.size(); ++t) {
        Topic& topic = topics[t];
        topic.Name = script.name(t);
        if (const auto reference = script.crossReference(t)) {
            topic.CrossReference = std::string(*reference);
        }
        topic.LineCount = script.lineCount(t);
        const std::int32_t* slots = draw.lines.data() + 4 * t;
        topic.ValueIndex = std::max(slots[0], 0);
        topic.Value = upperCased(t, slots[0]);
        for (std::size_t k = 0; k < topic.Distractors.size(); ++k) {
            // A topic with two lines has one distractor; the other slots stay -1 and become the
            // error text.
            topic.Distractors[k] = upperCased(t, slots[0] < 0 ? -1 : slots[k + 1]);
        }
    }
    return topics;
}

PhraseList LoadPhraseSections(common::DosText& phraseFile, int phraseClass, common::Random& random) {
    const PhraseScript script(phraseFile.bytes(), phraseFile.position());
    phraseFile.seek(script.end());
    PhraseList sections;
    // Needed only for the call; the caller receives just the sections.
    std::vector<std::uint32_t> parsed;
    script.drawSections(phraseClass, random, sections, parsed);
    return sections;
}

} // namespace taviq::script
