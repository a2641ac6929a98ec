// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/band_filter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace taviq::sender {

namespace {

constexpr double kLowestEdge = 100.0;
// The poles of a fourth-order Butterworth filter as two sections: 1 / (2 cos(pi/8)) and
// 1 / (2 cos(3 pi/8)).
constexpr std::array kButterworthQ{0.541196100146197, 1.306562964876377};

} // namespace

BandFilter::BandFilter(double centre, double width, int sampleRate) : m_sampleRate(sampleRate) {
    const double top = 0.45 * sampleRate;
    m_low = std::max(kLowestEdge, centre - width / 2);
    m_high = std::min(top, m_low + width);
    std::size_t s = 0;
    for (const bool highPass : {true, false}) {
        const double w0 = 2.0 * std::numbers::pi * (highPass ? m_low : m_high) / sampleRate;
        const double cosine = std::cos(w0);
        for (const double q : kButterworthQ) {
            const double alpha = std::sin(w0) / (2.0 * q);
            const double a0 = 1.0 + alpha;
            Section& section = m_sections[s++];
            const double edge = highPass ? (1.0 + cosine) / 2.0 : (1.0 - cosine) / 2.0;
            section.b0 = edge / a0;
            section.b1 = (highPass ? -2.0 : 2.0) * edge / a0;
            section.b2 = edge / a0;
            section.a1 = -2.0 * cosine / a0;
            section.a2 = (1.0 - alpha) / a0;
        }
    }
}

void BandFilter::filter(double* samples, int count) {
    // Sample by sample through all four sections (transposed direct form II): a section works
    // on one sample while the next works on the one before, where section by section each
    // would wait for its own last result. The state is copied out so that the compiler keeps
    // it in registers, knowing the samples cannot overlap it.
    std::array<Section, 4> sections = m_sections;
    for (int i = 0; i < count; ++i) {
        double x = samples[i];
        for (Section& s : sections) {
            const double y = s.b0 * x + s.z1;
            s.z1 = s.b1 * x - s.a1 * y + s.z2;
            s.z2 = s.b2 * x - s.a2 * y;
            x = y;
        }
        samples[i] = x;
    }
    m_sections = sections;
}

void BandFilter::reset() {
    for (Section& section : m_sections) {
        section.z1 = section.z2 = 0;
    }
}

double BandFilter::powerGain(double frequency) const {
    const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * frequency / m_sampleRate);
    std::complex<double> h = 1.0;
    for (const Section& section : m_sections) {
        h *= (section.b0 + section.b1 * z + section.b2 * z * z) / (1.0 + section.a1 * z + section.a2 * z * z);
    }
    return std::norm(h);
}

double BandFilter::meanBandGain() const {
    constexpr int kSteps = 400;
    double sum = 0;
    for (int i = 0; i < kSteps; ++i) {
        sum += powerGain(m_low + (m_high - m_low) * (i + 0.5) / kSteps);
    }
    return sum / kSteps;
}

double BandFilter::noiseGain() const {
    BandFilter impulse = *this;
    impulse.reset();
    // The response of the narrowest band has died away to nothing within a second.
    std::vector<double> response(static_cast<std::size_t>(m_sampleRate), 0.0);
    response[0] = 1.0;
    impulse.filter(response.data(), static_cast<int>(response.size()));
    double sum = 0;
    for (const double value : response) {
        sum += value * value;
    }
    return sum;
}

} // namespace taviq::sender
