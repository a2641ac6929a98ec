// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso_expander.h"

#include "script/script_chars.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace taviq::qso {

namespace {

using script::kAnswerLength;
using script::kSectionTextLength;
using script::PhraseSection;
using Marks = std::bitset<kSectionTextLength>;

// References are replaced one at a time from the front of the line, and a topic value may
// hold references itself. Topics that refer to each other in a ring would go on for ever;
// no sound script needs anywhere near this many replacements in one line.
constexpr int kMaxReplacements = 4096;

char placeholderFor(char x) {
    return static_cast<char>(static_cast<unsigned char>(x) + 128);
}
char patternCharacter(char placeholder) {
    return static_cast<char>(static_cast<unsigned char>(placeholder) - 128);
}

void appendLimited(std::string& out, std::string_view text, std::size_t limit) {
    if (out.size() < limit) {
        out.append(text.substr(0, limit - out.size()));
    }
}

void appendLimited(std::string& out, char c, std::size_t limit) {
    if (out.size() < limit) {
        out.push_back(c);
    }
}

bool missesDigitOrCapital(const common::CharSet& missing) {
    static const common::CharSet digitsAndCapitals = common::CharSet::of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return missing.intersects(digitsAndCapitals);
}

// The lowest character from first to last that the set holds.
std::optional<char> lowestMissing(const common::CharSet& missing, char first, char last) {
    for (char c = first; c <= last; ++c) {
        if (missing.contains(c)) {
            return c;
        }
    }
    return std::nullopt;
}

bool hasPlaceholder(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsPlaceholder);
}

// The first byte from 128 on, where placeholders stand, or the size: most texts hold none,
// so eight bytes are looked at in one step.
std::size_t firstHighByte(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 128) {
            return i;
        }
    }
    return text.size();
}

void resolveLinked(PhraseSection& section) {
    const std::string& linked = section.Link->Text;
    for (std::size_t i = firstHighByte(section.Text); i < section.Text.size() && i < linked.size(); ++i) {
        if (static_cast<unsigned char>(section.Text[i]) < 128) {
            continue;
        }
        section.Text[i] = linked[i];
        if (i < section.TestText.size() && static_cast<unsigned char>(section.TestText[i]) >= 128) {
            section.TestText[i] = section.Text[i];
        }
    }
}

// Fills the placeholders of the text from left to right, the required characters still
// missing first, and tells filled(i, c) of each. Before `from` the text holds no byte
// from 128 on.
template <typename Filled>
void fillPlaceholders(char* text, std::size_t size, std::size_t from, common::CharSet& missing, common::Random& random,
                      Filled filled) {
    bool steering = missesDigitOrCapital(missing);
    for (std::size_t i = from; i < size; ++i) {
        if (!IsPlaceholder(text[i])) {
            continue;
        }
        const char x = patternCharacter(text[i]);
        std::optional<char> taken;
        if (steering) {
            taken = lowestMissing(missing, script::IsDigit(x) ? '0' : 'A', x);
        }
        char c = taken ? *taken : DrawPlaceholder(x, random);
        if (c == '0' && (i == 0 || text[i - 1] == ' ')) {
            c = '1';
        }
        if (taken) {
            missing.erase(c);
            steering = missesDigitOrCapital(missing);
        }
        text[i] = c;
        filled(i, c);
    }
}

// Fills the placeholders of Text and gives the blanked text and the answer placeholders
// the same characters.
void resolveText(PhraseSection& section, bool testMode, common::CharSet& missing, common::Random& random) {
    std::string& answer = section.Answers[0];
    std::size_t partner = 0;
    std::string& text = section.Text;
    fillPlaceholders(text.data(), text.size(), firstHighByte(text), missing, random, [&](std::size_t i, char c) {
        if (i < section.TestText.size() && static_cast<unsigned char>(section.TestText[i]) >= 128) {
            section.TestText[i] = c;
        }
        if (testMode && i < section.AnswerPlaceholders.size() && section.AnswerPlaceholders[i]) {
            while (partner < answer.size() && !IsPlaceholder(answer[partner])) {
                ++partner;
            }
            if (partner < answer.size()) {
                answer[partner++] = c;
            }
        }
    });
    // An answer placeholder left without a partner in Text (cut off at 255 characters, or
    // swallowed into the name of a reference expanded later) still gets a character: no
    // placeholder may reach an answer sheet.
    for (char& c : answer) {
        if (IsPlaceholder(c)) {
            c = DrawPlaceholder(patternCharacter(c), random);
        }
    }
}

