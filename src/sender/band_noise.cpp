#include "sender/band_noise.h"

#include "sender/counter_random.h"

#include <algorithm>
#include <cmath>

namespace taviq::sender {

namespace {

constexpr double kSlotSeconds = 0.25;
constexpr double kAttackSeconds = 0.001;
constexpr double kShortestDecay = 0.004, kLongestDecay = 0.025;
constexpr double kDecays = 6.0; // a crash is over after six of its decay times

} // namespace

double NormalDraw(std::uint64_t bits) {
    const double sum = static_cast<double>(bits & 0xFFFF) + static_cast<double>((bits >> 16) & 0xFFFF) +
                       static_cast<double>((bits >> 32) & 0xFFFF) + static_cast<double>(bits >> 48);
    // Four uniform draws of 0 to 65535: mean 131070, variance 4 (65536² - 1) / 12.
    return (sum - 131070.0) / 37836.4;
}

BandNoise::BandNoise(double noiseLevel, double crashLevel, int crashesPerMinute, int sampleRate, std::uint64_t seed)
    : m_noiseLevel(noiseLevel), m_crashLevel(crashLevel), m_crashChance(crashesPerMinute * kSlotSeconds / 60.0),
      m_sampleRate(sampleRate), m_slot(std::llround(kSlotSeconds * sampleRate)),
      m_longest(std::llround((kAttackSeconds + kDecays * kLongestDecay) * sampleRate)), m_seed(seed) {}

void BandNoise::add(std::int64_t from, double* out, int count) const {
    if (m_noiseLevel > 0) {
        for (int i = 0; i < count; ++i) {
            out[i] += m_noiseLevel * NormalDraw(DrawBits(m_seed, RandomStream::Noise, std::uint64_t(from + i)));
        }
    }
    if (m_crashChance > 0 && m_crashLevel > 0) {
        const std::int64_t firstSlot = std::max<std::int64_t>(0, (from - m_longest) / m_slot);
        for (std::int64_t slot = firstSlot; slot <= (from + count) / m_slot; ++slot) {
            addCrash(slot, from, out, count);
        }
    }
}

void BandNoise::addCrash(std::int64_t slot, std::int64_t from, double* out, int count) const {
    const auto draw = [&](std::uint64_t what) {
        return UnitDraw(DrawBits(m_seed, RandomStream::Crash, std::uint64_t(slot) * 4 + what));
    };
    if (draw(0) >= m_crashChance) {
        return;
    }
    const std::int64_t start = slot * m_slot + static_cast<std::int64_t>(draw(1) * static_cast<double>(m_slot));
    const double decay = (kShortestDecay + draw(2) * (kLongestDecay - kShortestDecay)) * m_sampleRate;
    const double attack = kAttackSeconds * m_sampleRate;
    const double level = m_crashLevel * (0.4 + 0.6 * draw(3));
    const auto length = static_cast<std::int64_t>(attack + kDecays * decay);
    const std::int64_t begin = std::max(start, from);
    const std::int64_t end = std::min(start + length, from + count);
    for (std::int64_t n = begin; n < end; ++n) {
        const double t = static_cast<double>(n - start);
        const double envelope = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        out[n - from] += level * envelope * NormalDraw(DrawBits(m_seed, RandomStream::CrashNoise, std::uint64_t(n)));
    }
}

} // namespace taviq::sender
