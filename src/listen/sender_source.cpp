#include "listen/sender_source.h"

namespace taviq::listen {

SenderSource::SenderSource(sender::ToneRenderer& renderer, QObject* parent) : QIODevice(parent), m_renderer(&renderer) {
    open(QIODevice::ReadOnly);
}

SenderSource::SenderSource(sender::BandRenderer& renderer, QObject* parent) : QIODevice(parent), m_band(&renderer) {
    open(QIODevice::ReadOnly);
}

qint64 SenderSource::bytesAvailable() const {
    const std::int64_t left =
        m_band ? m_band->totalSamples() - m_band->position() : m_renderer->totalSamples() - m_renderer->position();
    return left * 2 + QIODevice::bytesAvailable();
}

qint64 SenderSource::readData(char* data, qint64 maxSize) {
    // Whole samples only; 16-bit samples in the machine's order, as the output expects.
    const auto samples = static_cast<std::size_t>(maxSize / 2);
    auto* out = reinterpret_cast<std::int16_t*>(data);
    return static_cast<qint64>(m_band ? m_band->render(out, samples) : m_renderer->render(out, samples)) * 2;
}

} // namespace taviq::listen
