#include "script_model.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <span>

namespace taviq::script {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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

// The first eight bytes of a name, the first the highest, zeros after a shorter name. Names
// whose keys differ stand in the order of their keys; equal keys leave it to the bytes.
std::uint64_t nameKey(std::string_view name) {
    std::uint64_t key = 0;
    const std::size_t n = std::min<std::size_t>(name.size(), 8);
    for (std::size_t i = 0; i < n; ++i) {
        key |= std::uint64_t{static_cast<unsigned char>(name[i])} << (56 - 8 * i);
    }
    return key;
}

SortedName sortedName(std::string_view name, std::size_t position) {
    return {nameKey(name), name, position};
}

// By name, and equal names by their position in the list.
bool sortedBefore(const SortedName& a, const SortedName& b) {
    if (a.key != b.key) {
        return a.key < b.key;
    }
    return nameLess(a.name, b.name) || (a.name == b.name && a.position < b.position);
}

// The first entry not below the name.
std::vector<SortedName>::const_iterator lowerBound(const std::vector<SortedName>& sorted, std::string_view name) {
    const std::uint64_t key = nameKey(name);
    return std::lower_bound(sorted.begin(), sorted.end(), name, [key](const SortedName& entry, std::string_view n) {
        return entry.key != key ? entry.key < key : nameLess(entry.name, n);
    });
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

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

// The lines of one topic section, as views of the file's bytes. Index 0 is the section's
// last line, so the lines are counted from the end of the section. At most four lines are
// taken, so a taken line is not erased but skipped in the counting; only the lines taken
// are copied and upper-cased.
class TopicLines {
public:
    void reset(std::span<const std::string_view> lines) {
        m_lines = lines;
        m_taken.clear();
    }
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
    std::span<const std::string_view> m_lines; // in file order
    std::vector<std::size_t> m_taken;          // indices taken, ascending
};

void setTopicError(Topic& topic) {
    topic.Value = kTopicError;
    topic.ValueIndex = 0;
    topic.Distractors.fill(std::string(kTopicError));
}

// The index of the value in the line list, or one outside it when a cross reference cannot
// be followed. A cross-referenced topic draws in step with the topic it names.
// The referenced topic is looked for among the topics up to the current one: the first
// of the whole list whose name begins with the reference, if it stands no further down.
std::int64_t chooseValueIndex(const TopicList& topics, std::size_t current, const TopicIndex& index, std::int32_t n,
                              common::Random& random) {
    const Topic& topic = topics[current];
    if (!topic.CrossReference) {
        return drawBelow(random, n);
    }
    std::int64_t m = 1;
    std::int64_t i = -1;
    if (const std::size_t referenced = index.findIndex(*topic.CrossReference);
        referenced <= current && topics[referenced].LineCount > 0) {
        m = topics[referenced].LineCount;
        i = topics[referenced].ValueIndex;
    }
    if (n >= m) {
        const std::int64_t r = std::max<std::int64_t>(n / m, 1);
        return drawBelow(random, static_cast<std::int32_t>(r)) + i * r;
    }
    const std::int64_t r = m / n;
    return i / r;
}

void finishTopic(TopicList& topics, std::size_t current, const TopicIndex& topicIndex, TopicLines& lines,
                 common::Random& random) {
    Topic& topic = topics[current];
    const std::int32_t n = lines.count();
    if (n == 0) {
        setTopicError(topic);
        return;
    }
    topic.LineCount = n;
    const std::int64_t index = chooseValueIndex(topics, current, topicIndex, n, random);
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

// A sequence number is one character, or a digit after a sign, "$", a blank or a digit.
constexpr int kLowestSequence = -9;
constexpr int kHighestSequence = 99;

// The character after "[" and a digit after it, read as a number the way the old
// number reader did: leading blanks, a sign, "$" for hexadecimal. 1 when it is no number.
// Two characters at most, so from kLowestSequence to kHighestSequence.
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

// Where a section stands in the list. Sections stand by sequence number. Within a number,
// the sections placed with that number each start a run, in front of or behind the runs
// already there; a section numbered 0 extends the run of the section placed before it.
// The place is fixed when the section is placed, and later sections never move it, so
// the list order is the order of the places.
struct Place {
    std::int16_t sequence = 0;
    std::int64_t run = 0;
    std::int64_t inRun = 0;
    auto operator<=>(const Place&) const = default;
};

// The runs of one sequence number: the next run in front of them is front - 1, behind them back + 1.
struct Runs {
    bool placed = false; // a section has this number
    std::int64_t front = 0;
    std::int64_t back = 0;
};

using RunsOfNumbers = std::array<Runs, kHighestSequence - kLowestSequence + 1>;

// A tree over the titles in sorted order that gives, for a range of them, the section
// earliest in the list among those entered so far.
class EarliestTree {
public:
    EarliestTree(std::size_t size, const std::vector<Place>& places)
        : m_size(size), m_places(places), m_nodes(2 * size, size) {}

    void enter(std::size_t position, std::size_t section) {
        for (std::size_t k = position + m_size; k >= 1; k /= 2) {
            m_nodes[k] = earlier(m_nodes[k], section);
        }
    }
    std::size_t earliest(std::size_t from, std::size_t to) const {
        std::size_t best = m_size;
        for (std::size_t l = from + m_size, r = to + m_size; l < r; l /= 2, r /= 2) {
            if (l % 2 == 1) {
                best = earlier(best, m_nodes[l++]);
            }
            if (r % 2 == 1) {
                best = earlier(best, m_nodes[--r]);
            }
        }
        return best;
    }

private:
    std::size_t earlier(std::size_t a, std::size_t b) const {
        if (a == m_size) {
            return b;
        }
        if (b == m_size) {
            return a;
        }
        return m_places[b] < m_places[a] ? b : a;
    }

    std::size_t m_size;
    const std::vector<Place>& m_places;
    std::vector<std::size_t> m_nodes; // m_size: none
};

// The link of each section: the first section of the list, as it stood when the section
// was loaded, whose title begins with this one's. The list then held the sections loaded
// before it, in the order of their places; looking it up among the sorted titles keeps a
// file of many sections from taking a time that grows with the square of their number.
void linkSections(const std::vector<std::unique_ptr<PhraseSection>>& sections, const std::vector<Place>& places) {
    const std::size_t n = sections.size();
    std::vector<SortedName> sorted;
    sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        sorted.push_back(sortedName(sections[i]->Title, i));
    }
    std::sort(sorted.begin(), sorted.end(), sortedBefore);
    std::vector<std::size_t> sortedPosition(n);
    for (std::size_t k = 0; k < n; ++k) {
        sortedPosition[sorted[k].position] = k;
    }
    EarliestTree tree(n, places);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view title = sections[i]->Title;
        const auto from = lowerBound(sorted, title);
        const auto to = std::partition_point(from, sorted.cend(),
                                             [title](const SortedName& entry) { return beginsWith(entry.name, title); });
        const std::size_t link = tree.earliest(static_cast<std::size_t>(from - sorted.cbegin()),
                                               static_cast<std::size_t>(to - sorted.cbegin()));
        sections[i]->Link = link < n ? sections[link].get() : nullptr;
        tree.enter(sortedPosition[i], i);
    }
}

// The first CR or LF from from up to end, or end. Script lines are short, so a call of
// memchr per line end costs more than the search; eight bytes are looked at in one step
// instead, and every byte of a line once, however long the line.
std::size_t findLineEnd(const char* bytes, std::size_t from, std::size_t end) {
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        for (; end - i >= 8; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            const std::uint64_t cr = word ^ (ones * '\r');
            const std::uint64_t lf = word ^ (ones * '\n');
            // The lowest byte flagged is the first zero byte of cr or lf: a borrow flags only bytes above it.
            const std::uint64_t zero = (((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs;
            if (zero != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
            }
        }
    }
    for (; i < end; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            return i;
        }
    }
    return end;
}

} // namespace

ScriptReader::ScriptReader(common::DosText& file)
    : m_file(file), m_bytes(file.bytes()), m_end(std::min(m_bytes.find(common::kEndOfFileMark), m_bytes.size())),
      m_position(file.position()) {}

ScriptReader::~ScriptReader() {
    m_file.seek(m_position);
}

void ScriptReader::seek(std::size_t position) {
    m_position = std::min(position, m_bytes.size());
}

std::string_view ScriptReader::readLine(std::size_t maxLength) {
    if (atEnd()) {
        return {};
    }
    const std::size_t start = m_position;
    const std::size_t stop = findLineEnd(m_bytes.data(), start, m_end);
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
    for (std::size_t k = n; k-- > 1;) {
        m_earliest[k] = std::min(m_earliest[2 * k], m_earliest[2 * k + 1]);
    }
}

std::size_t TopicIndex::findIndex(std::string_view reference) const {
    const std::size_t n = m_sorted.size();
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
        if (to == m_sorted.end() || !beginsWith(to->name, reference)) {
            return earliest;
        }
        earliest = std::min(earliest, to->position);
    }
    to = std::partition_point(to, m_sorted.end(),
                              [reference](const SortedName& entry) { return beginsWith(entry.name, reference); });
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
    random.seed();
    // First the sections and their lines, then the draws section by section: a cross
    // reference is looked up through an index of all names, so that a file of many
    // topics does not take a time that grows with the square of their number.
    std::vector<std::string_view> headers;
    std::vector<std::string_view> lines; // the lines of all sections, in file order
    std::vector<std::size_t> firstLines; // for each section, where its lines start
    {
        ScriptReader reader(topicsFile);
        do {
            const std::string_view line = reader.readLine(kScriptLineLength);
            if (line.starts_with(';')) {
                continue;
            }
            if (line.starts_with('[')) {
                headers.push_back(line);
                firstLines.push_back(lines.size());
            } else if (!headers.empty()) { // lines before the first header belong to no section
                lines.push_back(line);
            }
        } while (!reader.atEnd());
    }
    firstLines.push_back(lines.size());
    TopicList topics;
    topics.reserve(headers.size());
    HeaderLine header;
    for (const std::string_view line : headers) {
        topics.push_back(topicFromHeader(header.upperCased(line)));
    }
    const TopicIndex index(topics);
    TopicLines section;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        section.reset(std::span(lines).subspan(firstLines[t], firstLines[t + 1] - firstLines[t]));
        finishTopic(topics, t, index, section, random);
    }
    return topics;
}

