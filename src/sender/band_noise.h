// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QRN before the receiver's filter: white noise, and static crashes, short bursts of noise
// that strike at random at a rate a minute and die away. Each sample is drawn from the seed
// and its number, so a seek hears the same noise.

#include <cstdint>

namespace taviq::sender {

class BandNoise {
public:
    // noiseLevel and crashLevel are the standard deviations of the noise and of a crash at
    // its strongest; crashesPerMinute 0 for none.
    BandNoise(double noiseLevel, double crashLevel, int crashesPerMinute, int sampleRate, std::uint64_t seed);

    // Adds samples [from, from + count) to out.
    void add(std::int64_t from, double* out, int count) const;

private:
    void addCrash(std::int64_t slot, std::int64_t from, double* out, int count) const;

    double m_noiseLevel;
    double m_crashLevel;
    double m_crashChance; // in each slot
    int m_sampleRate;
    std::int64_t m_slot;    // samples
    std::int64_t m_longest; // of a crash, in samples
    std::uint64_t m_seed;
};

// Two draws close to normal ones of standard deviation 1 from 64 bits: each the sum of four
// uniform draws of 8 bits (never beyond 3.5). Sampled noise needs no finer steps than these
// 1,021, which lie far below the 16 bits of the sound's samples.
inline double NormalDraw(std::uint64_t bits, int half) {
    const std::uint64_t b = half == 0 ? bits : bits >> 32;
    const double sum = static_cast<double>((b & 0xFF) + ((b >> 8) & 0xFF) + ((b >> 16) & 0xFF) + ((b >> 24) & 0xFF));
    // Four uniform draws of 0 to 255: mean 510, variance 4 (256² - 1) / 12.
    return (sum - 510.0) / 147.8005;
}

} // namespace taviq::sender
