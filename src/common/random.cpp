// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <chrono>
#include <ctime>

namespace taviq::common {

// Mixes 32-bit values and makes the seeds of the generator from them. seed() takes the fixed seed
// or the clock's value, adds a multiple of the number of seedings so far, and passes the sum
// through Fmix32() into the state.
std::uint32_t Fmix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

std::uint32_t ClockSeedValue(int hours, int minutes, int seconds, int hundredths) {
    const std::uint32_t low = static_cast<std::uint32_t>(hours * 256 + minutes) & 0xFFFFu;
    const std::uint32_t high = static_cast<std::uint32_t>(seconds * 256 + hundredths) & 0xFFFFu;
    // 13:05:42.07 gives 0x0D05 for the low half and 0x2A07 for the high half, together 0x2A070D05.
    return low | (high << 16);
}

std::uint32_t SystemClockSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto hundredths = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
    return ClockSeedValue(local.tm_hour, local.tm_min, local.tm_sec, hundredths);
}

Random::Random(std::optional<std::uint32_t> fixedSeed, Clock clock)
    : m_fixedSeed(fixedSeed), m_clock(std::move(clock)) {}

void Random::seed() {
    const std::uint32_t base = m_fixedSeed ? *m_fixedSeed : m_clock();
    // The first seeding adds 0, so it mixes the base alone; the sum wraps at 32 bits.
    m_state = Fmix32(base + m_seedings * 0x9E3779B9u);
    ++m_seedings;
}

} // namespace taviq::common
