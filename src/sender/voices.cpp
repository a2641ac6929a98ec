// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/voices.h"

#include "sender/counter_random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace taviq::sender {

namespace {

// A whole number from low to high, both included.
int drawBetween(std::uint64_t bits, int low, int high) {
    // A range of one value, or one given in reverse, yields low.
    if (high <= low) {
        return low;
    }
    // The range is cut into equal parts, one for each whole number. From -2 to 2 there are five: a
    // draw of 0.7 gives 3.5, cut to 3, and so the result 1.
    return low + static_cast<int>(UnitDraw(bits) * (high - low + 1));
}

Voice drawVoice(const BandConditions& conditions, std::uint64_t index, int tone, int spread) {
    const auto bits = [&](std::uint64_t what) {
        // Each index owns eight consecutive counters, so draws for different voices do not share
        // one as long as `what` stays below 8.
        return DrawBits(conditions.Seed, RandomStream::Voice, index * 8 + what);
    };
    Voice voice;
    voice.Tone = tone;
    voice.SpeedOffset = drawBetween(bits(1), -spread, spread);
    voice.Keying = FistOf(drawBetween(bits(2), conditions.FistLow, conditions.FistHigh), (bits(3) & 1) != 0);
    return voice;
}

} // namespace

// The number moves weight and spread together. Halfway along the range, a heavy fist has weight
// 3.3, a light one 2.8, and both have a spread of 0.125.
Fist FistOf(int fist, bool heavy) {
    const double share = std::clamp(fist, 0, kHighestFist) / static_cast<double>(kHighestFist);
    return {3.0 + share * (heavy ? kHeaviestWeight - 3.0 : kLightestWeight - 3.0), share * kWidestSpread};
}

std::array<Voice, 2> DrawVoices(const BandConditions& conditions, int tone, std::size_t qso) {
    // Four indices are set aside for each QSO: number 1 uses 4 and 5 for its voices and 6 for its
    // tones. Changing this layout changes what every seed produces.
    const std::uint64_t first = 4 * static_cast<std::uint64_t>(qso);
    if (conditions.Operators < 2) {
        const Voice voice = drawVoice(conditions, first, tone, 0);
        return {voice, voice};
    }
    // The two limits may come in either order.
    const int low = std::clamp(std::min(conditions.ToneLow, conditions.ToneHigh), kLowestVoiceTone, kHighestVoiceTone);
    const int high = std::clamp(std::max(conditions.ToneLow, conditions.ToneHigh), kLowestVoiceTone, kHighestVoiceTone);
    const auto toneBits = [&](std::uint64_t what) {
        return DrawBits(conditions.Seed, RandomStream::Voice, (first + 2) * 8 + what);
    };
    const int a = drawBetween(toneBits(0), low, high);
    // The second tone from the part of the range far enough from the first; where the range
    // is too narrow for that, just outside it.
    int b = 0;
    // Counts the allowed tones on each side of the first. If the separation were 100, a range of
    // 500 to 800 with a at 650 would leave 51 below (500 to 550) and 51 above (750 to 800); pick
    // 60 would then give 750 + 9 = 759.
    const int below = std::max(0, a - kVoiceToneSeparation - low + 1);
    const int above = std::max(0, high - (a + kVoiceToneSeparation) + 1);
    if (below + above > 0) {
        const int pick = drawBetween(toneBits(1), 0, below + above - 1);
        b = pick < below ? low + pick : a + kVoiceToneSeparation + (pick - below);
    } else {
        b = a + kVoiceToneSeparation <= kHighestVoiceTone ? a + kVoiceToneSeparation : a - kVoiceToneSeparation;
    }
    const int spread = std::clamp(conditions.SpeedSpread, 0, kHighestSpeedSpread);
    return {drawVoice(conditions, first, a, spread), drawVoice(conditions, first + 1, b, spread)};
}

Voice DrawQrmVoice(const BandConditions& conditions, int tone) {
    BandConditions qrm = conditions;
    // The other station is an operator too: at the least a fair fist.
    qrm.FistLow = std::max(conditions.FistLow, 10);
    qrm.FistHigh = std::max(conditions.FistHigh, 40);
    // The largest index whose eight counters still fit 64 bits, far from those of any real QSO
    // number. The same conditions give the same voice on each call.
    Voice voice = drawVoice(qrm, ~std::uint64_t(0) / 8, tone, kHighestSpeedSpread / 2);
    return voice;
}

double KeyedLength(const Fist& fist, double ideal, double draw) {
    const double spread = std::clamp(fist.Spread, 0.0, kWidestSpread);
    // A draw of 0 gives the shortest length and 0.5 the ideal one. With spread 0.2, 0.1 s becomes
    // 0.08 s up to just under 0.12 s.
    return ideal * (1.0 + spread * (2.0 * draw - 1.0));
}

} // namespace taviq::sender
