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

// A draw close to a normal one of standard deviation 1: the sum of four uniform draws from
// the 64 bits (never beyond 3.5).
double NormalDraw(std::uint64_t bits);

} // namespace taviq::sender
