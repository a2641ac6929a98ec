// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/tone_renderer.h"

#include <QTest>
#include <cmath>
#include <numeric>

using namespace taviq::sender;

namespace {

// Checks that a tone renderer turns a Morse timeline into the same 16-bit samples however the
// output is cut up, and that its tones have the right shape, pitch and loudness. Each test builds
// a timeline and lets the helper here ask the renderer for pieces until a call returns 0, then
// measures the collected samples. Rendering goes on from the renderer's present position, so after
// a seek the result holds only the rest. Without a seek, an index into the result is also a
// position in the timeline.
std::vector<std::int16_t> renderAll(ToneRenderer& renderer, std::size_t piece) {
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> buffer(piece);
    while (std::size_t n = renderer.render(buffer.data(), buffer.size())) {
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return samples;
}

// Takes the half-open range from..to, which must not be empty, as the sum is divided by its
// length.
double rms(const std::vector<std::int16_t>& samples, std::int64_t from, std::int64_t to) {
    double sum = 0;
    for (std::int64_t i = from; i < to; ++i) {
        sum += double(samples[std::size_t(i)]) * samples[std::size_t(i)];
    }
    return std::sqrt(sum / double(to - from));
}

} // namespace

// Qt Test runs the private slots one after another on a single object, so the two members are
// shared and stay const.
class TestToneRenderer : public QObject {
    Q_OBJECT

private:
    const SendText m_text = ParseSendText("CQ DE G4ABC", {25, 18});
    // Built from m_text, so it has to be declared after it: members are initialized in order of
    // declaration.
    const MorseTimeline m_timeline{m_text, 8000};

private slots:
    void pieces_ofAnySize_giveTheSameSamples() {
        ToneRenderer whole(m_timeline, {});
        // 1 << 20 samples are 131 seconds at 8000 Hz, far longer than this text.
        const std::vector<std::int16_t> expected = renderAll(whole, 1 << 20);
        QCOMPARE(std::int64_t(expected.size()), m_timeline.totalSamples());
        for (std::size_t piece : {1, 7, 480, 4096}) {
            ToneRenderer renderer(m_timeline, {});
            QVERIFY(renderAll(renderer, piece) == expected);
        }
        // At 44,100 Hz a dot is thousands of samples: long enough for a phasor to drift.
        const MorseTimeline usual(m_text, 44100);
        ToneRenderer usualWhole(usual, {});
        const std::vector<std::int16_t> usualExpected = renderAll(usualWhole, 1 << 22);
        for (std::size_t piece : {512, 1000}) {
            ToneRenderer renderer(usual, {});
            QVERIFY(renderAll(renderer, piece) == usualExpected);
        }
    }

    void seek_continuesExactlyFromThere() {
        ToneRenderer whole(m_timeline, {});
        const std::vector<std::int16_t> expected = renderAll(whole, 1 << 20);
        ToneRenderer renderer(m_timeline, {});
        // The start, a point in between, an element's first sample, three samples before its end,
        // and the very last sample. The same renderer is used again after reaching its end, so a
        // seek must also lead back.
        for (std::int64_t position : {std::int64_t(0), std::int64_t(4001), m_timeline.elements()[5].Start,
                                      m_timeline.elements()[5].End - 3, m_timeline.totalSamples() - 1}) {
            renderer.seek(position);
            const std::vector<std::int16_t> rest = renderAll(renderer, 333);
            // With four iterators std::equal compares the lengths too: a rest that is too short or
            // too long fails.
            QVERIFY(std::equal(rest.begin(), rest.end(), expected.begin() + position, expected.end()));
        }
        renderer.seek(m_timeline.totalSamples() + 100);
        QVERIFY(renderer.atEnd());
    }

    void silence_isZero_andTonesRiseAndFallInsideTheirLength() {
        ToneRenderer renderer(m_timeline, {600, 5, 8000, 100});
        const std::vector<std::int16_t> samples = renderAll(renderer, 1000);
        std::int64_t previousEnd = 0;
        for (const ToneElement& element : m_timeline.elements()) {
            for (std::int64_t i = previousEnd; i < element.Start; ++i) {
                QCOMPARE(samples[std::size_t(i)], std::int16_t(0));
            }
            // 5 ms at 8000 Hz: 40 samples of rise, 40 of fall, full tone between.
            const double middle = rms(samples, element.Start + 40, element.End - 40);
            // A sine with peak 29204 has an rms of 29204 / 1.414, about 20650.
            QVERIFY(qAbs(middle - 29204 / std::sqrt(2.0)) < 300);
            QVERIFY(rms(samples, element.Start, element.Start + 10) < middle / 10);
            QVERIFY(rms(samples, element.End - 10, element.End) < middle / 10);
            previousEnd = element.End;
        }
        // The start value 0 makes the running maximum an int.
        const auto peak = std::accumulate(samples.begin(), samples.end(), 0,
                                          [](int m, std::int16_t s) { return std::max(m, std::abs(int(s))); });
        QVERIFY(peak <= 29204 && peak > 29000);
    }

    void tone_hasTheFrequencyAndVolumeAsked() {
        const SendText text = ParseSendText("T", {5, 5}); // one dash of 720 ms
        const MorseTimeline timeline(text, 44100);
        ToneRenderer renderer(timeline, {1000, 5, 44100, 50});
        const std::vector<std::int16_t> samples = renderAll(renderer, 4096);
        const ToneElement& dash = timeline.elements().front();
        int crossings = 0;
        for (std::int64_t i = dash.Start + 1; i < dash.End; ++i) {
            // Counts changes of sign, with zero taken as positive.
            crossings += (samples[std::size_t(i - 1)] < 0) != (samples[std::size_t(i)] < 0);
        }
        // 1000 Hz for 720 ms is 720 cycles of two crossings each, 1440; the ends may cost or add a
        // few.
        QVERIFY(qAbs(crossings - 2 * 720) <= 2);
        // A 5 ms rise at 44,100 Hz is about 220 samples, so leaving out 500 at each end measures
        // the full tone only. Volume 50 halves the peak: about 10325 rms.
        QVERIFY(qAbs(rms(samples, dash.Start + 500, dash.End - 500) - 29204 * 0.5 / std::sqrt(2.0)) < 100);
    }

    void volumeZero_isSilent() {
        ToneRenderer renderer(m_timeline, {600, 5, 8000, 0});
        const std::vector<std::int16_t> samples = renderAll(renderer, 4096);
        QVERIFY(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
    }

    void shortElements_withALongRise_stillRiseAndFall() {
        // 60 wpm at 8000 Hz: a dot of 160 samples, shorter than two 20 ms rises.
        const MorseTimeline timeline(ParseSendText("E", {60, 60}), 8000);
        ToneRenderer renderer(timeline, {600, 20, 8000, 100});
        const std::vector<std::int16_t> samples = renderAll(renderer, 4096);
        const ToneElement& dot = timeline.elements().front();
        QCOMPARE(dot.End - dot.Start, qint64(160));
        // Samples 70 to 90 lie around the middle of the 160, where the tone is compared with its
        // first and last ten samples.
        QVERIFY(rms(samples, dot.Start, dot.Start + 10) < rms(samples, dot.Start + 70, dot.Start + 90) / 10);
        QVERIFY(rms(samples, dot.End - 10, dot.End) < rms(samples, dot.Start + 70, dot.Start + 90) / 10);
    }
};

QTEST_GUILESS_MAIN(TestToneRenderer)
#include "test_tone_renderer.moc"
