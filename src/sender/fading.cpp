// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/fading.h"

#include "sender/counter_random.h"

#include <cmath>
#include <numbers>

namespace taviq::sender {

Fading::Fading(double depth, double period, std::uint64_t seed, int station)
    : m_depth(depth), m_radiansPerSecond(2.0 * std::numbers::pi / period),
      m_phase(2.0 * std::numbers::pi *
              UnitDraw(DrawBits(seed, RandomStream::Fading, static_cast<std::uint64_t>(station)))) {}

double Fading::gain(double seconds) const {
    if (m_depth <= 0) {
        return 1.0;
    }
    // The level in dB follows a cosine from 0 to -depth: fades are as long as peaks.
    const double down = m_depth * 0.5 * (1.0 - std::cos(m_radiansPerSecond * seconds + m_phase));
    return std::pow(10.0, -down / 20.0);
}

} // namespace taviq::sender
