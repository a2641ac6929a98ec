#include "phrase_script.h"

#include "script/name_order.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace taviq::script {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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
// The place is fixed when the section is placed, and later sections never move it. So a
// run is a stretch of sections in loading order, and the list is, number by number, the
// runs placed in front (the last first), the first run, then the runs placed behind.
struct Run {
    std::uint32_t first = 0; // the run's first section in loading order
    std::int16_t sequence = 0;
    std::int32_t number = 0; // below 0 in front of the first run, above 0 behind it
};

// The runs of one sequence number: the next run in front of them is front - 1, behind them back + 1.
struct Runs {
    bool placed = false; // a section has this number
    std::int32_t front = 0;
    std::int32_t back = 0;
    std::uint32_t base = 0; // where its runs start among all runs in list order
};

// What one drawing works with, kept between drawings so that they allocate nothing.
struct Scratch {
    std::vector<std::uint32_t> loaded;  // parsed sections of the class, in file order
    std::vector<std::uint32_t> ordinal; // for each parsed section of the class, its place in loaded
    std::vector<Run> runs;              // in the order they were started
    std::vector<std::uint32_t> runOrder;
    std::vector<std::uint32_t> links;   // the loaded section each links to, or none
    std::vector<std::uint32_t> tree;    // over the sorted titles: the earliest placed section entered
    std::vector<std::uint32_t> order;   // loaded sections in list order
    std::vector<std::uint32_t> rank;    // the position of each loaded section in the list
    std::vector<std::int16_t> sequence; // the number of each in the list, its run's
};

thread_local Scratch t_scratch;

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

} // namespace

PhraseScript::PhraseScript(std::string_view bytes, std::size_t from) : m_bytes(bytes) {
    std::array<char, kScriptLineLength> upper{};
    Section* current = nullptr;
    std::int32_t lineCount = 0;
    ScriptReader reader(bytes, from);
    do {
        // Each line as the expander picks it (255 characters) and as the loader reads it (80).
        const std::string_view whole = reader.readLine(kSectionTextLength);
        const std::string_view raw = whole.substr(0, kScriptLineLength);
        if (raw.starts_with(';')) {
            continue;
        }
        // Every line that is no comment, headers too: the lines a section picks from are
        // those after its header, and past its last one the next header.
        m_picks.push_back(
            {static_cast<std::uint32_t>(whole.data() - bytes.data()), static_cast<std::uint8_t>(whole.size())});
        if (!raw.starts_with('[') || raw.size() < 2) {
            ++lineCount;
            continue;
        }
        if (current) {
            current->lineCount = lineCount;
        }
        lineCount = 0;
        std::transform(raw.begin(), raw.end(), upper.begin(), upperAscii);
        const std::string_view line(upper.data(), raw.size());
        const std::string_view text = headerText(line);
        Section section;
        section.title = static_cast<std::uint32_t>(m_titles.size());
        section.titleLength = static_cast<std::uint8_t>(text.size());
        m_titles.append(text);
        section.phraseClass = static_cast<std::uint8_t>(readClass(line));
        section.sequence = readSequence(line);
        section.filePosition = static_cast<std::uint32_t>(reader.position());
        section.firstPick = static_cast<std::uint32_t>(m_picks.size());
        m_sections.push_back(section);
        current = &m_sections.back();
    } while (!reader.atEnd());
    if (current) {
        current->lineCount = lineCount;
    }
    m_end = reader.position();
    sortTitles();
}

