// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dots and dashes of a text as its operators key them: each character at the speeds of
// its station's voice (the text's speeds and the voice's offset) and with its fist. Elements
// come one at a time, so that a text of any length needs no list of them; starting again
// walks the text from its start. Every length is drawn from the seed, the character and the
// element, so the same seed keys the same text the same way.

#include "sender/band_conditions.h"
#include "sender/keyed_text.h"
#include "sender/morse_timeline.h"
#include "sender/voices.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace taviq::sender {

struct KeyedElement {
    std::int64_t Start = 0; // samples [Start, End)
    std::int64_t End = 0;
    std::size_t Character = 0;
    int Station = 0; // 0 or 1; the second station on the frequency keys as station 0
    int Tone = 600;
};

class Keyer {
public:
    // The text must outlive the keyer; keyers copied from one another share it.
    Keyer(KeyedText& text, int sampleRate);

    // The conditions from the next element on; `tone` is the clean sender's, the one
    // operator's tone.
    void setConditions(const BandConditions& conditions, int tone);
    // Keys every character with this one voice instead of the stations' (the second station on
    // the frequency), from the next element on, and from the end of the text over again.
    void setFixedVoice(const Voice& voice, std::uint64_t drawStream);

    // From the text's start again, its first element at least `lead` seconds from sample 0.
    void restart(double lead = kLeadSilence);
    // The next element; none after the text's last.
    std::optional<KeyedElement> next();
    // The sample after the last element's end, once next() has returned none.
    std::int64_t end() const { return sample(m_time); }

private:
    std::int64_t sample(double seconds) const { return std::llround(seconds * m_sampleRate); }
    const Voice& voiceOf(std::size_t offset, int& station);

    KeyedText* m_text;
    int m_sampleRate;
    BandConditions m_conditions;
    int m_tone = 600;
    std::optional<Voice> m_fixedVoice;
    std::uint64_t m_drawStream = 0;

    std::size_t m_character = 0;
    std::size_t m_element = 0; // within the character's code
    std::size_t m_sent = 0;    // characters begun
    double m_time = 0;
    std::size_t m_over = 0;
    std::size_t m_voicesQso = static_cast<std::size_t>(-1);
    std::array<Voice, 2> m_voices;
};

} // namespace taviq::sender
