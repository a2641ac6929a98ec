// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/keyer.h"

#include "sender/counter_random.h"
#include "sender/morse_timeline.h"

#include <algorithm>
#include <cmath>

namespace taviq::sender {

namespace {

// Between the end of the text and its start again, for a station that goes on sending.
constexpr double kRepeatPause = 3.0;

// Clamping the two speeds separately could leave the code speed above the character speed, so the
// code speed is capped last. 18/10 with an offset of 2 gives 20/12.
Speeds offsetSpeeds(Speeds speeds, int offset) {
    speeds.Character = std::clamp(speeds.Character + offset, kLowestSpeed, kHighestSpeed);
    speeds.Code = std::min(std::clamp(speeds.Code + offset, kLowestSpeed, kHighestSpeed), speeds.Character);
    return speeds;
}

} // namespace

Keyer::Keyer(KeyedText& text, int sampleRate) : m_text(&text), m_sampleRate(sampleRate) {
    restart();
}

void Keyer::setConditions(const BandConditions& conditions, int tone) {
    m_conditions = conditions;
    m_tone = tone;
    // No QSO has this number, so the next voiceOf draws the voices again, even in the middle of a
    // QSO.
    m_voicesQso = static_cast<std::size_t>(-1);
}

void Keyer::setFixedVoice(const Voice& voice, std::uint64_t drawStream) {
    m_fixedVoice = voice;
    m_drawStream = drawStream;
}

void Keyer::restart(double lead) {
    m_character = 0;
    m_element = 0;
    m_sent = 0;
    m_time = lead;
    m_over = 0;
}

// m_over moves only forward here, so offsets must not go back unless m_over is set to 0 first, as
// restart and the repeat in next do. Text before the second over counts as the first over's; with
// no over at all, QSO 0 and station 0 serve.
const Voice& Keyer::voiceOf(std::size_t offset, int& station) {
    if (m_fixedVoice) {
        station = 0;
        return *m_fixedVoice;
    }
    while (const Over* after = m_text->over(m_over + 1)) {
        if (after->Offset > offset) {
            break;
        }
        ++m_over;
    }
    const Over* over = m_text->over(m_over);
    const std::size_t qso = over ? over->Qso : 0;
    station = over ? over->Station : 0;
    if (qso != m_voicesQso) {
        m_voices = DrawVoices(m_conditions, m_tone, qso);
        m_voicesQso = qso;
    }
    return m_voices[static_cast<std::size_t>(station)];
}

std::optional<KeyedElement> Keyer::next() {
    const SentCharacter* at = m_text->character(m_character);
    // Only a fixed voice repeats its text. The test for m_character > 0 keeps an empty text from
    // adding a pause to m_time at each call.
    if (!at && m_fixedVoice && m_character > 0) {
        m_character = 0;
        m_over = 0;
        m_time += kRepeatPause;
        at = m_text->character(0);
    }
    if (!at) {
        return std::nullopt;
    }
    const SentCharacter character = *at;
    int station = 0;
    const Voice voice = voiceOf(character.Offset, station);
    const Speeds speeds = offsetSpeeds(character.Speed, voice.SpeedOffset);
    const double dot = DotSeconds(speeds);
    // Each length draws from its character's number, its element and what it is.
    const std::uint64_t draws = (static_cast<std::uint64_t>(m_character) << 8) + 4 * m_element;
    // An element has four draw numbers: 0 is the gap before its character, 1 the gap inside it, 2
    // the tone. Character 3, element 2 starts at 3 * 256 + 8 = 776, so its tone draws 778. Another
    // order of the draws would key the same seed differently.
    const auto draw = [&](std::uint64_t what) {
        return UnitDraw(DrawBits(m_conditions.Seed, RandomStream::Fist, (m_drawStream << 40) ^ (draws + what)));
    };
    if (m_element == 0) {
        // The lead already stands before the first character. m_sent is not reset by a repeat, so
        // there the character gap adds to the repeat pause.
        if (m_sent > 0) {
            const double gap = character.WordSpaceBefore ? WordGapSeconds(speeds) : CharacterGapSeconds(speeds);
            m_time += character.PauseBefore + KeyedLength(voice.Keying, gap, draw(0));
        }
        ++m_sent;
    } else {
        m_time += KeyedLength(voice.Keying, dot, draw(1));
    }
    const double start = m_time;
    const bool dash = character.Code[m_element] == '-';
    m_time += KeyedLength(voice.Keying, dash ? voice.Keying.Weight * dot : dot, draw(2));
    // Both ends are rounded from the running time in seconds, so rounding does not add up from
    // element to element.
    KeyedElement element{sample(start), sample(m_time), m_character, station, voice.Tone};
    if (++m_element >= character.Code.size()) {
        m_element = 0;
        ++m_character;
    }
    return element;
}

} // namespace taviq::sender
