// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sender renders for a text, for comparing with what a Listen window played.

#include "sender/morse_timeline.h"
#include "sender/tone_renderer.h"

#include <QByteArray>
#include <vector>

namespace taviq::test {

inline std::vector<std::int16_t> Rendered(const QByteArray& text, sender::Speeds speeds, std::int64_t from,
                                          std::size_t count, const sender::ToneShape& shape = {600, 5, 44100, 80}) {
    const sender::MorseTimeline timeline(sender::ParseSendText(text.toStdString(), speeds), shape.SampleRate);
    sender::ToneRenderer renderer(timeline, shape);
    renderer.seek(from);
    std::vector<std::int16_t> samples(count);
    samples.resize(renderer.render(samples.data(), count));
    return samples;
}

} // namespace taviq::test
