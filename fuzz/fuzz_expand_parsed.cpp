// SPDX-License-Identifier: GPL-3.0-or-later
// A QSO drawn from the parsed scripts, as a run draws it (with section objects, and as text
// only), against the same QSO loaded and expanded line by line from the files: texts, blanked
// texts, answers, the characters left missing, the generator's state and the layout written
// must all be the same.
// Input as expand_input.h reads it.

#include "expand_input.h"
#include "qso/compiled_lines.h"
#include "qso/qso_expander.h"
#include "qso/qso_writer.h"
#include "script/phrase_script.h"
#include "script/script_model.h"
#include "script/topics_script.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace taviq;

namespace {

// Draws one QSO by separate paths from the same seed and aborts at the first difference, naming it
// on stderr. The reference path loads and expands the files line by line; the second draws from
// parsed, upper-cased scripts; a third, taken only without a test letter, produces text alone.
// Each path has its own generator and its own set of missing characters. All draw phrases, then
// topics, then expand, and this order must stay the same because they share one sequence of random
// numbers.
void expectSame(bool same, const char* what) {
    if (!same) {
        std::fprintf(stderr, "parsed and loaded QSOs differ: %s\n", what);
        std::abort();
    }
}

std::string upperCased(std::string_view bytes) {
    std::string upper(bytes);
    common::ToUpperAscii(upper);
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::ReadExpandInput(data, size);
    if (!input) {
        return 0;
    }
    const int phraseClass = input->phraseClass;
    const std::optional<char> testLetter = input->testLetter;
    const common::CharSet required = input->required;
    const std::string_view phraseBytes = input->phrases;
    const std::string_view topicsBytes = input->topics;

    // Each path begins with this same pair of steps, so that its generator starts from the same
    // state.
    common::Random loadedRandom(input->seed);
    loadedRandom.seed();
    common::DosText phraseFile{std::string(phraseBytes)};
    common::DosText topicsFile{std::string(topicsBytes)};
    script::PhraseList loaded = script::LoadPhraseSections(phraseFile, phraseClass, loadedRandom);
    const script::TopicList topics = script::LoadTopics(topicsFile, loadedRandom);
    // Expansion changes the set it is given, so each path works on a copy and required stays as
    // read.
    common::CharSet loadedMissing = required;
    qso::ExpandQso(loaded, topics, phraseFile, testLetter, loadedMissing, loadedRandom);

    common::Random parsedRandom(input->seed);
    parsedRandom.seed();
    // The parsed scripts get upper-cased bytes, while the reference path above gets the input as
    // it came.
    const std::string phraseUpper = upperCased(phraseBytes);
    const std::string topicsUpper = upperCased(topicsBytes);
    const script::PhraseScript phrases(phraseUpper, 0);
    const script::TopicsScript parsedTopics(topicsUpper, 0);
    qso::CompiledLines lines(phrases, parsedTopics);
    script::PhraseList drawn;
    std::vector<std::uint32_t> numbers;
    script::TopicDraw draw;
    phrases.drawSections(phraseClass, parsedRandom, drawn, numbers);
    parsedTopics.draw(parsedRandom, draw);
    common::CharSet parsedMissing = required;
    const bool keepTestText = testLetter.has_value();
    qso::ExpandQso(drawn, numbers, phrases, parsedTopics, draw, lines, testLetter, keepTestText, parsedMissing,
                   parsedRandom);

    // Must come before the loop, which indexes drawn by the size of loaded; a mismatch aborts
    // here.
    expectSame(loaded.size() == drawn.size(), "number of sections");
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const script::PhraseSection& a = *loaded[i];
        const script::PhraseSection& b = *drawn[i];
        expectSame(a.Title == b.Title, "title");
        expectSame(a.Text == b.Text, "text");
        // Outside test mode the parsed expansion is told not to keep these fields, so only the
        // title and text can be compared.
        if (keepTestText) {
            expectSame(a.TestText == b.TestText, "blanked text");
            expectSame(a.Answers == b.Answers, "answers");
        }
    }
    expectSame(loadedMissing == parsedMissing, "characters missing");
    // Catches a path that drew one number more or less even though the texts came out alike.
    expectSame(loadedRandom.state() == parsedRandom.state(), "generator state");

    // QSO generation draws the same QSO as text only.
    if (!testLetter) {
        // parsedRandom has moved on by now, so the third path starts afresh from the seed. It
        // reuses draw and lines from the second, so anything left over in them that affects the
        // text would show up below.
        common::Random textRandom(input->seed);
        textRandom.seed();
        script::DrawnOrder order;
        phrases.drawOrder(phraseClass, textRandom, order);
        parsedTopics.drawValues(textRandom, draw);
        common::CharSet textMissing = required;
        qso::QsoText text;
        qso::ExpandQsoText(order, phrases, parsedTopics, draw, lines, textMissing, textRandom, text);
        expectSame(text.sections.size() == loaded.size(), "number of sections as text");
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            expectSame(text.text(i) == loaded[i]->Text, "text only");
        }
        expectSame(textMissing == loadedMissing, "characters missing from the text");
        qso::StringWriter loadedLayout;
        qso::StringWriter textLayout;
        // The reference QSO is written from section objects and the other from plain text, and the
        // bytes must match.
        qso::WriteQso(loaded, loadedLayout, nullptr);
        qso::WriteQsoText(text, textLayout);
        expectSame(loadedLayout.bytes() == textLayout.bytes(), "layout of the text");
        expectSame(textRandom.state() == loadedRandom.state(), "generator state after the text");
    }
    return 0;
}
