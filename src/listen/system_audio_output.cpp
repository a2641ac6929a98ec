#include "listen/audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace taviq::listen {

namespace {

// Pause corks the stream, Stop and a seek drop what is buffered, so all three answer at
// once whatever the buffer; a quarter of a second of it rides out a busy machine.
constexpr int kBufferMilliseconds = 250;

std::function<std::unique_ptr<AudioOutput>()>& factory() {
    static std::function<std::unique_ptr<AudioOutput>()> instance;
    return instance;
}

class SystemAudioOutput final : public AudioOutput {
public:
    SystemAudioOutput() : m_device(QMediaDevices::defaultAudioOutput()) {}

    QString unavailableReason() const override {
        return m_device.isNull() ? QString::fromLatin1(kNoOutputDevice) : QString();
    }

    bool start(QIODevice* source, const QAudioFormat& format) override {
        stop();
        if (m_device.isNull() || !m_device.isFormatSupported(format)) {
            return false;
        }
        m_sink = std::make_unique<QAudioSink>(m_device, format);
        m_sink->setBufferSize(format.bytesForDuration(kBufferMilliseconds * 1000));
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && m_source && m_source->atEnd()) {
                emit finished();
            }
        });
        m_source = source;
        m_sink->start(source);
        return m_sink->error() == QAudio::NoError;
    }
    void suspend() override {
        if (m_sink) {
            m_sink->suspend();
        }
    }
    void resume() override {
        if (m_sink) {
            m_sink->resume();
        }
    }
    void stop() override {
        if (m_sink) {
            m_sink->disconnect(this);
            m_sink->reset();
            m_sink.reset();
        }
        m_source = nullptr;
    }
    qint64 processedUSecs() const override { return m_sink ? m_sink->processedUSecs() : 0; }

private:
    QAudioDevice m_device;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_source = nullptr;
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
