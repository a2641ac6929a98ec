// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiver's filter: a band-pass of a given width, a fourth-order Butterworth high-pass
// at the band's lower edge in cascade with a fourth-order Butterworth low-pass at its upper
// edge, as four biquad sections (the audio EQ cookbook's). It also tells its own power gain,
// so that a noise level can be set as a signal-to-noise ratio in its band.

#include <array>

namespace taviq::sender {

class BandFilter {
public:
    // The band is `width` Hz centred on `centre`, moved up where it would reach below 100 Hz
    // and cut at 45 % of the sample rate.
    BandFilter(double centre, double width, int sampleRate);

    double lowEdge() const { return m_low; }
    double highEdge() const { return m_high; }

    // Filters the samples in place, going on from the samples filtered before.
    void filter(double* samples, int count);
    void reset();

    // |H|² at the frequency.
    double powerGain(double frequency) const;
    // The mean of |H|² across the band.
    double meanBandGain() const;
    // The sum of the squared impulse response: white noise's power is multiplied by it.
    double noiseGain() const;

private:
    struct Section {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;
    };
    std::array<Section, 4> m_sections;
    double m_low;
    double m_high;
    int m_sampleRate;
};

} // namespace taviq::sender
