// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QSB: a station's signal fades slowly and comes back, down to `depth` dB below its full
// strength once each period, each station at a phase of its own drawn from the seed.

#include <cstdint>

namespace taviq::sender {

class Fading {
public:
    Fading(double depth, double period, std::uint64_t seed, int station);

    // The signal's gain (1 at full strength) at the time in seconds.
    double gain(double seconds) const;

private:
    double m_depth;
    double m_radiansPerSecond;
    double m_phase;
};

} // namespace taviq::sender
