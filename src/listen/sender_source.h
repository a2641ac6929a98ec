#pragma once
// The samples of a renderer as a readable device: each read renders just what is asked for.

#include "sender/band_renderer.h"
#include "sender/tone_renderer.h"

#include <QIODevice>

namespace taviq::listen {

class SenderSource final : public QIODevice {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SenderSource)

public:
    explicit SenderSource(sender::ToneRenderer& renderer, QObject* parent = nullptr);
    // The sound under band conditions.
    explicit SenderSource(sender::BandRenderer& renderer, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_band ? m_band->atEnd() : m_renderer->atEnd(); }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    sender::ToneRenderer* m_renderer = nullptr;
    sender::BandRenderer* m_band = nullptr;
};

} // namespace taviq::listen
