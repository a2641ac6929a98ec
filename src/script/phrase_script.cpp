// SPDX-License-Identifier: GPL-3.0-or-later
#include "phrase_script.h"

#include "script/name_order.h"

#include <algorithm>
#include <array>
#include <limits>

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

// The runs of one sequence number as one drawing placed them: the next run in front of them
// is front - 1, behind them back + 1.
struct Runs {
    std::int32_t front = 0;
    std::int32_t back = 0;
    std::uint32_t base = 0; // where its runs start among all runs in list order
};

// What one drawing works with, kept between drawings so that they allocate nothing.
struct Scratch {
    std::vector<std::int32_t> numbers; // of each run: below 0 in front of the number's first, above 0 behind
    std::vector<std::uint32_t> runOrder;
    std::vector<std::uint32_t> tree; // over the sorted titles: the earliest placed section entered
    std::vector<std::uint32_t> rank; // the position of each loaded section in the list
};

thread_local Scratch t_scratch;
thread_local DrawnOrder t_drawn;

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
        std::transform(raw.begin(), raw.end(), upper.begin(), UpperAscii);
        const std::string_view line(upper.data(), raw.size());
        const std::string_view text = HeaderText(line);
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
    // By the first eight bytes of each title as one number, then by its bytes (name_order.h).
    struct Keyed {
        std::uint64_t key;
        std::uint32_t section;
    };
    std::vector<Keyed> keyed(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        keyed[i] = {nameKey(title(m_sections[i])), i};
    }
    std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        const std::string_view x = title(m_sections[a.section]);
        const std::string_view y = title(m_sections[b.section]);
        return NameLess(x, y) || (x == y && a.section < b.section);
    });
    std::vector<std::uint32_t> sorted(n);
    std::vector<std::int32_t> covered(n + 1, 0); // ranges of more than one title, as differences
    for (std::uint32_t k = 0; k < n; ++k) {
        sorted[k] = keyed[k].section;
        m_sections[sorted[k]].sortedPosition = k;
    }
    for (Section& section : m_sections) {
        const std::string_view t = title(section);
        const std::uint64_t key = nameKey(t);
        const auto first =
            std::lower_bound(keyed.begin(), keyed.end(), t, [this, key](const Keyed& s, std::string_view v) {
                return s.key != key ? s.key < key : NameLess(title(m_sections[s.section]), v);
            });
        const auto from = sorted.begin() + (first - keyed.begin());
        const auto to = std::partition_point(
            from, sorted.end(), [this, t](std::uint32_t s) { return BeginsWith(title(m_sections[s]), t); });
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

const PhraseScript::ClassPlan& PhraseScript::planFor(int phraseClass) const {
    const auto key = static_cast<std::size_t>(std::clamp(phraseClass, 0, 9));
    if (m_plans[key]) {
        return *m_plans[key];
    }
    ClassPlan& plan = *(m_plans[key] = std::make_unique<ClassPlan>());
    std::vector<std::uint32_t> ordinal(m_sections.size(), kNone);
    std::array<bool, kHighestSequence - kLowestSequence + 1> placed{};
    for (std::uint32_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        if (section.phraseClass > phraseClass) {
            continue;
        }
        // A section numbered 0 stands directly behind the section placed last.
        if (section.sequence != 0 || plan.loaded.empty()) {
            const auto group = static_cast<std::uint8_t>(section.sequence - kLowestSequence);
            plan.runs.push_back({static_cast<std::uint32_t>(plan.loaded.size()), group, placed[group]});
            if (!placed[group]) {
                placed[group] = true;
                plan.groups.push_back(group);
            }
        }
        ordinal[i] = static_cast<std::uint32_t>(plan.loaded.size());
        plan.loaded.push_back(i);
    }
    std::sort(plan.groups.begin(), plan.groups.end());
    if (m_anyLinks && !m_linksByTree) {
        for (std::uint32_t k = 0; k < plan.loaded.size(); ++k) {
            const auto first = static_cast<std::uint32_t>(plan.candidates.size());
            const Section& section = m_sections[plan.loaded[k]];
            for (std::uint32_t c = 0; c < section.candidates; ++c) {
                const std::uint32_t j = m_candidates[section.firstCandidate + c];
                if (ordinal[j] != kNone) {
                    plan.candidates.push_back(ordinal[j]);
                }
            }
            if (plan.candidates.size() > first) {
                plan.linking.push_back({k, first, static_cast<std::uint32_t>(plan.candidates.size())});
            }
        }
    }
    return plan;
}

void PhraseScript::drawOrder(int phraseClass, common::Random& random, DrawnOrder& drawn) const {
    Scratch& s = t_scratch;
    const ClassPlan& plan = planFor(phraseClass);
    const std::size_t count = plan.loaded.size();
    std::array<Runs, kHighestSequence - kLowestSequence + 1> runs{};
    s.numbers.resize(plan.runs.size());
    for (std::size_t r = 0; r < plan.runs.size(); ++r) {
        // Behind or in front of all runs of its number, with equal chance.
        Runs& group = runs[plan.runs[r].group];
        s.numbers[r] = plan.runs[r].drawn ? (random(2) == 1 ? ++group.back : --group.front) : 0;
    }
    std::uint32_t base = 0;
    for (const std::uint8_t g : plan.groups) {
        runs[g].base = base;
        base += static_cast<std::uint32_t>(runs[g].back - runs[g].front + 1);
    }
    s.runOrder.resize(plan.runs.size());
    for (std::uint32_t r = 0; r < plan.runs.size(); ++r) {
        const Runs& group = runs[plan.runs[r].group];
        s.runOrder[group.base + static_cast<std::uint32_t>(s.numbers[r] - group.front)] = r;
    }
    s.rank.resize(count);
    drawn.sections.resize(count);
    drawn.sequences.resize(count);
    std::uint32_t next = 0;
    for (const std::uint32_t r : s.runOrder) {
        const std::uint32_t end = r + 1 < plan.runs.size() ? plan.runs[r + 1].first : static_cast<std::uint32_t>(count);
        const auto sequence = static_cast<std::int16_t>(plan.runs[r].group + kLowestSequence);
        for (std::uint32_t k = plan.runs[r].first; k < end; ++k, ++next) {
            s.rank[k] = next;
            drawn.sections[next] = plan.loaded[k];
            drawn.sequences[next] = sequence;
        }
    }

    drawn.links.assign(count, DrawnOrder::kNoLink);
    auto link = [&](std::uint32_t k, std::uint32_t to) {
        if (to != kNone) {
            drawn.links[s.rank[k]] = s.rank[to];
        }
    };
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
        for (const ClassPlan::Linking& linking : plan.linking) {
            std::uint32_t best = plan.candidates[linking.first];
            for (std::uint32_t c = linking.first + 1; c < linking.end; ++c) {
                best = earlier(best, plan.candidates[c]);
            }
            link(linking.section, best);
        }
    } else if (m_anyLinks) {
        // A tree of the earliest placed section over ranges of the sorted titles, of the
        // sections loaded so far.
        const std::size_t n = m_sections.size();
        s.tree.assign(2 * n, kNone);
        for (std::uint32_t k = 0; k < count; ++k) {
            const Section& section = m_sections[plan.loaded[k]];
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
                link(k, best);
            }
            if (section.linkable) {
                for (std::size_t node = section.sortedPosition + n; node >= 1; node /= 2) {
                    s.tree[node] = earlier(s.tree[node], k);
                }
            }
        }
    }
}

void PhraseScript::drawSections(int phraseClass, common::Random& random, PhraseList& sections,
                                std::vector<std::uint32_t>& parsed) const {
    DrawnOrder& drawn = t_drawn;
    drawOrder(phraseClass, random, drawn);
    const std::size_t count = drawn.sections.size();
    sections.resize(count);
    parsed = drawn.sections;
    for (std::uint32_t r = 0; r < count; ++r) {
        if (!sections[r]) {
            sections[r] = std::make_unique<PhraseSection>();
        }
        const Section& from = m_sections[drawn.sections[r]];
        PhraseSection& section = *sections[r];
        section.Title.assign(title(from));
        section.FilePosition = static_cast<std::int32_t>(from.filePosition);
        section.LineCount = from.lineCount;
        section.Sequence = drawn.sequences[r];
        section.Text.clear();
        section.TestText.clear();
        for (std::string& answer : section.Answers) {
            answer.clear();
        }
        section.AnswerPlaceholders.reset();
        section.Link = nullptr;
    }
    for (std::uint32_t r = 0; r < count; ++r) {
        if (drawn.links[r] != DrawnOrder::kNoLink) {
            sections[r]->Link = sections[drawn.links[r]].get();
        }
    }
}

} // namespace taviq::script
