// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each station of a QSO sounds: its tone, its speed offset and its fist. A fist is how a
// person keys: the weight (dash-to-dot ratio, 3.0 for a machine, up to 3.6 for a heavy hand
// or down to 2.6 for a light one) and a spread of every element and space around its ideal
// length (a few per cent for a good fist, at most 25 % for a poor one). The spread stays
// below what would make a dot a dash or a character space a word space.

#include "sender/band_conditions.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace taviq::sender {

struct Fist {
    double Weight = 3.0;
    double Spread = 0.0; // the largest deviation of a length, as a fraction of it
    bool operator==(const Fist&) const = default;
};

inline constexpr double kHeaviestWeight = 3.6, kLightestWeight = 2.6, kWidestSpread = 0.25;

// The fist of a number from 0 (exact) to 100 (the poorest), heavy or light.
Fist FistOf(int fist, bool heavy);

struct Voice {
    int Tone = 600;      // Hz
    int SpeedOffset = 0; // wpm, added to the character and overall speeds
    Fist Keying;
    bool operator==(const Voice&) const = default;
};

// The two stations' voices of a QSO, drawn from the seed and the QSO's number. With one
// operator both keep `tone` and the text's speeds, and share one fist drawn from the range.
// Two operators' tones are always kVoiceToneSeparation Hz apart at least.
std::array<Voice, 2> DrawVoices(const BandConditions& conditions, int tone, std::size_t qso);

// The voice of the second station on the frequency, `tone` Hz, drawn like an operator's.
Voice DrawQrmVoice(const BandConditions& conditions, int tone);

// The length of an element or space of `ideal` seconds as the fist keys it; `draw` in [0, 1).
double KeyedLength(const Fist& fist, double ideal, double draw);

} // namespace taviq::sender