// The link of a section is the first section of the list, as it stood when the section was
// loaded, whose title begins with this one's. The titles sorted once give, for each section,
// the range of titles that begin with its own; a drawing looks for the earliest placed
// section among them with a tree, so that a file of many sections does not take a time that
// grows with the square of their number.
void PhraseScript::sortTitles() {
    const std::size_t n = m_sections.size();
    std::vector<std::uint32_t> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0u);
    auto before = [this](std::uint32_t a, std::uint32_t b) {
        const std::string_view x = title(m_sections[a]);
        const std::string_view y = title(m_sections[b]);
        return nameLess(x, y) || (x == y && a < b);
    };
    std::sort(sorted.begin(), sorted.end(), before);
    std::vector<std::int32_t> covered(n + 1, 0); // ranges of more than one title, as differences
    for (std::uint32_t k = 0; k < n; ++k) {
        m_sections[sorted[k]].sortedPosition = k;
    }
    for (Section& section : m_sections) {
        const std::string_view t = title(section);
        const auto from =
            std::lower_bound(sorted.begin(), sorted.end(), t,
                             [this](std::uint32_t s, std::string_view v) { return nameLess(title(m_sections[s]), v); });
        const auto to = std::partition_point(
            from, sorted.end(), [this, t](std::uint32_t s) { return beginsWith(title(m_sections[s]), t); });
        section.linkFrom = static_cast<std::uint32_t>(from - sorted.begin());
        section.linkTo = static_cast<std::uint32_t>(to - sorted.begin());
        if (section.linkTo - section.linkFrom > 1) {
            m_anyLinks = true;
            ++covered[section.linkFrom];
            --covered[section.linkTo];
        }
    }
    std::int32_t depth = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        depth += covered[k];
        m_sections[sorted[k]].linkable = depth > 0;
    }
    // Mostly a title is repeated a few times: the earlier sections a section may link to
    // are then listed, which a drawing looks through faster than a tree. Listing stops
    // where a file has many times more pairs than sections.
    const std::size_t budget = 8 * n + 64;
    for (std::uint32_t i = 0; i < n && !m_linksByTree; ++i) {
        Section& section = m_sections[i];
        section.firstCandidate = static_cast<std::uint32_t>(m_candidates.size());
        for (std::uint32_t k = section.linkFrom; k < section.linkTo && section.linkTo - section.linkFrom > 1; ++k) {
            if (sorted[k] < i) {
                m_candidates.push_back(sorted[k]);
            }
        }
        section.candidates = static_cast<std::uint32_t>(m_candidates.size()) - section.firstCandidate;
        m_linksByTree = m_candidates.size() > budget;
    }
    if (m_linksByTree) {
        m_candidates.clear();
        m_candidates.shrink_to_fit();
    }
}

std::uint32_t PhraseScript::pick(std::uint32_t section, std::int32_t n) const {
    const Section& s = m_sections[section];
    const std::size_t index = s.firstPick + static_cast<std::size_t>(n) - 1;
    if (n < 1 || n > std::max(s.lineCount, 1) || index >= m_picks.size()) {
        return pickCount(); // past the end of the file
    }
    return static_cast<std::uint32_t>(index);
}

std::string_view PhraseScript::pickLine(std::uint32_t section, std::int32_t n) const {
    return pickText(pick(section, n));
}

