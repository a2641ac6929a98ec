#include "script_model.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace taviq::script {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Names and titles are short: comparing them in place beats a call to memcmp, and the
// lookups compare many of them.
bool beginsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool nameLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        }
    }
    return a.size() < b.size();
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A header line upper-cased. Upper-casing leaves ";" and "[" alone, so the loaders look at
// the first character of the raw line and upper-case only what they keep.
class HeaderLine {
public:
    std::string_view upperCased(std::string_view raw) {
        std::transform(raw.begin(), raw.end(), m_buffer.begin(), upper);
        return {m_buffer.data(), raw.size()};
    }

private:
    std::array<char, kScriptLineLength> m_buffer{};
};

// The text of a header from its first letter up to the first "]": a topic's name (with
// its cross reference) or a phrase section's title. Empty when no letter comes first.
std::string_view headerText(std::string_view line) {
    const std::size_t close = std::min(line.find(']'), line.size());
    const auto begin = line.begin();
    const auto letter = std::find_if(begin, begin + static_cast<std::ptrdiff_t>(close), isAsciiLetter);
    const auto from = static_cast<std::size_t>(letter - begin);
    return line.substr(from, close - from);
}

// The lines of the topic section being loaded, as views of the file's bytes. Index 0 is
// the section's last line, so the lines are counted from the end of the section. At most
// four lines are taken, so a taken line is not erased but skipped in the counting; only
// the lines taken are copied and upper-cased.
class TopicLines {
public:
    void clear() {
        m_lines.clear();
        m_taken.clear();
    }
    void add(std::string_view rawLine) { m_lines.push_back(rawLine); }
    std::int32_t count() const { return static_cast<std::int32_t>(m_lines.size() - m_taken.size()); }
    std::string take(std::int32_t index) {
        // From the index among the lines left to the index among all lines.
        auto slot = static_cast<std::size_t>(index);
        auto at = m_taken.begin();
        for (; at != m_taken.end() && *at <= slot; ++at) {
            ++slot;
        }
        m_taken.insert(at, slot);
        const std::string_view raw = m_lines[m_lines.size() - 1 - slot];
        std::string line(raw);
        for (char& c : line) {
            c = upper(c);
        }
        return line;
    }

private:
    std::vector<std::string_view> m_lines; // in file order
    std::vector<std::size_t> m_taken;      // indices taken, ascending
};

void setTopicError(Topic& topic) {
    topic.Value = kTopicError;
    topic.ValueIndex = 0;
    topic.Distractors.fill(std::string(kTopicError));
}

// The index of the value in the line list, or one outside it when a cross reference cannot
// be followed. A cross-referenced topic draws in step with the topic it names.
std::int64_t chooseValueIndex(const Topic& topic, std::int32_t n, const TopicList& topics, common::Random& random) {
    if (!topic.CrossReference) {
        return drawBelow(random, n);
    }
    std::int64_t m = 1;
    std::int64_t i = -1;
    if (const Topic* referenced = FindTopic(topics, *topic.CrossReference); referenced && referenced->LineCount > 0) {
        m = referenced->LineCount;
        i = referenced->ValueIndex;
    }
    if (n >= m) {
        const std::int64_t r = std::max<std::int64_t>(n / m, 1);
        return drawBelow(random, static_cast<std::int32_t>(r)) + i * r;
    }
    const std::int64_t r = m / n;
    return i / r;
}

void finishTopic(TopicList& topics, std::size_t current, TopicLines& lines, common::Random& random) {
    Topic& topic = topics[current];
    const std::int32_t n = lines.count();
    if (n == 0) {
        setTopicError(topic);
        return;
    }
    topic.LineCount = n;
    const std::int64_t index = chooseValueIndex(topic, n, topics, random);
    if (index < 0 || index >= n) {
        setTopicError(topic);
        return;
    }
    topic.ValueIndex = static_cast<std::int32_t>(index);
    topic.Value = lines.take(topic.ValueIndex);
    for (std::string& distractor : topic.Distractors) {
        distractor = lines.count() > 0 ? lines.take(drawBelow(random, lines.count())) : std::string(kTopicError);
    }
}

Topic topicFromHeader(std::string_view line) {
    const std::string_view text = headerText(line);
    Topic topic;
    const std::size_t arrow = text.find('>');
    topic.Name = text.substr(0, arrow);
    if (arrow != std::string_view::npos && arrow + 1 < text.size()) {
        topic.CrossReference = std::string(text.substr(arrow + 1));
    }
    return topic;
}

// The character after "[" and a digit after it, read as a number the way the old
// number reader did: leading blanks, a sign, "$" for hexadecimal. 1 when it is no number.
std::int16_t readSequence(std::string_view header) {
    const std::size_t length = header.size() > 2 && isDigit(header[2]) ? 2 : 1;
    const std::string_view s = header.substr(1, length);
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return 1;
    }
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    }
    if (i == s.size()) {
        return 1;
    }
    int value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit = -1;
        if (isDigit(c)) {
            digit = c - '0';
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return 1;
        }
        value = value * base + digit;
    }
    return static_cast<std::int16_t>(negative ? -value : value);
}

int readClass(std::string_view header) {
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos || colon + 1 >= header.size()) {
        return 1;
    }
    const char c = header[colon + 1];
    return c >= '1' && c <= '9' ? c - '0' : 1;
}

const PhraseSection* findLink(const PhraseList& sections, std::string_view title) {
    for (const auto& section : sections) {
        if (beginsWith(section->Title, title)) {
            return section.get();
        }
    }
    return nullptr;
}

} // namespace

