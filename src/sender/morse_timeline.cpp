// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/morse_timeline.h"

#include <algorithm>
#include <cmath>

namespace taviq::sender {

namespace {

// Farnsworth's ta: the time of the 19 dots of spacing in PARIS at the overall speed.
double spacingSeconds(const Speeds& speeds) {
    const double c = speeds.Character;
    // A code speed above the character speed would squeeze the gaps below three and seven dots.
    const double w = std::min(speeds.Code, speeds.Character);
    // PARIS lasts 60/w seconds, of which 31 dots at 1.2/c, or 37.2/c, are not spacing. At 20/20
    // this leaves 1.14 s, 19 dots of 0.06 s; at 20/10 it leaves 4.14 s, so a character gap grows
    // from 0.18 s to about 0.65 s.
    return (60.0 * c - 37.2 * w) / (w * c);
}

} // namespace

double DotSeconds(const Speeds& speeds) {
    return 1.2 / speeds.Character;
}
double CharacterGapSeconds(const Speeds& speeds) {
    return 3.0 * spacingSeconds(speeds) / 19.0;
}
double WordGapSeconds(const Speeds& speeds) {
    return 7.0 * spacingSeconds(speeds) / 19.0;
}

TimelineStream::TimelineStream(CharacterSource& characters, int sampleRate)
    : m_characters(characters), m_sampleRate(sampleRate) {}

bool TimelineStream::next(ToneElement& element) {
    if (!m_started || m_codeAt == m_character.Code.size()) {
        const bool first = !m_started;
        if (!m_characters.next(m_character)) {
            // Marks the character as used up, so a further call asks the source again instead of
            // reading past the code. m_time stays at the last tone's end, which totalSeconds
            // relies on.
            m_codeAt = m_character.Code.size();
            return false;
        }
        // The lead silence stands before the first character. Later gaps take the speeds of the
        // character they precede, so a change of speed already shows in the gap.
        if (!first) {
            ++m_index;
            m_time += m_character.PauseBefore + (m_character.WordSpaceBefore ? WordGapSeconds(m_character.Speed)
                                                                             : CharacterGapSeconds(m_character.Speed));
        }
        m_started = true;
        m_codeAt = 0;
    }
    const double dot = DotSeconds(m_character.Speed);
    if (m_codeAt > 0) {
        m_time += dot;
    }
    const double start = m_time;
    // At 20 words per minute and 8000 samples per second, an A that opens the text has its dot at
    // 0.50 to 0.56 s, samples [4000, 4480), and its dash at 0.62 to 0.80 s, samples [4960, 6400).
    m_time += m_character.Code[m_codeAt] == '-' ? 3 * dot : dot;
    ++m_codeAt;
    element = {SampleAt(start, m_sampleRate), SampleAt(m_time, m_sampleRate), m_index};
    return true;
}

double SendingSeconds(CharacterSource& characters) {
    // The rate of 1 has no effect on the result: totalSeconds reads the unrounded time.
    TimelineStream stream(characters, 1);
    for (ToneElement element; stream.next(element);) {
    }
    return stream.totalSeconds();
}

MorseTimeline::MorseTimeline(const SendText& text, int sampleRate) : m_sampleRate(sampleRate) {
    m_characterStarts.reserve(text.Characters.size());
    HeldCharacters characters(text.Characters);
    TimelineStream stream(characters, sampleRate);
    // A character's first element begins with it.
    for (ToneElement element; stream.next(element);) {
        // Character indexes rise by one from 0, so an index equal to the count of starts means a
        // character not met yet.
        if (element.Character == m_characterStarts.size()) {
            m_characterStarts.push_back(element.Start);
        }
        m_elements.push_back(element);
    }
    m_totalSamples = stream.totalSamples();
}

std::size_t MorseTimeline::elementAt(std::int64_t sample) const {
    // End is exclusive, so a sample in a gap finds the element after it: with a dot at [4000,
    // 4480), sample 4479 gives the dot and 4480 the next element.
    const auto found = std::upper_bound(m_elements.begin(), m_elements.end(), sample,
                                        [](std::int64_t s, const ToneElement& element) { return s < element.End; });
    return static_cast<std::size_t>(found - m_elements.begin());
}

std::ptrdiff_t MorseTimeline::characterAt(std::int64_t sample) const {
    // Counts the starts at or before the sample, less one, hence -1 before the first.
    return std::upper_bound(m_characterStarts.begin(), m_characterStarts.end(), sample) - m_characterStarts.begin() - 1;
}

std::int64_t MorseTimeline::characterStart(std::size_t character) const {
    // An index past the last character throws std::out_of_range.
    return m_characterStarts.at(character);
}

} // namespace taviq::sender