void drawWrongAnswers(PhraseSection& section, common::Random& random) {
    auto& answers = section.Answers;
    for (std::size_t k = 1; k < answers.size(); ++k) {
        if (!hasPlaceholder(answers[k])) {
            continue; // every draw would give the same text
        }
        const std::string pattern = answers[k];
        for (int draw = 1; draw <= 11; ++draw) {
            std::string& wrong = answers[k];
            wrong = pattern;
            for (std::size_t j = 0; j < wrong.size(); ++j) {
                if (!IsPlaceholder(wrong[j])) {
                    continue;
                }
                char c = DrawPlaceholder(patternCharacter(wrong[j]), random);
                if (c == '0' && (j == 0 || wrong[j - 1] == '0')) {
                    c = '1';
                }
                wrong[j] = c;
            }
            const auto earlierEnd = answers.begin() + static_cast<std::ptrdiff_t>(k);
            if (std::find(answers.begin(), earlierEnd, wrong) == earlierEnd) {
                break; // differs from every earlier answer
            }
        }
    }
}

std::string_view valueOf(const script::Topic& topic) {
    return topic.Value;
}
std::string_view distractorOf(const script::Topic& topic, std::size_t k) {
    return topic.Distractors[k];
}

// ExpandReferences on any topics whose find gives, for a name, none or something with a
// Value and three Distractors: the topics of a fresh loading or those drawn from a parsed file.
// Without keepTestText, TestText is left empty, for a QSO of which no blanked text is written.
template <typename Topics>
void expandReferences(PhraseSection& section, const Topics& topics, bool testMode, bool keepTestText) {
    std::string& text = section.Text;
    std::string& testText = section.TestText;
    if (keepTestText) {
        testText = text;
    } else {
        testText.clear();
    }
    section.AnswerPlaceholders.reset();
    std::string pattern;
    std::size_t p = 0;
    for (int replacement = 0; replacement < kMaxReplacements; ++replacement) {
        // The text before the last marker replaced holds no marker, so the search for the
        // first one may start there.
        p = script::FindFirst(text, p, script::IsMarker);
        if (p >= text.size() || p + 1 == kSectionTextLength || p + 1 == text.size()) {
            break;
        }
        const bool answer = text[p] == '#';
        const std::string_view rest = std::string_view(text).substr(p + 1);
        const std::size_t nameLength = script::FindFirst(rest, 0, script::EndsReference);
        const std::string_view name = rest.substr(0, nameLength);
        const bool trailingBlank = nameLength + 1 < rest.size() && rest[nameLength] != '#';
        const std::string_view afterName = rest.substr(nameLength);

        const auto topic = topics.find(name);
        if (!topic) {
            pattern.clear();
            AppendPattern(pattern, name);
        }
        const std::string_view value = topic ? valueOf(*topic) : std::string_view(pattern);
        const bool marksAnswer = answer && !value.empty();

        if (testMode) {
            // The marks move with the text: those before p stay, the value's own follow at
            // p, and those of the rest shift to behind the value.
            const Marks old = section.AnswerPlaceholders;
            Marks marks = old & (Marks().set() >> (kSectionTextLength - p));
            marks |= (old >> (p + 1 + nameLength)) << std::min(p + value.size(), kSectionTextLength);
            if (marksAnswer) {
                for (std::size_t i = 0; i < value.size() && p + i < kSectionTextLength; ++i) {
                    marks[p + i] = IsPlaceholder(value[i]);
                }
            }
            section.AnswerPlaceholders = marks;

            if (marksAnswer) {
                auto& answers = section.Answers;
                appendLimited(answers[0], value, kAnswerLength);
                for (std::size_t k = 1; k < answers.size(); ++k) {
                    appendLimited(answers[k], topic ? distractorOf(*topic, k - 1) : value, kAnswerLength);
                }
                if (trailingBlank) {
                    for (std::string& a : answers) {
                        appendLimited(a, ' ', kAnswerLength);
                    }
                }
            }
        }

        // The test text takes the rest from the text, so it goes first, while the rest is
        // still there.
        if (keepTestText) {
            testText.resize(p);
            if (marksAnswer) {
                testText.append(std::min(value.size(), kSectionTextLength - p), '_');
            } else {
                appendLimited(testText, value, kSectionTextLength);
            }
            appendLimited(testText, afterName, kSectionTextLength);
        }

        text.replace(p, 1 + nameLength, value);
        if (text.size() > kSectionTextLength) {
            text.resize(kSectionTextLength);
        }
    }
}