PhraseList LoadPhraseSections(common::DosText& phraseFile, int phraseClass, common::Random& random) {
    std::vector<std::unique_ptr<PhraseSection>> loaded; // in file order
    std::vector<Place> places;
    RunsOfNumbers runs{};
    PhraseSection* current = nullptr;
    std::int32_t lineCount = 0;
    {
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
            section->FilePosition = static_cast<std::int32_t>(reader.position());
            const std::int16_t s = readSequence(line);
            Place place;
            if (s == 0 && !places.empty()) {
                // Directly behind the section placed last, with its number.
                place = places.back();
                ++place.inRun;
            } else {
                place.sequence = s;
                Runs& group = runs[static_cast<std::size_t>(s - kLowestSequence)];
                if (group.placed) {
                    // Behind or in front of all sections of this number, with equal chance.
                    place.run = random(2) == 1 ? ++group.back : --group.front;
                }
                group.placed = true;
            }
            section->Sequence = place.sequence;
            current = section.get();
            places.push_back(place);
            loaded.push_back(std::move(section));
        } while (!reader.atEnd());
    }
    if (current) {
        current->LineCount = lineCount;
    }
    linkSections(loaded, places);
    std::vector<std::size_t> order(loaded.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&places](std::size_t a, std::size_t b) { return places[a] < places[b]; });
    PhraseList sections;
    sections.reserve(loaded.size());
    for (std::size_t i : order) {
        sections.push_back(std::move(loaded[i]));
    }
    return sections;
}

} // namespace taviq::script
