#pragma once
// An audio output for tests: pulls the samples as fast as the event loop lets it and keeps
// them, so that a test sees exactly what would have been played.

#include "listen/audio_output.h"

#include <QIODevice>
#include <QTimer>
#include <vector>

namespace taviq::test {

class FakeAudioOutput final : public listen::AudioOutput {
public:
    struct Log {
        std::vector<std::int16_t> played; // since the last start
        int starts = 0;
        bool suspended = false;
        bool unavailable = false;
    };

    explicit FakeAudioOutput(Log& log) : m_log(log) {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { pull(); });
    }
    QString unavailableReason() const override {
        return m_log.unavailable ? QString::fromLatin1(listen::kNoOutputDevice) : QString();
    }
    bool start(QIODevice* source, const QAudioFormat& format) override {
        m_source = source;
        m_rate = format.sampleRate();
        m_log.played.clear();
        m_log.suspended = false;
        ++m_log.starts;
        m_timer.start();
        return true;
    }
    void suspend() override {
        m_log.suspended = true;
        m_timer.stop();
    }
    void resume() override {
        m_log.suspended = false;
        m_timer.start();
    }
    void stop() override {
        m_timer.stop();
        m_source = nullptr;
    }
    qint64 processedUSecs() const override { return qint64(m_log.played.size()) * 1000000 / m_rate; }

private:
    void pull() {
        if (!m_source) {
            return;
        }
        std::int16_t piece[512];
        const qint64 bytes = m_source->read(reinterpret_cast<char*>(piece), sizeof piece);
        m_log.played.insert(m_log.played.end(), piece, piece + bytes / 2);
        if (bytes <= 0 && m_source->atEnd()) {
            m_timer.stop();
            emit finished();
        }
    }

    Log& m_log;
    QIODevice* m_source = nullptr;
    int m_rate = 44100;
    QTimer m_timer;
};

} // namespace taviq::test
