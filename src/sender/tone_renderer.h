#pragma once
// Renders a timeline as 16-bit mono samples, a piece at a time into the caller's buffer, so
// that playing or exporting any length needs only the timeline in memory. Seeking is a
// binary search in the timeline.

#include "sender/morse_timeline.h"
#include "sender/tone_shape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace taviq::sender {

class ToneRenderer {
public:
    // The timeline must outlive the renderer; its sample rate is the one rendered.
    ToneRenderer(const MorseTimeline& timeline, const ToneShape& shape);

    std::int64_t totalSamples() const { return m_timeline.totalSamples(); }
    std::int64_t position() const { return m_position; }
    bool atEnd() const { return m_position >= totalSamples(); }

    // Moves to the sample (clamped to the text's length).
    void seek(std::int64_t sample);

    // Writes up to count samples from the position on and moves past them; returns how many
    // were written, fewer than count only at the end.
    std::size_t render(std::int16_t* out, std::size_t count);

private:
    void renderTone(const ToneElement& element, std::int64_t from, std::int16_t* out, std::size_t count) const;
    double envelope(std::int64_t offset, std::int64_t length) const;

    const MorseTimeline& m_timeline;
    double m_amplitude;
    double m_step;              // radians per sample
    std::vector<double> m_rise; // the full rise, sample by sample
    std::int64_t m_position = 0;
    std::size_t m_element = 0; // the first element that ends after the position
};

} // namespace taviq::sender
