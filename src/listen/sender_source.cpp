// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/sender_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace taviq::listen {

namespace {

// The raised cosine of the renderer's own rise, sample offset of length.
double riseGain(std::size_t offset, std::size_t length) {
    return 0.5 * (1.0 - std::cos(std::numbers::pi * (static_cast<double>(offset) + 0.5) / static_cast<double>(length)));
}

} // namespace

SenderSource::SenderSource(QObject* parent) : QIODevice(parent) {
    // Unbuffered: a buffer of the device would play on after a seek what was read before it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SenderSource::begin(const PlayedSound& sound, std::int64_t sample) {
    m_segments.clear();
    m_fall.clear();
    m_fallRead = 0;
    m_delivered = 0;
    m_soundEnd = -1;
    startSegment(sound, sample);
}

void SenderSource::moveTo(const PlayedSound& sound, std::int64_t sample) {
    // A segment not yet heard is simply replaced.
    if (!m_segments.empty() &&
        m_segments.back().StreamStart >= m_delivered + std::int64_t(m_fall.size() - m_fallRead)) {
        m_segments.pop_back();
    } else {
        renderFall();
    }
    startSegment(sound, sample);
}

std::int64_t SenderSource::fadeOut() {
    const std::int64_t where = m_renderer ? m_renderer->position() : 0;
    renderFall();
    const std::int64_t end = m_delivered + std::int64_t(m_fall.size() - m_fallRead);
    startSegment(std::nullopt, where);
    m_soundEnd = end;
    return where;
}

void SenderSource::renderFall() {
    if (!m_renderer) {
        return;
    }
    const std::size_t length = m_renderer->riseSamples();
    std::vector<std::int16_t> fall(length);
    fall.resize(m_renderer->render(fall.data(), length));
    for (std::size_t i = 0; i < fall.size(); ++i) {
        const double gain = riseGain(length - 1 - i, length) *
                            (m_riseLeft > i ? riseGain(m_riseLength - m_riseLeft + i, m_riseLength) : 1.0);
        fall[i] = static_cast<std::int16_t>(std::lround(fall[i] * gain));
    }
    m_segments.back().TextEnd = m_renderer->position();
    m_fall.erase(m_fall.begin(), m_fall.begin() + std::ptrdiff_t(m_fallRead));
    m_fallRead = 0;
    m_fall.insert(m_fall.end(), fall.begin(), fall.end());
    m_renderer.reset();
    m_riseLeft = 0;
}

void SenderSource::startSegment(const std::optional<PlayedSound>& sound, std::int64_t sample) {
    const std::int64_t streamStart = m_delivered + std::int64_t(m_fall.size() - m_fallRead);
    m_renderer = sound;
    m_riseLeft = 0;
    if (m_renderer) {
        m_renderer->seek(sample);
        sample = m_renderer->position();
        m_soundEnd = -1;
        // Inside a dot or dash the sound rises in, as at the start of one.
        if (m_renderer->isSounding()) {
            m_riseLength = m_renderer->riseSamples();
            m_riseLeft = m_riseLength;
        }
    }
    m_segments.push_back({streamStart, sample, sample});
}

std::int64_t SenderSource::textPosition(std::int64_t streamSample) const {
    if (m_segments.empty()) {
        return 0;
    }
    const Segment& last = m_segments.back();
    if (streamSample < last.StreamStart) {
        // Before the place moved to: that place, unless an earlier stretch is still heard
        // in a fall that ends there.
        return last.TextStart;
    }
    return std::min(last.TextStart + (streamSample - last.StreamStart), last.TextEnd);
}

qint64 SenderSource::bytesAvailable() const {
    // The stream never runs dry while it is open: after the sound comes silence.
    return QIODevice::bytesAvailable() + (qint64(1) << 20);
}

qint64 SenderSource::readData(char* data, qint64 maxSize) {
    // Whole samples only; 16-bit samples in the machine's order, as the output expects.
    auto* out = reinterpret_cast<std::int16_t*>(data);
    const auto count = static_cast<std::size_t>(maxSize / 2);
    std::size_t written = std::min(count, m_fall.size() - m_fallRead);
    std::copy_n(m_fall.begin() + std::ptrdiff_t(m_fallRead), written, out);
    m_fallRead += written;
    if (m_fallRead == m_fall.size()) {
        m_fall.clear();
        m_fallRead = 0;
    }
    if (m_renderer && written < count) {
        const std::size_t rendered = m_renderer->render(out + written, count - written);
        for (std::size_t i = 0; i < rendered && m_riseLeft > 0; ++i, --m_riseLeft) {
            const double gain = riseGain(m_riseLength - m_riseLeft, m_riseLength);
            out[written + i] = static_cast<std::int16_t>(std::lround(out[written + i] * gain));
        }
        m_segments.back().TextEnd = m_renderer->position();
        written += rendered;
        if (m_renderer->atEnd() && m_soundEnd < 0) {
            m_soundEnd = m_delivered + std::int64_t(written);
        }
    }
    std::fill(out + written, out + count, std::int16_t(0));
    m_delivered += std::int64_t(count);
    return static_cast<qint64>(count) * 2;
}

} // namespace taviq::listen