void PhraseScript::drawSections(int phraseClass, common::Random& random, PhraseList& sections,
                                std::vector<std::uint32_t>& parsed) const {
    Scratch& s = t_scratch;
    s.loaded.clear();
    s.runs.clear();
    std::array<Runs, kHighestSequence - kLowestSequence + 1> runs{};
    s.ordinal.resize(m_sections.size());
    for (std::uint32_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        if (section.phraseClass > phraseClass) {
            continue;
        }
        // A section numbered 0 stands directly behind the section placed last.
        if (section.sequence != 0 || s.loaded.empty()) {
            std::int32_t number = 0;
            Runs& group = runs[static_cast<std::size_t>(section.sequence - kLowestSequence)];
            if (group.placed) {
                // Behind or in front of all sections of this number, with equal chance.
                number = random(2) == 1 ? ++group.back : --group.front;
            }
            group.placed = true;
            s.runs.push_back({static_cast<std::uint32_t>(s.loaded.size()), section.sequence, number});
        }
        s.ordinal[i] = static_cast<std::uint32_t>(s.loaded.size());
        s.loaded.push_back(i);
    }
    const std::size_t count = s.loaded.size();

    std::uint32_t base = 0;
    for (Runs& group : runs) {
        group.base = base;
        base += group.placed ? static_cast<std::uint32_t>(group.back - group.front + 1) : 0;
    }
    s.runOrder.resize(s.runs.size());
    for (std::uint32_t r = 0; r < s.runs.size(); ++r) {
        const Runs& group = runs[static_cast<std::size_t>(s.runs[r].sequence - kLowestSequence)];
        s.runOrder[group.base + static_cast<std::uint32_t>(s.runs[r].number - group.front)] = r;
    }
    s.order.clear();
    s.sequence.clear();
    s.rank.resize(count);
    for (const std::uint32_t r : s.runOrder) {
        const std::uint32_t end = r + 1 < s.runs.size() ? s.runs[r + 1].first : static_cast<std::uint32_t>(count);
        for (std::uint32_t k = s.runs[r].first; k < end; ++k) {
            s.rank[k] = static_cast<std::uint32_t>(s.order.size());
            s.order.push_back(k);
            s.sequence.push_back(s.runs[r].sequence);
        }
    }

    s.links.assign(count, kNone);
    auto earlier = [&s](std::uint32_t a, std::uint32_t b) {
        if (a == kNone) {
            return b;
        }
        if (b == kNone) {
            return a;
        }
        return s.rank[b] < s.rank[a] ? b : a;
    };
    if (m_anyLinks && !m_linksByTree) {
        for (std::uint32_t k = 0; k < count; ++k) {
            const Section& section = m_sections[s.loaded[k]];
            std::uint32_t best = kNone;
            for (std::uint32_t c = 0; c < section.candidates; ++c) {
                const std::uint32_t j = m_candidates[section.firstCandidate + c];
                if (m_sections[j].phraseClass <= phraseClass) {
                    best = earlier(best, s.ordinal[j]);
                }
            }
            s.links[k] = best;
        }
    } else if (m_anyLinks) {
        // A tree of the earliest placed section over ranges of the sorted titles, of the
        // sections loaded so far.
        const std::size_t n = m_sections.size();
        s.tree.assign(2 * n, kNone);
        for (std::uint32_t k = 0; k < count; ++k) {
            const Section& section = m_sections[s.loaded[k]];
            if (section.linkTo - section.linkFrom > 1) {
                std::uint32_t best = kNone;
                for (std::size_t l = section.linkFrom + n, r = section.linkTo + n; l < r; l /= 2, r /= 2) {
                    if (l % 2 == 1) {
                        best = earlier(best, s.tree[l++]);
                    }
                    if (r % 2 == 1) {
                        best = earlier(best, s.tree[--r]);
                    }
                }
                s.links[k] = best;
            }
            if (section.linkable) {
                for (std::size_t node = section.sortedPosition + n; node >= 1; node /= 2) {
                    s.tree[node] = earlier(s.tree[node], k);
                }
            }
        }
    }

    sections.resize(count);
    parsed.resize(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        if (!sections[r]) {
            sections[r] = std::make_unique<PhraseSection>();
        }
        const std::uint32_t k = s.order[r];
        const Section& from = m_sections[s.loaded[k]];
        PhraseSection& section = *sections[r];
        section.Title.assign(title(from));
        section.FilePosition = static_cast<std::int32_t>(from.filePosition);
        section.LineCount = from.lineCount;
        section.Sequence = s.sequence[r];
        section.Text.clear();
        section.TestText.clear();
        for (std::string& answer : section.Answers) {
            answer.clear();
        }
        section.AnswerPlaceholders.reset();
        section.Link = nullptr;
        parsed[r] = s.loaded[k];
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        if (s.links[k] != kNone) {
            sections[s.rank[k]]->Link = sections[s.rank[s.links[k]]].get();
        }
    }
}

} // namespace taviq::script