// The topics of a parsed file as one attempt drew them, as the expander looks them up: a
// topic found is its number and its lines drawn, read only where they are needed.
struct DrawnTopic {
    const script::TopicsScript* script;
    std::size_t topic;
    const std::int32_t* lines; // the value's slot, then the distractors'
};

std::string_view valueOf(const DrawnTopic& t) {
    return t.script->line(t.topic, t.lines[0]);
}
std::string_view distractorOf(const DrawnTopic& t, std::size_t k) {
    return t.script->line(t.topic, t.lines[0] < 0 ? -1 : t.lines[k + 1]);
}

class DrawnTopics {
public:
    DrawnTopics(const script::TopicsScript& script, const script::TopicDraw& draw) : m_script(script), m_draw(draw) {}

    std::optional<DrawnTopic> find(std::string_view name) const {
        const std::size_t t = m_script.find(name);
        if (t >= m_script.size()) {
            return std::nullopt;
        }
        return DrawnTopic{&m_script, t, m_draw.lines.data() + 4 * t};
    }

    const script::TopicDraw& draw() const { return m_draw; }

private:
    const script::TopicsScript& m_script;
    const script::TopicDraw& m_draw;
};

// The rest of the first pass once a section's phrase line is in Text, upper-cased.
template <typename Topics>
void expandPicked(PhraseSection& section, const Topics& topics, bool testMode, bool keepTestText,
                  common::CharSet& missingSet) {
    if (section.Text.starts_with(';') || section.Text.starts_with('[')) {
        section.Text = "[error]";
        return;
    }
    expandReferences(section, topics, testMode, keepTestText);
    missingSet.eraseAll(section.Text);
}

// A section that repeats its link's text takes it as it is; true when it did.
bool repeatLink(PhraseSection& section) {
    section.AnswerPlaceholders.reset();
    if (!section.Link) {
        return false;
    }
    section.Text = section.Link->Text;
    section.TestText = section.Link->TestText;
    return true;
}

// GenerateSection on a reader that ExpandQso shares among all sections.
void generateSection(PhraseSection& section, const script::TopicIndex& topics, script::ScriptReader& phraseFile,
                     bool testMode, common::CharSet& missingSet, common::Random& random) {
    if (repeatLink(section)) {
        return;
    }
    phraseFile.seek(static_cast<std::size_t>(std::max(section.FilePosition, 0)));
    const std::int32_t n = script::drawBelow(random, section.LineCount) + 1;
    std::string_view picked; // past the end of the file every line reads as empty
    for (std::int32_t counted = 0; counted < n && !phraseFile.atEnd();) {
        const std::string_view line = phraseFile.readLine(kSectionTextLength);
        if (!line.starts_with(';') && ++counted == n) {
            picked = line;
        }
    }
    section.Text.resize(picked.size());
    std::transform(picked.begin(), picked.end(), section.Text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    expandPicked(section, topics, testMode, true, missingSet);
}

// The same on a parsed phrase file: the line drawn is looked up, not read, and joined from
// its pieces where it can be.
void generateParsedSection(PhraseSection& section, std::uint32_t parsed, const script::PhraseScript& phrases,
                           const DrawnTopics& topics, CompiledLines& lines, bool testMode, bool keepTestText,
                           common::CharSet& missingSet, common::Random& random) {
    if (repeatLink(section)) {
        return;
    }
    const std::int32_t n = script::drawBelow(random, section.LineCount) + 1;
    const std::uint32_t pick = phrases.pick(parsed, n);
    section.Text.clear();
    if (!testMode && !keepTestText && lines.append(pick, topics.draw(), section.Text, missingSet)) {
        section.TestText.clear();
        return;
    }
    section.Text.assign(phrases.pickText(pick));
    expandPicked(section, topics, testMode, keepTestText, missingSet);
}

} // namespace

void AppendPattern(std::string& out, std::string_view name) {
    for (char c : name) {
        out.push_back(script::IsDigit(c) || script::IsCapital(c) ? placeholderFor(c) : c);
    }
}

char DrawPlaceholder(char x, common::Random& random) {
    if (script::IsCapital(x)) {
        return static_cast<char>('A' + random(static_cast<std::uint16_t>(x - 'A' + 1)));
    }
    if (script::IsDigit(x)) {
        return static_cast<char>('0' + random(static_cast<std::uint16_t>(x - '0' + 1)));
    }
    return x;
}

void ExpandReferences(PhraseSection& section, const script::TopicIndex& topics, bool testMode) {
    expandReferences(section, topics, testMode, true);
}

