// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace taviq::listen {

namespace {

// Stop, Pause and a seek let the sound fall away after what is buffered, so the buffer is how
// long they take to be heard: short, yet long enough to ride out a busy machine.
constexpr int kBufferMilliseconds = 150;

std::function<std::unique_ptr<AudioOutput>()>& factory() {
    static std::function<std::unique_ptr<AudioOutput>()> instance;
    return instance;
}

class SystemAudioOutput final : public AudioOutput {
public:
    SystemAudioOutput() : m_device(QMediaDevices::defaultAudioOutput()) {}

    [[nodiscard]] QString unavailableReason() const override {
        return m_device.isNull() ? QString::fromLatin1(kNoOutputDevice) : QString();
    }

    bool start(QIODevice* source, const QAudioFormat& format) override {
        stop();
        if (m_device.isNull() || !m_device.isFormatSupported(format)) {
            return false;
        }
        m_sink = std::make_unique<QAudioSink>(m_device, format);
        m_sink->setBufferSize(format.bytesForDuration(kBufferMilliseconds * 1000));
        m_sink->start(source);
        return m_sink->error() == QAudio::NoError;
    }
    void stop() override {
        if (m_sink) {
            m_sink->reset();
            m_sink.reset();
        }
    }
    qint64 processedUSecs() const override { return m_sink ? m_sink->processedUSecs() : 0; }

private:
    QAudioDevice m_device;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace

std::unique_ptr<AudioOutput> CreateAudioOutput() {
    if (factory()) {
        return factory()();
    }
    return std::make_unique<SystemAudioOutput>();
}

void audio_output_testing::setFactory(std::function<std::unique_ptr<AudioOutput>()> newFactory) {
    factory() = std::move(newFactory);
}

} // namespace taviq::listen
