// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When each dot and dash of a text sounds, in samples. PARIS timing: a dot lasts 1.2/C
// seconds, a dash three dots, the gap inside a character one dot; between characters and
// words the Farnsworth gaps 3ta/19 and 7ta/19, ta = (60C - 37.2W)/(W C) seconds, which are
// three and seven dots when W equals C. Each boundary is the exact time rounded to a sample,
// so no rounding error builds up over a long text. A TimelineStream makes the timeline as it
// is played, in constant memory; a MorseTimeline holds it whole, to seek in.

#include "sender/send_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace taviq::sender {

inline constexpr double kLeadSilence = 0.5; // seconds before the first and after the last tone

// One dot or dash: samples [Start, End), and the index of its character in the text.
struct ToneElement {
    std::int64_t Start = 0;
    std::int64_t End = 0;
    std::uint32_t Character = 0;
};

// The sample a time falls on.
inline std::int64_t SampleAt(double seconds, int sampleRate) {
    return std::llround(seconds * sampleRate);
}

// The seconds of the gaps before a character at these speeds.
double DotSeconds(const Speeds& speeds);
double CharacterGapSeconds(const Speeds& speeds);
double WordGapSeconds(const Speeds& speeds);

// The dots and dashes of a text in time order, one at a time.
class ElementSource {
public:
    virtual ~ElementSource() = default;
    // The next element; false after the last.
    virtual bool next(ToneElement& element) = 0;
};

// The elements of the characters as they are read.
class TimelineStream final : public ElementSource {
public:
    // The characters must outlive the stream.
    TimelineStream(CharacterSource& characters, int sampleRate);

    bool next(ToneElement& element) override;
    // The length of the whole text with its silences; known once next has returned false.
    double totalSeconds() const { return m_time + kLeadSilence; }
    std::int64_t totalSamples() const { return SampleAt(totalSeconds(), m_sampleRate); }

private:
    CharacterSource& m_characters;
    int m_sampleRate;
    double m_time = kLeadSilence;
    SentCharacter m_character;
    std::uint32_t m_index = 0; // of m_character
    std::size_t m_codeAt = 0;  // its next element
    bool m_started = false;    // m_character holds a character
};

// The seconds the characters the source gives take to send, with the silences around them.
double SendingSeconds(CharacterSource& characters);

class MorseTimeline {
public:
    MorseTimeline(const SendText& text, int sampleRate);

    int sampleRate() const { return m_sampleRate; }
    std::int64_t totalSamples() const { return m_totalSamples; }
    const std::vector<ToneElement>& elements() const { return m_elements; }

    // The first element that ends after the sample (elements().size() when none does).
    std::size_t elementAt(std::int64_t sample) const;
    // The character sounding at the sample, or the last one begun before it; -1 before the first.
    std::ptrdiff_t characterAt(std::int64_t sample) const;
    // The sample at which the character begins.
    std::int64_t characterStart(std::size_t character) const;

private:
    int m_sampleRate;
    std::int64_t m_totalSamples = 0;
    std::vector<ToneElement> m_elements;
    std::vector<std::int64_t> m_characterStarts;
};

} // namespace taviq::sender
