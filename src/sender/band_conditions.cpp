// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/band_conditions.h"

namespace taviq::sender {

// Names the presets and fills in the conditions each one stands for; the caller's seed is stored
// unchanged in the result.
std::string_view PresetName(BandPreset preset) {
    switch (preset) {
    case BandPreset::Clear:
        return "Clear";
    case BandPreset::GoodBand:
        return "Good band";
    case BandPreset::Noisy:
        return "Noisy";
    case BandPreset::Crowded:
        return "Crowded";
    }
    // Reached only by a value outside the four enumerators, which gets an empty name.
    return {};
}

BandConditions PresetConditions(BandPreset preset, std::uint64_t seed) {
    BandConditions conditions;
    conditions.Seed = seed;
    if (preset == BandPreset::Clear) {
        return conditions;
    }
    // These are the good band's values, and the base for the two harder presets, which overwrite
    // only what differs. A change here therefore reaches them too: Crowded, for one, keeps the
    // fading of 6 dB over 12 seconds.
    conditions.Operators = 2;
    conditions.FistLow = 5;
    conditions.FistHigh = 30;
    conditions.Noise = true;
    conditions.SignalToNoise = 20; // about S9 over S6
    conditions.FadingDepth = 6;
    conditions.FadingPeriod = 12;
    if (preset == BandPreset::Noisy) {
        conditions.FistHigh = 50;
        conditions.SignalToNoise = 6;
        conditions.Crashes = 20;
        conditions.FadingDepth = 10;
        conditions.FadingPeriod = 8;
    } else if (preset == BandPreset::Crowded) {
        conditions.FistHigh = 60;
        conditions.SignalToNoise = 12;
        conditions.Crashes = 4;
        conditions.Qrm = true;
        conditions.QrmLevel = -3;
        conditions.QrmOffset = 180;
    }
    return conditions;
}

} // namespace taviq::sender
