// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace taviq::sender {

namespace {

// Full volume peaks 1 dB below full scale, which leaves lossy encoders room to overshoot.
constexpr double kFullVolumePeak = 29204.0;
// Limits how much rounding error the phasor in renderTone can gather: at most 63 rotations follow
// one freshly computed sine and cosine.
constexpr std::int64_t kAnchorSamples = 64;

// A volume outside the range is clamped, so the peak stays at or below 29204 and a rendered sample
// always fits 16 bits. Volume 50 gives 14602.
double amplitudeFor(int volume) {
    return kFullVolumePeak * std::clamp(volume, 0, kHighestVolume) / 100.0;
}

// The half-sample shift puts the values symmetrically about one half and keeps them off exact 0
// and 1: a rise of 2 samples gives about 0.146 and 0.854, a rise of 1 gives 0.5.
double riseValue(std::int64_t offset, std::int64_t rise) {
    return 0.5 * (1.0 - std::cos(std::numbers::pi * (static_cast<double>(offset) + 0.5) / static_cast<double>(rise)));
}

} // namespace

// The timeline is null when the elements come from an outside source; this object is then built
// but yields nothing.
bool ToneRenderer::HeldElements::next(ToneElement& element) {
    if (!m_timeline || m_next >= m_timeline->elements().size()) {
        return false;
    }
    element = m_timeline->elements()[m_next++];
    return true;
}

ToneRenderer::ToneRenderer(const MorseTimeline& timeline, const ToneShape& shape)
    : ToneRenderer(&timeline, nullptr, timeline.totalSamples(), timeline.sampleRate(), shape) {}

ToneRenderer::ToneRenderer(ElementSource& elements, std::int64_t totalSamples, const ToneShape& shape)
    : ToneRenderer(nullptr, &elements, totalSamples, shape.SampleRate, shape) {}

// With no outside source, m_source refers to m_held in this same object, so m_held has to be
// declared before it, and a copied renderer would read from the other one's elements.
ToneRenderer::ToneRenderer(const MorseTimeline* timeline, ElementSource* elements, std::int64_t totalSamples,
                           int sampleRate, const ToneShape& shape)
    : m_timeline(timeline), m_held(timeline), m_source(elements ? *elements : m_held), m_totalSamples(totalSamples),
      m_sampleRate(sampleRate), m_amplitude(amplitudeFor(shape.Volume)), m_targetAmplitude(m_amplitude),
      m_step(2.0 * std::numbers::pi * shape.Frequency / sampleRate), m_elementStep(m_step) {
    // At least one sample, because the glide and the rise curve divide by it. 5 ms at 44100 Hz is
    // 220.5 samples, rounded to 221.
    const auto rise = std::max<std::int64_t>(1, std::llround(shape.RiseTime * sampleRate / 1000.0));
    m_glide = kFullVolumePeak / static_cast<double>(rise);
    m_rise.resize(static_cast<std::size_t>(rise));
    for (std::int64_t i = 0; i < rise; ++i) {
        m_rise[static_cast<std::size_t>(i)] = riseValue(i, rise);
    }
    // Loads the first element at once, so the source must be ready to be read when the renderer is
    // constructed.
    takeNext();
}

// Only the target changes here; renderTone moves the amplitude towards it sample by sample, and a
// silent stretch in render sets it directly.
void ToneRenderer::setVolume(int volume) {
    m_targetAmplitude = amplitudeFor(volume);
}

void ToneRenderer::setFrequency(int frequency) {
    m_step = 2.0 * std::numbers::pi * frequency / m_sampleRate;
}

void ToneRenderer::seek(std::int64_t sample) {
    // render takes up a new pitch only at an element's first sample. A seek may land in the middle
    // of one, so the current pitch is taken here.
    m_elementStep = m_step;
    if (m_timeline) {
        m_position = std::clamp<std::int64_t>(sample, 0, totalSamples());
        m_held.moveTo(m_timeline->elementAt(m_position));
        takeNext();
        return;
    }
    // The lower bound is the present position, since elements already taken from the source cannot
    // be had again. Those that end at or before the new position are dropped; End is the first
    // sample after an element.
    m_position = std::clamp<std::int64_t>(sample, m_position, totalSamples());
    while (m_hasElement && m_element.End <= m_position) {
        takeNext();
    }
}

