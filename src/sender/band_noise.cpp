// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/band_noise.h"

#include "sender/counter_random.h"

#include <algorithm>
#include <cmath>

namespace taviq::sender {

namespace {

// Adds white noise and static crashes to a buffer, computed from the seed and the absolute sample
// number alone. No state is kept between calls, so blocks of different sizes, in whatever order,
// join without a seam. Time is cut into quarter-second slots with at most one crash in each; add()
// also visits the slots whose crashes may still be sounding, and addCrash() clips a crash to the
// block.
constexpr double kSlotSeconds = 0.25;
constexpr double kAttackSeconds = 0.001;
constexpr double kShortestDecay = 0.004, kLongestDecay = 0.025;
constexpr double kDecays = 6.0; // a crash is over after six of its decay times

} // namespace

// At 20 crashes a minute the chance in a slot is 20 * 0.25 / 60, about 0.083. m_longest assumes
// the slowest decay: 0.001 + 6 * 0.025 = 0.151 s, or 1,208 samples at 8 kHz.
BandNoise::BandNoise(double noiseLevel, double crashLevel, int crashesPerMinute, int sampleRate, std::uint64_t seed)
    : m_noiseLevel(noiseLevel), m_crashLevel(crashLevel), m_crashChance(crashesPerMinute * kSlotSeconds / 60.0),
      m_sampleRate(sampleRate), m_slot(std::llround(kSlotSeconds * sampleRate)),
      m_longest(std::llround((kAttackSeconds + kDecays * kLongestDecay) * sampleRate)), m_seed(seed) {}

void BandNoise::add(std::int64_t from, double* out, int count) const {
    if (m_noiseLevel > 0) {
        const std::uint64_t key = StreamKey(m_seed, RandomStream::Noise);
        // One draw of 64 bits for each pair of samples, an even one and the odd one after it.
        int i = 0;
        // A block starting at sample 7 begins with the second half of the draw that samples 6 and
        // 7 share (7 >> 1 = 3), just as if both were in one block.
        if (from % 2 != 0 && count > 0) {
            out[i++] += m_noiseLevel * NormalDraw(MixBits(key ^ (static_cast<std::uint64_t>(from) >> 1)), 1);
        }
        for (; i + 1 < count; i += 2) {
            const std::uint64_t bits = MixBits(key ^ (static_cast<std::uint64_t>(from + i) >> 1));
            out[i] += m_noiseLevel * NormalDraw(bits, 0);
            out[i + 1] += m_noiseLevel * NormalDraw(bits, 1);
        }
        if (i < count) {
            out[i] += m_noiseLevel * NormalDraw(MixBits(key ^ (static_cast<std::uint64_t>(from + i) >> 1)), 0);
        }
    }
    if (m_crashChance > 0 && m_crashLevel > 0) {
        // A crash still sounding at `from` began less than m_longest samples earlier, so no slot
        // before this one can matter.
        const std::int64_t firstSlot = std::max<std::int64_t>(0, (from - m_longest) / m_slot);
        for (std::int64_t slot = firstSlot; slot <= (from + count) / m_slot; ++slot) {
            addCrash(slot, from, out, count);
        }
    }
}

void BandNoise::addCrash(std::int64_t slot, std::int64_t from, double* out, int count) const {
    // Four numbers belong to a slot: whether it has a crash, where it starts, how fast it decays
    // and how strong it is. Slot 5 uses draws 20 to 23, so slots never share one.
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
    const std::uint64_t key = StreamKey(m_seed, RandomStream::CrashNoise);
    for (std::int64_t n = begin; n < end; ++n) {
        const double t = static_cast<double>(n - start);
        const double envelope = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        // The noise is numbered by n, not by the distance from the start, so a crash cut by a
        // block's edge goes on unchanged in the next.
        out[n - from] += level * envelope * NormalDraw(MixBits(key ^ (std::uint64_t(n) >> 1)), static_cast<int>(n & 1));
    }
}

} // namespace taviq::sender
