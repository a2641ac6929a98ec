// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Listen window's sound goes: the system's default output through Qt Multimedia,
// or, in tests, whatever the test puts in its place. The output pulls the samples from a
// device that renders them on demand (a SenderSource), so that nothing longer than its own
// short buffer is ever held in memory. It pulls on the thread that called start(), the GUI
// thread: the source and its renderer are never read and changed at the same time.

#include <QAudioFormat>
#include <QObject>
#include <functional>
#include <memory>

class QIODevice;

namespace taviq::listen {

inline constexpr const char* kNoOutputDevice = "No sound output device. You can still export the audio.";

class AudioOutput : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AudioOutput)

public:
    AudioOutput() = default;

    // Why nothing can be played (kNoOutputDevice, for one); empty when the output works.
    [[nodiscard]] virtual QString unavailableReason() const = 0;

    // Starts pulling 16-bit mono samples at the rate of format from source, on this thread.
    // False when the output cannot play them.
    virtual bool start(QIODevice* source, const QAudioFormat& format) = 0;
    // Stops at once, dropping what is buffered.
    virtual void stop() = 0;
    // Microseconds of sound played since start().
    virtual qint64 processedUSecs() const = 0;
};

// The system's default output; without one, its unavailableReason() says so.
std::unique_ptr<AudioOutput> CreateAudioOutput();

namespace audio_output_testing {
// Replaces the system output for the windows opened from now on; an empty factory restores it.
void setFactory(std::function<std::unique_ptr<AudioOutput>()> factory);
} // namespace audio_output_testing

} // namespace taviq::listen
