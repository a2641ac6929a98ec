// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one random generator of the program: a 32-bit linear congruential state.
// Seeding mixes a base (a fixed seed, or the time of day) with the number of the
// seeding, so that every seeding of a run differs from the one before and a fixed
// seed makes a whole run reproducible.

#include <cstdint>
#include <functional>
#include <optional>

namespace taviq::common {

std::uint32_t Fmix32(std::uint32_t h);

// The clock value of a time of day: low 16 bits hours * 256 + minutes,
// high 16 bits seconds * 256 + hundredths.
std::uint32_t ClockSeedValue(int hours, int minutes, int seconds, int hundredths);

// The clock value of the current local time of day.
std::uint32_t SystemClockSeed();

class Random {
public:
    using Clock = std::function<std::uint32_t()>;

    // With a fixed seed the clock is never read.
    explicit Random(std::optional<std::uint32_t> fixedSeed = std::nullopt, Clock clock = SystemClockSeed);

    // Seeding number k sets state := Fmix32(b + k * 0x9E3779B9), b the fixed seed or the clock value.
    void seed();

    // A whole number from 0 to n - 1 (0 when n is 0).
    std::uint16_t operator()(std::uint16_t n) {
        m_state = m_state * 134775813u + 1u;
        return static_cast<std::uint16_t>((static_cast<std::uint64_t>(m_state) * n) >> 32);
    }

    std::uint32_t state() const { return m_state; }
    void setState(std::uint32_t state) { m_state = state; }
    std::uint32_t seedings() const { return m_seedings; }

private:
    std::optional<std::uint32_t> m_fixedSeed;
    Clock m_clock;
    std::uint32_t m_state = 0;
    std::uint32_t m_seedings = 0;
};

} // namespace taviq::common
