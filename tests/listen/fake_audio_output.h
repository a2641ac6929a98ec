// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An audio output for tests: pulls the samples as fast as the event loop lets it and keeps
// them, so that a test sees exactly what would have been played, sample by sample.

#include "listen/audio_output.h"

#include <QIODevice>
#include <QTimer>
#include <limits>
#include <vector>

namespace taviq::test {

class FakeAudioOutput final : public listen::AudioOutput {
public:
    struct Log {
        std::vector<std::int16_t> played; // since the last start
        int starts = 0;
        bool running = false;
        bool unavailable = false;
        // The output pulls no further than this: a test can stop the sound at a sample.
        std::size_t limit = std::numeric_limits<std::size_t>::max();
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
        m_log.running = true;
        ++m_log.starts;
        m_timer.start();
        return true;
    }
    void stop() override {
        m_timer.stop();
        m_source = nullptr;
        m_log.running = false;
    }
    qint64 processedUSecs() const override { return qint64(m_log.played.size()) * 1000000 / m_rate; }

private:
    void pull() {
        if (!m_source) {
            return;
        }
        std::int16_t piece[512];
        const std::size_t wanted = std::min<std::size_t>(512, m_log.limit - std::min(m_log.limit, m_log.played.size()));
        if (wanted == 0) {
            return;
        }
        const qint64 bytes = m_source->read(reinterpret_cast<char*>(piece), qint64(wanted) * 2);
        m_log.played.insert(m_log.played.end(), piece, piece + bytes / 2);
    }

    Log& m_log;
    QIODevice* m_source = nullptr;
    int m_rate = 44100;
    QTimer m_timer;
};

} // namespace taviq::test
