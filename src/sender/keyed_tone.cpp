// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/keyed_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace taviq::sender {

namespace {

// Adds a keyed element's sine tone to a buffer, its edges shaped by a raised cosine to avoid
// clicks. The constructor tabulates the rise, envelope() mirrors it for the fall, and add()
// multiplies it by the tone and a gain that moves evenly across the block. Nothing changes between
// calls, so an element can be rendered in blocks of any size.
double riseValue(std::int64_t offset, std::int64_t rise) {
    return 0.5 * (1.0 - std::cos(std::numbers::pi * (static_cast<double>(offset) + 0.5) / static_cast<double>(rise)));
}

} // namespace

KeyedTone::KeyedTone(int riseMilliseconds, int sampleRate) : m_sampleRate(sampleRate) {
    // At 48000 samples a second, 5 ms gives 240 entries; the floor of one keeps riseValue from
    // dividing by zero.
    const auto rise = std::max<std::int64_t>(1, std::llround(riseMilliseconds * sampleRate / 1000.0));
    m_rise.resize(static_cast<std::size_t>(rise));
    for (std::int64_t i = 0; i < rise; ++i) {
        m_rise[static_cast<std::size_t>(i)] = riseValue(i, rise);
    }
}

// As the clean sender's: inside the element, over half of it each when it is short.
double KeyedTone::envelope(std::int64_t offset, std::int64_t length) const {
    const auto rise = static_cast<std::int64_t>(m_rise.size());
    // In an element of 10 samples, offsets 0 and 9 both give 0, so the fall mirrors the rise.
    const std::int64_t fromEdge = std::min(offset, length - 1 - offset);
    if (2 * rise <= length) {
        return fromEdge < rise ? m_rise[static_cast<std::size_t>(fromEdge)] : 1.0;
    }
    // With a rise of 4 and a length of 5, half is 2: two samples rise, the middle one is full, two
    // fall.
    const std::int64_t half = std::max<std::int64_t>(1, length / 2);
    return fromEdge < half ? riseValue(fromEdge, half) : 1.0;
}

// The block must lie within the element, since envelope() indexes its table by the distance from
// the nearer edge. Phase is counted from the element's start, so consecutive blocks join without a
// jump.
void KeyedTone::add(const KeyedElement& element, std::int64_t from, double* out, int count, double gainFrom,
                    double gainTo) const {
    const std::int64_t length = element.End - element.Start;
    std::int64_t offset = from - element.Start;
    const double step = 2.0 * std::numbers::pi * element.Tone / m_sampleRate;
    double sine = std::sin(step * static_cast<double>(offset));
    double cosine = std::cos(step * static_cast<double>(offset));
    const double stepSine = std::sin(step);
    const double stepCosine = std::cos(step);
    const double gainStep = count > 1 ? (gainTo - gainFrom) / (count - 1) : 0.0;
    double gain = gainFrom;
    for (int i = 0; i < count; ++i, ++offset) {
        out[i] += gain * envelope(offset, length) * sine;
        // The angle-sum formulas turn the phase one step without calling sin for each sample; the
        // cosine still needs the old sine, hence the temporary.
        const double nextSine = sine * stepCosine + cosine * stepSine;
        cosine = cosine * stepCosine - sine * stepSine;
        sine = nextSine;
        gain += gainStep;
    }
}

} // namespace taviq::sender
