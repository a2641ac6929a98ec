// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders a text as it sounds on the air: the stations' keyed tones, each fading on its own,
// added to what the receiver's filter lets through of the noise, the crashes and the second
// station, which calls CQ over and over. The mix is scaled so that its peak stays below full
// scale whatever the settings, and the rare noise peak above that is rounded off softly
// rather than clipped. Like the clean renderer it renders a piece at a time into the caller's
// buffer; it keeps nothing that grows with the text.

#include "sender/band_conditions.h"
#include "sender/band_filter.h"
#include "sender/band_noise.h"
#include "sender/fading.h"
#include "sender/keyed_text.h"
#include "sender/keyed_tone.h"
#include "sender/keyer.h"
#include "sender/over_rule.h"
#include "sender/send_text.h"
#include "sender/tone_shape.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace taviq::sender {

class BandRenderer {
public:
    // The text and its overs must outlive the renderer.
    BandRenderer(const SendText& text, const std::vector<Over>& overs, const ToneShape& shape,
                 const BandConditions& conditions);
    // The text must outlive the renderer. Rendered from its start to its end, a text read as
    // it is sent is read twice: for its length, and for the sound.
    BandRenderer(KeyedText& text, const ToneShape& shape, const BandConditions& conditions);
    ~BandRenderer();

    std::int64_t totalSamples() const { return m_total; }
    std::int64_t position() const { return m_position; }
    bool atEnd() const { return m_position >= m_total; }

    // New conditions and sound, heard from the next element on; the length of the rest of
    // the text follows the new speeds.
    void setConditions(const ToneShape& shape, const BandConditions& conditions);

    void seek(std::int64_t sample);
    // The sample at which the character begins, keyed from the text's start.
    std::int64_t characterStart(std::size_t character) const;
    // The character of the last element begun at or before the sample, among those rendered
    // lately; -1 when none is known.
    std::ptrdiff_t characterAt(std::int64_t sample) const;

    std::size_t render(std::int16_t* out, std::size_t count);

    // The amplitude of the wanted signal at full strength, in sample units.
    double signalAmplitude() const { return m_signal; }

private:
    struct Mix;
    BandRenderer(std::unique_ptr<HeldText> held, const ToneShape& shape, const BandConditions& conditions);
    void start();
    void apply();
    void renderBlock(std::int16_t* out, int count);
    std::int64_t keyedLength() const;

    std::unique_ptr<HeldText> m_held;
    KeyedText& m_source;
    ToneShape m_shape;
    BandConditions m_conditions;
    std::optional<std::pair<ToneShape, BandConditions>> m_pending;
    std::unique_ptr<Mix> m_mix;
    Keyer m_keyer;
    std::optional<KeyedElement> m_element;
    Speeds m_qrmSpeeds;
    std::uint64_t m_qrmSeed = 0;
    SendText m_qrmText;
    std::vector<Over> m_noOvers;
    HeldText m_qrmSource{m_qrmText, m_noOvers};
    std::optional<Keyer> m_qrmKeyer;
    std::optional<KeyedElement> m_qrmElement;
    std::int64_t m_total = 0;
    std::int64_t m_position = 0;
    double m_signal = 0;
    // The latest elements begun, for telling the character being heard.
    std::array<std::pair<std::int64_t, std::size_t>, 256> m_recent{};
    std::size_t m_recentCount = 0;
};

} // namespace taviq::sender
