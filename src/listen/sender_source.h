// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Listen window's sound as one readable stream: each read renders just what is asked
// for. The stream runs from Play until the sound has ended and the output has played it;
// a seek, a change of speeds or a stop does not restart it but shapes it: the tone being
// sent falls away over one rise time, as a keyed element ends, and the sound then goes on at
// the new place (rising in, when that lies inside a dot or dash) or is silence.
//
// Threads: the output pulls from readData() on the GUI thread (Qt Multimedia feeds a sink in
// pull mode from a timer of the thread that started it, here the window's), the thread on
// which the window also seeks, rebuilds and changes the sound. That is what lets the
// renderer go without a lock: keep it so when the output changes.

#include "sender/band_renderer.h"
#include "sender/tone_renderer.h"

#include <QIODevice>
#include <optional>
#include <vector>

namespace taviq::listen {

// What the stream reads: the clean sound, or the sound under band conditions.
class PlayedSound {
public:
    explicit PlayedSound(sender::ToneRenderer& tone) : m_tone(&tone) {}
    // rise: the samples of the tone's rise, over which the stream falls away and rises in.
    PlayedSound(sender::BandRenderer& band, std::size_t rise) : m_band(&band), m_rise(rise) {}

    std::int64_t position() const { return m_band ? m_band->position() : m_tone->position(); }
    bool atEnd() const { return m_band ? m_band->atEnd() : m_tone->atEnd(); }
    void seek(std::int64_t sample) { m_band ? m_band->seek(sample) : m_tone->seek(sample); }
    std::size_t render(std::int16_t* out, std::size_t count) {
        return m_band ? m_band->render(out, count) : m_tone->render(out, count);
    }
    // Under band conditions there is sound past the start, the noise: it rises in too.
    bool isSounding() const { return m_band ? m_band->position() > 0 : m_tone->isSounding(); }
    std::size_t riseSamples() const { return m_band ? m_rise : m_tone->riseSamples(); }

private:
    sender::ToneRenderer* m_tone = nullptr;
    sender::BandRenderer* m_band = nullptr;
    std::size_t m_rise = 0;
};

class SenderSource final : public QIODevice {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SenderSource)

public:
    explicit SenderSource(QObject* parent = nullptr);

    // A new stream that begins at the sample of the sound's text.
    void begin(const PlayedSound& sound, std::int64_t sample);
    // Within the stream: what sounds falls away, then the stream goes on at the sample of
    // this sound (the same one or the one that replaces it: the old one is no longer read).
    void moveTo(const PlayedSound& sound, std::int64_t sample);
    // What sounds falls away and silence follows. Returns the text's sample at which the fall
    // began, where playing on loses nothing.
    std::int64_t fadeOut();
    // Whether the stream reads no renderer (before begin(), and after fadeOut()).
    bool isSilent() const { return !m_renderer; }

    // The sample of the text heard at this sample of the stream: the place most recently
    // moved to until the stream reaches it, and where the sound stopped once it has.
    std::int64_t textPosition(std::int64_t streamSample) const;
    // The sample of the stream at which its sound ends (the fall after fadeOut(), or the end
    // of the text), or -1 while it goes on.
    std::int64_t soundEnd() const { return m_soundEnd; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // A stretch of the stream that plays the text from TextStart on.
    struct Segment {
        std::int64_t StreamStart = 0;
        std::int64_t TextStart = 0;
        std::int64_t TextEnd = 0; // how far it has been rendered
    };
    void renderFall();
    void startSegment(const std::optional<PlayedSound>& sound, std::int64_t sample);

    std::optional<PlayedSound> m_renderer;
    std::vector<Segment> m_segments;
    std::vector<std::int16_t> m_fall; // rendered, waiting to be read
    std::size_t m_fallRead = 0;
    std::size_t m_riseLeft = 0; // samples of the rise into the place moved to
    std::size_t m_riseLength = 0;
    std::int64_t m_delivered = 0; // samples of the stream read so far
    std::int64_t m_soundEnd = -1;
};

} // namespace taviq::listen
