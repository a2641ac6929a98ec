// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the tone sounds: pitch, the raised-cosine rise and fall of each dot and dash, the
// sample rate and the loudness. Ranges are those the settings allow.

namespace taviq::sender {

struct ToneShape {
    int Frequency = 600;    // Hz, 300 to 1500
    int RiseTime = 5;       // ms, 1 to 20
    int SampleRate = 44100; // Hz, 8000 to 48000
    int Volume = 80;        // percent, 0 to 100
    bool operator==(const ToneShape&) const = default;
};

inline constexpr int kLowestTone = 300, kHighestTone = 1500;
inline constexpr int kShortestRise = 1, kLongestRise = 20;
inline constexpr int kLowestRate = 8000, kHighestRate = 48000;
inline constexpr int kHighestVolume = 100;

} // namespace taviq::sender