ScriptReader::ScriptReader(common::DosText& file)
    : m_file(file), m_bytes(file.bytes()), m_end(std::min(m_bytes.find(common::kEndOfFileMark), m_bytes.size())),
      m_position(file.position()) {}

ScriptReader::~ScriptReader() { m_file.seek(m_position); }

void ScriptReader::seek(std::size_t position) { m_position = std::min(position, m_bytes.size()); }

std::size_t ScriptReader::next(char c, Next& cache) {
    if (m_position < cache.from || m_position > cache.at) {
        cache.from = m_position;
        const void* found = std::memchr(m_bytes.data() + m_position, c, m_end - m_position);
        cache.at = found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_bytes.data()) : m_end;
    }
    return cache.at;
}

std::string_view ScriptReader::readLine(std::size_t maxLength) {
    if (atEnd()) {
        return {};
    }
    const std::size_t start = m_position;
    const std::size_t stop = std::min(next('\r', m_cr), next('\n', m_lf));
    m_position = stop;
    if (m_position < m_end) {
        const bool cr = m_bytes[m_position] == '\r';
        ++m_position;
        if (cr && m_position < m_end && m_bytes[m_position] == '\n') {
            ++m_position;
        }
    }
    return m_bytes.substr(start, std::min(stop - start, maxLength));
}

std::int32_t drawBelow(common::Random& random, std::int32_t n) {
    const auto range = std::clamp<std::int32_t>(n, 0, std::numeric_limits<std::uint16_t>::max());
    return random(static_cast<std::uint16_t>(range));
}

const Topic* FindTopic(const TopicList& topics, std::string_view reference) {
    for (const Topic& topic : topics) {
        if (beginsWith(topic.Name, reference)) {
            return &topic;
        }
    }
    return nullptr;
}

TopicIndex::TopicIndex(const TopicList& topics) : m_topics(topics) {
    m_sorted.reserve(topics.size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
        m_sorted.emplace_back(topics[i].Name, i);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) {
        return nameLess(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
}

const Topic* TopicIndex::find(std::string_view reference) const {
    // The names that begin with the reference stand together from the first name not
    // below it; of these the one earliest in the list is the one FindTopic gives.
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), reference,
                               [](const auto& entry, std::string_view ref) { return nameLess(entry.first, ref); });
    std::size_t first = m_topics.size();
    for (; it != m_sorted.end() && beginsWith(it->first, reference); ++it) {
        first = std::min(first, it->second);
    }
    return first < m_topics.size() ? &m_topics[first] : nullptr;
}

TopicList LoadTopics(common::DosText& topicsFile, common::Random& random) {
    random.seed();
    TopicList topics;
    std::optional<std::size_t> current;
    TopicLines lines;
    HeaderLine header;
    ScriptReader reader(topicsFile);
    do {
        const std::string_view line = reader.readLine(kScriptLineLength);
        if (line.starts_with(';')) {
            continue;
        }
        if (line.starts_with('[')) {
            if (current) {
                finishTopic(topics, *current, lines, random);
            }
            lines.clear();
            topics.push_back(topicFromHeader(header.upperCased(line)));
            current = topics.size() - 1;
        } else {
            lines.add(line);
        }
    } while (!reader.atEnd());
    if (current) {
        finishTopic(topics, *current, lines, random);
    }
    return topics;
}

PhraseList LoadPhraseSections(common::DosText& phraseFile, int phraseClass, common::Random& random) {
    PhraseList sections;
    PhraseSection* current = nullptr;
    std::int32_t lineCount = 0;
    // Where the section placed last stands, and its sequence number: a section numbered 0
    // is glued behind it.
    std::size_t lastPosition = 0;
    std::int16_t lastSequence = 0;
    HeaderLine header;
    ScriptReader reader(phraseFile);
    do {
        const std::string_view raw = reader.readLine(kScriptLineLength);
        if (raw.starts_with(';')) {
            continue;
        }
        if (!raw.starts_with('[') || raw.size() < 2) {
            ++lineCount;
            continue;
        }
        const std::string_view line = header.upperCased(raw);
        if (current) {
            current->LineCount = lineCount;
        }
        lineCount = 0;
        current = nullptr;
        if (readClass(line) > phraseClass) {
            continue;
        }
        auto section = std::make_unique<PhraseSection>();
        section->Title = headerText(line);
        section->Link = findLink(sections, section->Title);
        section->FilePosition = static_cast<std::int32_t>(reader.position());
        const std::int16_t s = readSequence(line);
        std::size_t position = 0;
        if (s == 0 && !sections.empty()) {
            section->Sequence = lastSequence;
            position = lastPosition + 1;
        } else {
            section->Sequence = s;
            const auto first = std::find_if(sections.begin(), sections.end(),
                                            [s](const auto& placed) { return placed->Sequence >= s; });
            auto at = first;
            if (first != sections.end() && (*first)->Sequence == s && random(2) == 1) {
                at = std::find_if(first, sections.end(), [s](const auto& placed) { return placed->Sequence != s; });
            }
            position = static_cast<std::size_t>(at - sections.begin());
        }
        current = section.get();
        lastPosition = position;
        lastSequence = section->Sequence;
        sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(position), std::move(section));
    } while (!reader.atEnd());
    if (current) {
        current->LineCount = lineCount;
    }
    return sections;
}

} // namespace taviq::script
