#pragma once
// When each dot and dash of a text sounds, in samples. PARIS timing: a dot lasts 1.2/C
// seconds, a dash three dots, the gap inside a character one dot; between characters and
// words the Farnsworth gaps 3ta/19 and 7ta/19, ta = (60C - 37.2W)/(W C) seconds, which are
// three and seven dots when W equals C. Each boundary is the exact time rounded to a sample,
// so no rounding error builds up over a long text.

#include "sender/send_text.h"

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

// The seconds of the gaps before a character at these speeds.
double DotSeconds(const Speeds& speeds);
double CharacterGapSeconds(const Speeds& speeds);
double WordGapSeconds(const Speeds& speeds);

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
