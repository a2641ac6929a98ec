// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson.h"

#include "common/dos_text.h"
#include "sender/morse_code.h"

#include <algorithm>

namespace taviq::lesson {

namespace {

// Cuts a character order into lessons and reports which characters of a text or phrase script a
// lesson does not cover. The order functions take the order as plain text, and LessonSet turns a
// lesson's prefix of it into the set that the two scanning functions compare with. Both scans walk
// the text through forEachLine and hand the characters to a Collector, which folds case, skips
// blanks and keeps one entry for a character on a line. CheckLessonOrder and CheckLessonNumber
// come first, since the other functions report no errors.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls f(line, number) for each line, CR LF or bare LF ending it.
template <typename F> void forEachLine(std::string_view text, F f) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        f(line, ++number);
        start = end + 1;
    }
}

class Collector {
public:
    explicit Collector(const common::CharSet& allowed) : m_allowed(allowed) {}

    void look(char c, int line) {
        c = upper(c);
        if (isBlank(c) || m_allowed.contains(c)) {
            return;
        }
        const bool seen = std::any_of(m_found.begin(), m_found.end(),
                                      [&](const OutsideCharacter& o) { return o.Character == c && o.Line == line; });
        if (!seen) {
            m_found.push_back({c, line});
        }
    }

    std::vector<OutsideCharacter> take() { return std::move(m_found); }

private:
    // Held by reference, so the set must outlive the collector.
    const common::CharSet& m_allowed;
    std::vector<OutsideCharacter> m_found;
};

bool isMarker(char c) {
    return c == '>' || c == '#';
}

} // namespace

std::string CheckLessonOrder(std::string_view order) {
    if (order.size() < 2) {
        return "a lesson order needs two characters or more";
    }
    common::CharSet seen;
    for (const char c : order) {
        const char shown = upper(c);
        // The cast keeps bytes above 127 from turning negative where char is signed. Blanks are
        // refused by a test of their own, whatever MorseCode gives for them.
        if (sender::MorseCode(static_cast<unsigned char>(shown)).empty() || isBlank(shown)) {
            return std::string("the lesson order holds \"") + c + "\", which is not sent in Morse code";
        }
        // Compared after upper-casing, so "Kk" counts as K given twice.
        if (seen.contains(shown)) {
            return std::string("the lesson order holds \"") + shown + "\" twice";
        }
        seen.insert(shown);
    }
    return {};
}

int LessonCount(std::string_view order) {
    // The cast comes before the subtraction, so an empty order gives -1 instead of wrapping round
    // as an unsigned size would.
    return static_cast<int>(order.size()) - 1;
}

std::string CheckLessonNumber(std::string_view order, int lesson) {
    if (lesson < 1 || lesson > LessonCount(order)) {
        return "the lesson is a number from 1 to " + std::to_string(LessonCount(order));
    }
    return {};
}

std::string LessonCharacters(std::string_view order, int lesson) {
    // Lesson 2 of "KMUR" takes 3 characters, "KMU". The clamp keeps an unchecked lesson number
    // within the order: too high a number gives all of it, a negative one nothing.
    std::string characters(order.substr(0, static_cast<std::size_t>(std::clamp(lesson + 1, 0, int(order.size())))));
    std::transform(characters.begin(), characters.end(), characters.begin(), upper);
    return characters;
}

common::CharSet LessonSet(std::string_view order, int lesson) {
    common::CharSet set = common::CharSet::of(LessonCharacters(order, lesson));
    set.insertAll(" \t\r\n");
    return set;
}

std::string SpacedCharacters(std::string_view characters) {
    std::string text;
    for (const char c : characters) {
        if (!text.empty()) {
            text += ' ';
        }
        text += c;
    }
    return text;
}

std::vector<OutsideCharacter> OutsideCharacters(std::string_view text, const common::CharSet& allowed) {
    Collector collector(allowed);
    forEachLine(text, [&](std::string_view line, int number) {
        // Skipped lines still count, so the numbers reported match the file's lines.
        if (line.starts_with('@')) {
            return;
        }
        for (const char c : line) {
            collector.look(c, number);
        }
    });
    return collector.take();
}

std::vector<OutsideCharacter> OutsidePhraseCharacters(std::string_view script, const common::CharSet& allowed,
                                                      bool (*isTopic)(std::string_view name, const void* context),
                                                      const void* context) {
    Collector collector(allowed);
    forEachLine(script, [&](std::string_view line, int number) {
        if (line.starts_with(';') || line.starts_with('[') || line.starts_with('@')) {
            return;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!isMarker(line[i])) {
                collector.look(line[i], number);
                continue;
            }
            // The name runs to the next blank, marker or line end: ">AB#12" gives AB and then 12.
            // The marker itself is never looked at.
            std::size_t end = i + 1;
            while (end < line.size() && !isBlank(line[end]) && !isMarker(line[end])) {
                ++end;
            }
            std::string name(line.substr(i + 1, end - i - 1));
            std::transform(name.begin(), name.end(), name.begin(), upper);
            if (!isTopic(name, context)) {
                for (const char c : name) {
                    if (c >= '0' && c <= '9') {
                        // "#25" looks at 0 to 2 and then 0 to 5; the Collector drops the repeats.
                        for (char d = '0'; d <= c; ++d) {
                            collector.look(d, number);
                        }
                    } else if (c >= 'A' && c <= 'Z') {
                        for (char l = 'A'; l <= c; ++l) {
                            collector.look(l, number);
                        }
                    } else {
                        collector.look(c, number);
                    }
                }
            }
            // The loop's ++i then lands on the character that ended the name, so a marker standing
            // there starts a name of its own.
            i = end - 1;
        }
    });
    return collector.take();
}

} // namespace taviq::lesson