void GenerateSection(PhraseSection& section, const script::TopicIndex& topics, common::DosText& phraseFile,
                     bool testMode, common::CharSet& missingSet, common::Random& random) {
    script::ScriptReader reader(phraseFile);
    generateSection(section, topics, reader, testMode, missingSet, random);
}

void ResolveSection(PhraseSection& section, bool testMode, common::CharSet& missingSet, common::Random& random) {
    if (section.Link) {
        resolveLinked(section);
        return;
    }
    resolveText(section, testMode, missingSet, random);
    drawWrongAnswers(section, random);
}

void ExpandQso(script::PhraseList& sections, const script::TopicList& topics, common::DosText& phraseFile,
               std::optional<char> testLetter, common::CharSet& missingSet, common::Random& random) {
    const bool testMode = testLetter && *testLetter >= 'A' && *testLetter <= 'Z';
    const script::TopicIndex index(topics);
    {
        script::ScriptReader reader(phraseFile);
        for (auto& section : sections) {
            generateSection(*section, index, reader, testMode, missingSet, random);
        }
    }
    for (auto& section : sections) {
        ResolveSection(*section, testMode, missingSet, random);
    }
}

void ExpandQso(script::PhraseList& sections, const std::vector<std::uint32_t>& parsed,
               const script::PhraseScript& phrases, const script::TopicsScript& topics, const script::TopicDraw& draw,
               CompiledLines& lines, std::optional<char> testLetter, bool keepTestText, common::CharSet& missingSet,
               common::Random& random) {
    const bool testMode = testLetter && *testLetter >= 'A' && *testLetter <= 'Z';
    const DrawnTopics drawn(topics, draw);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        generateParsedSection(*sections[i], parsed[i], phrases, drawn, lines, testMode, keepTestText, missingSet,
                              random);
    }
    for (auto& section : sections) {
        // Most sections have nothing to fill: no placeholder in the text, no answers.
        const PhraseSection& s = *section;
        const bool settled = firstHighByte(s.Text) == s.Text.size() &&
                             std::all_of(s.Answers.begin(), s.Answers.end(), [](const auto& a) { return a.empty(); });
        if (!settled) {
            ResolveSection(*section, testMode, missingSet, random);
        }
    }
}

void ExpandQsoText(const script::DrawnOrder& order, const script::PhraseScript& phrases,
                   const script::TopicsScript& topics, const script::TopicDraw& draw, CompiledLines& lines,
                   common::CharSet& missingSet, common::Random& random, QsoText& qso) {
    const DrawnTopics drawn(topics, draw);
    const std::size_t count = order.sections.size();
    qso.bytes.clear();
    qso.sections.assign(count, {});
    thread_local PhraseSection stepByStep;
    for (std::size_t r = 0; r < count; ++r) {
        // A section that repeats another shares its text: as that one is filled in, so is
        // this. One placed behind it repeats the empty text it has until its own turn.
        if (order.links[r] != script::DrawnOrder::kNoLink) {
            qso.sections[r] = qso.sections[order.links[r]];
            continue;
        }
        const std::uint32_t section = order.sections[r];
        const std::int32_t n = script::drawBelow(random, phrases.lineCount(section)) + 1;
        const std::uint32_t pick = phrases.pick(section, n);
        const std::size_t at = qso.bytes.size();
        bool mayHoldAt = true;
        if (lines.append(pick, draw, qso.bytes, missingSet)) {
            mayHoldAt = lines.mayHoldAt(pick);
        } else {
            stepByStep.Text.assign(phrases.pickText(pick));
            stepByStep.AnswerPlaceholders.reset();
            expandPicked(stepByStep, drawn, false, false, missingSet);
            qso.bytes += stepByStep.Text;
        }
        qso.sections[r] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(qso.bytes.size() - at),
                           mayHoldAt};
    }
    // The texts of their own stand one after the other in list order: the next byte from
    // 128 on is looked for across them, so that texts without placeholders are passed by.
    std::size_t high = firstHighByte(qso.bytes);
    for (std::size_t r = 0; r < count && high < qso.bytes.size(); ++r) {
        const QsoText::Span span = qso.sections[r];
        const std::size_t end = span.at + span.size;
        if (order.links[r] != script::DrawnOrder::kNoLink || high >= end) {
            continue;
        }
        fillPlaceholders(qso.bytes.data() + span.at, span.size, high - span.at, missingSet, random,
                         [](std::size_t, char) {});
        high = end + firstHighByte(std::string_view(qso.bytes).substr(end));
    }
}

} // namespace taviq::qso