// The rise and the fall lie inside the element; an element shorter than two rises rises over
// its first half and falls over its second.
double ToneRenderer::envelope(std::int64_t offset, std::int64_t length) const {
    const auto rise = static_cast<std::int64_t>(m_rise.size());
    // Zero at both the first and the last sample, which makes the fall the mirror image of the
    // rise.
    const std::int64_t fromEdge = std::min(offset, length - 1 - offset);
    if (2 * rise <= length) {
        return fromEdge < rise ? m_rise[static_cast<std::size_t>(fromEdge)] : 1.0;
    }
    // For a length of 5, half is 2: samples 0 and 1 rise, sample 2 is at full level, 3 and 4 fall.
    // The lower limit of 1 keeps a one-sample element from dividing by zero.
    const std::int64_t half = std::max<std::int64_t>(1, length / 2);
    return fromEdge < half ? riseValue(fromEdge, half) : 1.0;
}

void ToneRenderer::renderTone(const ToneElement& element, std::int64_t from, std::int16_t* out, std::size_t count) {
    const std::int64_t length = element.End - element.Start;
    std::int64_t offset = from - element.Start;
    // A rotating phasor, two multiplications per sample, set afresh every kAnchorSamples of the
    // element: each sample then depends on its place alone, never on where a piece began.
    const double stepSine = std::sin(m_elementStep);
    const double stepCosine = std::cos(m_elementStep);
    // Starting at offset 100, the phasor is set at 64 and turned 36 times. These are the same
    // steps an unbroken rendering takes, so the rounding is the same too.
    std::int64_t anchor = offset - offset % kAnchorSamples;
    double sine = std::sin(m_elementStep * static_cast<double>(anchor));
    double cosine = std::cos(m_elementStep * static_cast<double>(anchor));
    for (; anchor < offset; ++anchor) {
        const double nextSine = sine * stepCosine + cosine * stepSine;
        cosine = cosine * stepCosine - sine * stepSine;
        sine = nextSine;
    }
    for (std::size_t i = 0; i < count; ++i, ++offset) {
        if (offset % kAnchorSamples == 0) {
            sine = std::sin(m_elementStep * static_cast<double>(offset));
            cosine = std::cos(m_elementStep * static_cast<double>(offset));
        }
        // The clamp lets the last step cover just what is left, without overshoot. With a rise of
        // 221 samples, going from volume 80 to 40 takes 89 samples.
        if (m_amplitude != m_targetAmplitude) {
            m_amplitude += std::clamp(m_targetAmplitude - m_amplitude, -m_glide, m_glide);
        }
        out[i] = static_cast<std::int16_t>(std::lround(m_amplitude * envelope(offset, length) * sine));
        const double nextSine = sine * stepCosine + cosine * stepSine;
        cosine = cosine * stepCosine - sine * stepSine;
        sine = nextSine;
    }
}

std::size_t ToneRenderer::render(std::int16_t* out, std::size_t count) {
    std::size_t written = 0;
    while (written < count && m_position < totalSamples()) {
        const bool inTone = m_hasElement && m_position >= m_element.Start;
        // The stretch up to the next change: the end of the tone, the start of the coming element,
        // or the end of the text once no elements are left.
        const std::int64_t end = !m_hasElement ? totalSamples() : inTone ? m_element.End : m_element.Start;
        const std::int64_t n = std::min(static_cast<std::int64_t>(count - written), end - m_position);
        if (inTone) {
            // An element continued by a later call does not pass here again, so it keeps the pitch
            // it began with.
            if (m_position == m_element.Start) {
                m_elementStep = m_step;
            }
            renderTone(m_element, m_position, out + written, static_cast<std::size_t>(n));
        } else {
            std::fill_n(out + written, n, std::int16_t(0));
            m_amplitude = m_targetAmplitude; // nothing sounds: no glide needed
        }
        written += static_cast<std::size_t>(n);
        m_position += n;
        // Moves on as soon as an element is finished, so that m_element again ends after the
        // position and the next stretch is not empty.
        if (m_hasElement && m_position >= m_element.End) {
            takeNext();
        }
    }
    return written;
}

} // namespace taviq::sender
