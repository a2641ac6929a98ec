#include "script_model.h"

#include <algorithm>
#include <limits>

namespace taviq::script {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A loader's line: at most 80 characters, upper-cased, held in the caller's buffer.
class LoaderLine {
public:
    std::string_view read(common::DosText& file) {
        const std::string_view raw = readLineView(file, kScriptLineLength);
        std::transform(raw.begin(), raw.end(), m_buffer.begin(), [](char c) { return common::toUpperAscii(c); });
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

// The lines of the topic section being loaded. Index 0 is the section's last line, so the
// lines are counted from the end of the section. The texts share one buffer that is kept
// from section to section.
class TopicLines {
public:
    void clear() {
        m_text.clear();
        m_lines.clear();
    }
    void add(std::string_view line) {
        m_lines.push_back({static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(line.size())});
        m_text.append(line);
    }
    std::int32_t count() const { return static_cast<std::int32_t>(m_lines.size()); }
    std::string take(std::int32_t index) {
        const auto at = m_lines.end() - 1 - index;
        std::string line = m_text.substr(at->offset, at->length);
        m_lines.erase(at);
        return line;
    }

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string m_text;
    std::vector<Span> m_lines; // in file order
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
        if (std::string_view(section->Title).starts_with(title)) {
            return section.get();
        }
    }
    return nullptr;
}

} // namespace

std::string_view readLineView(common::DosText& file, std::size_t maxLength) {
    const std::size_t start = file.position();
    std::size_t length = 0;
    file.readLine(0, &length);
    if (length == 0) {
        return {};
    }
    return file.bytes().substr(start, std::min(length, maxLength));
}

std::int32_t drawBelow(common::Random& random, std::int32_t n) {
    const auto range = std::clamp<std::int32_t>(n, 0, std::numeric_limits<std::uint16_t>::max());
    return random(static_cast<std::uint16_t>(range));
}

const Topic* FindTopic(const TopicList& topics, std::string_view reference) {
    for (const Topic& topic : topics) {
        if (std::string_view(topic.Name).starts_with(reference)) {
            return &topic;
        }
    }
    return nullptr;
}

TopicList LoadTopics(common::DosText& topicsFile, common::Random& random) {
    random.seed();
    TopicList topics;
    std::optional<std::size_t> current;
    TopicLines lines;
    LoaderLine reader;
    do {
        const std::string_view line = reader.read(topicsFile);
        if (line.starts_with(';')) {
            continue;
        }
        if (line.starts_with('[')) {
            if (current) {
                finishTopic(topics, *current, lines, random);
            }
            lines.clear();
            topics.push_back(topicFromHeader(line));
            current = topics.size() - 1;
        } else {
            lines.add(line);
        }
    } while (!topicsFile.atEnd());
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
    LoaderLine reader;
    do {
        const std::string_view line = reader.read(phraseFile);
        if (line.starts_with(';')) {
            continue;
        }
        if (!line.starts_with('[') || line.size() < 2) {
            ++lineCount;
            continue;
        }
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
        section->FilePosition = static_cast<std::int32_t>(phraseFile.position());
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
    } while (!phraseFile.atEnd());
    if (current) {
        current->LineCount = lineCount;
    }
    return sections;
}

} // namespace taviq::script
