#include "sender/morse_timeline.h"

#include <algorithm>
#include <cmath>

namespace taviq::sender {

namespace {

// Farnsworth's ta: the time of the 19 dots of spacing in PARIS at the overall speed.
double spacingSeconds(const Speeds& speeds) {
    const double c = speeds.Character;
    const double w = std::min(speeds.Code, speeds.Character);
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

MorseTimeline::MorseTimeline(const SendText& text, int sampleRate) : m_sampleRate(sampleRate) {
    const auto sample = [sampleRate](double seconds) { return std::llround(seconds * sampleRate); };
    m_characterStarts.reserve(text.Characters.size());
    double time = kLeadSilence;
    for (std::size_t index = 0; index < text.Characters.size(); ++index) {
        const SentCharacter& character = text.Characters[index];
        const double dot = DotSeconds(character.Speed);
        if (index > 0) {
            time += character.WordSpaceBefore ? WordGapSeconds(character.Speed) : CharacterGapSeconds(character.Speed);
        }
        m_characterStarts.push_back(sample(time));
        for (std::size_t i = 0; i < character.Code.size(); ++i) {
            if (i > 0) {
                time += dot;
            }
            const double start = time;
            time += character.Code[i] == '-' ? 3 * dot : dot;
            m_elements.push_back({sample(start), sample(time), static_cast<std::uint32_t>(index)});
        }
    }
    m_totalSamples = sample(time + kLeadSilence);
}

std::size_t MorseTimeline::elementAt(std::int64_t sample) const {
    const auto found = std::upper_bound(m_elements.begin(), m_elements.end(), sample,
                                        [](std::int64_t s, const ToneElement& element) { return s < element.End; });
    return static_cast<std::size_t>(found - m_elements.begin());
}

std::ptrdiff_t MorseTimeline::characterAt(std::int64_t sample) const {
    return std::upper_bound(m_characterStarts.begin(), m_characterStarts.end(), sample) - m_characterStarts.begin() - 1;
}

std::int64_t MorseTimeline::characterStart(std::size_t character) const {
    return m_characterStarts.at(character);
}

} // namespace taviq::sender
