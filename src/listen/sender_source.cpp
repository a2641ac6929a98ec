#include "listen/sender_source.h"

namespace taviq::listen {

SenderSource::SenderSource(sender::ToneRenderer& renderer, QObject* parent) : QIODevice(parent), m_renderer(renderer) {
    open(QIODevice::ReadOnly);
}

qint64 SenderSource::bytesAvailable() const {
    return (m_renderer.totalSamples() - m_renderer.position()) * 2 + QIODevice::bytesAvailable();
}

qint64 SenderSource::readData(char* data, qint64 maxSize) {
    // Whole samples only; 16-bit samples in the machine's order, as the output expects.
    const auto samples = static_cast<std::size_t>(maxSize / 2);
    return static_cast<qint64>(m_renderer.render(reinterpret_cast<std::int16_t*>(data), samples)) * 2;
}

} // namespace taviq::listen
