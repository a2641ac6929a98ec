// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders a text's dots and dashes as 16-bit mono samples, a piece at a time into the caller's
// buffer. On a whole timeline it seeks by a binary search in it; on elements made as they are
// rendered, playing or exporting any length needs the memory of one element.

#include "sender/morse_timeline.h"
#include "sender/tone_shape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace taviq::sender {

class ToneRenderer {
public:
    ToneRenderer(const ToneRenderer&) = delete;
    ToneRenderer& operator=(const ToneRenderer&) = delete;
    // The timeline must outlive the renderer; its sample rate is the one rendered.
    ToneRenderer(const MorseTimeline& timeline, const ToneShape& shape);
    // The elements, made at the shape's sample rate, must outlive the renderer; totalSamples is
    // their length with the silences around them.
    ToneRenderer(ElementSource& elements, std::int64_t totalSamples, const ToneShape& shape);

    std::int64_t totalSamples() const { return m_totalSamples; }
    std::int64_t position() const { return m_position; }
    bool atEnd() const { return m_position >= totalSamples(); }

    // Moves to the sample (clamped to the text's length); on elements made as they are
    // rendered, only forward.
    void seek(std::int64_t sample);

    // A new loudness, reached within one rise time from the next sample on, so that a change
    // while a tone sounds neither clicks nor waits.
    void setVolume(int volume);
    // A new pitch, from the next dot or dash on: the one sounding keeps its own.
    void setFrequency(int frequency);

    // Whether the position lies inside a dot or dash, past its first sample.
    bool isSounding() const { return m_hasElement && m_position > m_element.Start; }
    // The samples of one rise (and of one fall).
    std::size_t riseSamples() const { return m_rise.size(); }

    // Writes up to count samples from the position on and moves past them; returns how many
    // were written, fewer than count only at the end.
    std::size_t render(std::int16_t* out, std::size_t count);

private:
    // The elements of a whole timeline from one of them on.
    class HeldElements final : public ElementSource {
    public:
        explicit HeldElements(const MorseTimeline* timeline) : m_timeline(timeline) {}
        bool next(ToneElement& element) override;
        void moveTo(std::size_t index) { m_next = index; }

    private:
        const MorseTimeline* m_timeline;
        std::size_t m_next = 0;
    };

    ToneRenderer(const MorseTimeline* timeline, ElementSource* elements, std::int64_t totalSamples, int sampleRate,
                 const ToneShape& shape);
    void takeNext() { m_hasElement = m_source.next(m_element); }
    void renderTone(const ToneElement& element, std::int64_t from, std::int16_t* out, std::size_t count);
    double envelope(std::int64_t offset, std::int64_t length) const;

    const MorseTimeline* m_timeline; // null on elements made as they are rendered
    HeldElements m_held;
    ElementSource& m_source;
    std::int64_t m_totalSamples;
    int m_sampleRate;
    double m_amplitude;
    double m_targetAmplitude;
    double m_glide;             // the most the amplitude moves in one sample
    double m_step;              // radians per sample, for the elements to come
    double m_elementStep;       // that of the element being rendered
    std::vector<double> m_rise; // the full rise, sample by sample
    std::int64_t m_position = 0;
    ToneElement m_element; // the first element that ends after the position
    bool m_hasElement = false;
};

} // namespace taviq::sender
