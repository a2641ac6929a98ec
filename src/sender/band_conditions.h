// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the air does to the sound: two operators with their own voices and fists, noise through
// the receiver's filter, static crashes, fading and a second station. Everything is off by
// default, and off means the sound is exactly the clean sender's.

#include <cstdint>
#include <string_view>

namespace taviq::sender {

struct BandConditions {
    int Operators = 1;                 // 1, or 2: each station of a QSO with a voice of its own
    int ToneLow = 400, ToneHigh = 900; // Hz: two operators' tones are drawn from here
    int SpeedSpread = 5;               // wpm: two operators' speed offsets, -spread to +spread
    int FistLow = 0, FistHigh = 0;     // 0 (a machine) to 100 (a poor fist), drawn per station
    bool Noise = false;                // noise at SignalToNoise dB in the filter's band
    int SignalToNoise = 10;            // dB
    int Filter = 500;                  // Hz: the receiver filter's bandwidth
    int Crashes = 0;                   // static crashes a minute, 0 for none
    int FadingDepth = 0;               // dB, 0 for no fading
    int FadingPeriod = 10;             // seconds
    bool Qrm = false;                  // a second station sending text of its own
    int QrmLevel = -6;                 // dB against the wanted signal
    int QrmOffset = 300;               // Hz from the tone
    std::uint64_t Seed = 0;            // every draw comes from it: the same seed, the same sound

    bool operator==(const BandConditions&) const = default;

    // Nothing on: the clean sender's sound.
    bool isOff() const { return Operators == 1 && FistHigh == 0 && !Noise && Crashes == 0 && FadingDepth == 0 && !Qrm; }
};

inline constexpr int kMaxOperators = 2;
inline constexpr int kLowestVoiceTone = 300, kHighestVoiceTone = 1500;
inline constexpr int kVoiceToneSeparation = 60; // Hz between the two operators' tones at least
inline constexpr int kHighestSpeedSpread = 10;
inline constexpr int kHighestFist = 100;
inline constexpr int kLowestSignalToNoise = -10, kHighestSignalToNoise = 40;
inline constexpr int kNarrowestFilter = 200, kWidestFilter = 2700;
inline constexpr int kMostCrashes = 60;
inline constexpr int kDeepestFading = 30;
inline constexpr int kShortestFadingPeriod = 1, kLongestFadingPeriod = 120;
inline constexpr int kLowestQrmLevel = -30, kHighestQrmLevel = 10;
inline constexpr int kWidestQrmOffset = 1000;
inline constexpr int kDecibelsPerSUnit = 6; // an S unit, as receivers' meters read it

// Conditions a teacher picks in one step; the seed is left as it was.
enum class BandPreset { Clear, GoodBand, Noisy, Crowded };
inline constexpr BandPreset kBandPresets[] = {BandPreset::Clear, BandPreset::GoodBand, BandPreset::Noisy,
                                              BandPreset::Crowded};
std::string_view PresetName(BandPreset preset);
BandConditions PresetConditions(BandPreset preset, std::uint64_t seed);

} // namespace taviq::sender
