// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random numbers drawn from a seed, a stream and a counter rather than from a running state:
// the n-th draw is the same whether a sound is rendered from its start or after a seek, and
// changing one condition does not move the draws of another.

#include <cstdint>

namespace taviq::sender {

// The streams of draws, one for each thing that is drawn.
enum class RandomStream : std::uint64_t { Voice = 1, Fist, Noise, Crash, CrashNoise, Fading, Qrm };

// SplitMix64's finaliser: every bit of the input moves about half of the output's bits.
constexpr std::uint64_t MixBits(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The key of a stream: the draws of a stream are MixBits(key ^ index).
constexpr std::uint64_t StreamKey(std::uint64_t seed, RandomStream stream) {
    return MixBits(seed ^ (static_cast<std::uint64_t>(stream) << 56));
}

constexpr std::uint64_t DrawBits(std::uint64_t seed, RandomStream stream, std::uint64_t index) {
    return MixBits(StreamKey(seed, stream) ^ index);
}

// A number in [0, 1) from the top 53 bits.
constexpr double UnitDraw(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace taviq::sender
