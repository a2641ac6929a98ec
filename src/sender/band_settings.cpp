// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/band_settings.h"

#include <algorithm>

namespace taviq::sender {

// Carries the band's conditions between the program settings and BandConditions, one function for
// each direction. Values pass through unchecked except that range ends are put in order and
// switches become booleans.
BandConditions ConditionsFromSettings(const settings::ProgramSettings& s, std::uint64_t seed) {
    BandConditions c;
    c.Operators = s.Operators;
    // Ends kept as 700 and 500 come out as 500 to 700, so low never exceeds high here.
    c.ToneLow = std::min(s.ToneLow, s.ToneHigh);
    c.ToneHigh = std::max(s.ToneLow, s.ToneHigh);
    c.SpeedSpread = s.SpeedSpread;
    c.FistLow = std::min(s.FistLow, s.FistHigh);
    c.FistHigh = std::max(s.FistLow, s.FistHigh);
    // Anything but 0 counts as on; storing writes back 1, so a 2 does not survive the round trip.
    c.Noise = s.Noise != 0;
    c.SignalToNoise = s.SignalToNoise;
    c.Filter = s.Filter;
    c.Crashes = s.Crashes;
    c.FadingDepth = s.FadingDepth;
    c.FadingPeriod = s.FadingPeriod;
    c.Qrm = s.QRM != 0;
    c.QrmLevel = s.QRMLevel;
    c.QrmOffset = s.QRMOffset;
    c.Seed = seed;
    return c;
}

void StoreConditions(const BandConditions& c, settings::ProgramSettings& s) {
    s.Operators = c.Operators;
    s.ToneLow = c.ToneLow;
    s.ToneHigh = c.ToneHigh;
    s.SpeedSpread = c.SpeedSpread;
    s.FistLow = c.FistLow;
    s.FistHigh = c.FistHigh;
    s.Noise = c.Noise ? 1 : 0;
    s.SignalToNoise = c.SignalToNoise;
    s.Filter = c.Filter;
    s.Crashes = c.Crashes;
    s.FadingDepth = c.FadingDepth;
    s.FadingPeriod = c.FadingPeriod;
    s.QRM = c.Qrm ? 1 : 0;
    s.QRMLevel = c.QrmLevel;
    s.QRMOffset = c.QrmOffset;
}

} // namespace taviq::sender
