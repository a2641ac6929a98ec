// SPDX-License-Identifier: GPL-3.0-or-later
// The band conditions measured in the rendered sound, as a listener's instruments would:
// the spectrum of each over, the signal-to-noise ratio in the filter's band, the fading's
// depth and period, the second station's pitch and level, and the fist's element lengths.
#include "sender/band_renderer.h"
#include "sender/morse_code.h"
#include "sender/over_rule.h"
#include "sender/qrm_text.h"

#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>

using namespace taviq::sender;

namespace {

struct Rendered {
    SendText text;
    std::vector<Over> overs;
    std::vector<std::int16_t> samples;
    std::unique_ptr<BandRenderer> renderer;
};

Rendered render(const std::string& bytes, const ToneShape& shape, const BandConditions& conditions) {
    Rendered result;
    result.text = ParseSendText(bytes, {20, 20});
    result.overs = FindOvers(bytes);
    result.renderer = std::make_unique<BandRenderer>(result.text, result.overs, shape, conditions);
    result.samples.resize(std::size_t(result.renderer->totalSamples()));
    result.samples.resize(result.renderer->render(result.samples.data(), result.samples.size()));
    return result;
}

// The amplitude of the frequency's component across samples [from, from + count).
double amplitudeAt(const std::vector<std::int16_t>& samples, std::int64_t from, std::int64_t count, double frequency,
                   int rate) {
    std::complex<double> sum = 0;
    const double step = 2.0 * std::numbers::pi * frequency / rate;
    for (std::int64_t i = 0; i < count; ++i) {
        sum += double(samples[std::size_t(from + i)]) * std::polar(1.0, -step * double(i));
    }
    return 2.0 * std::abs(sum) / double(count);
}

// The strongest frequency from low to high, in steps of `step` Hz.
double peakFrequency(const std::vector<std::int16_t>& samples, std::int64_t from, std::int64_t count, int rate,
                     double low, double high, double step) {
    double best = low;
    double bestAmplitude = -1;
    for (double f = low; f <= high; f += step) {
        const double amplitude = amplitudeAt(samples, from, count, f, rate);
        if (amplitude > bestAmplitude) {
            bestAmplitude = amplitude;
            best = f;
        }
    }
    return best;
}

// The power between low and high Hz of a stretch, from the spectrum of its Hann-windowed blocks.
double bandPower(const std::vector<std::int16_t>& samples, std::int64_t from, std::int64_t to, int rate, double low,
                 double high) {
    constexpr int kBlock = 512;
    double total = 0;
    int blocks = 0;
    for (std::int64_t start = from; start + kBlock <= to; start += kBlock) {
        for (int k = int(std::ceil(low * kBlock / rate)); k <= int(high * kBlock / rate); ++k) {
            std::complex<double> sum = 0;
            for (int i = 0; i < kBlock; ++i) {
                const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kBlock);
                sum += window * double(samples[std::size_t(start + i)]) *
                       std::polar(1.0, -2.0 * std::numbers::pi * k * i / kBlock);
            }
            total += std::norm(sum);
        }
        ++blocks;
    }
    return total / blocks;
}

// The stretches of key-down: [start, end) where the tone's envelope is above 0.6 of
// `amplitude`. The envelope is the sample with the quadrature of the samples a quarter period
// before and after it, so that it follows the tone's rise and fall without lag; runs shorter
// than a quarter period are noise's.
std::vector<std::pair<std::int64_t, std::int64_t>> keyDowns(const std::vector<std::int16_t>& samples, int quarter,
                                                            double amplitude) {
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    bool down = false;
    for (std::size_t i = std::size_t(quarter); i + std::size_t(quarter) < samples.size(); ++i) {
        const double a = samples[i];
        const double b = (double(samples[i - std::size_t(quarter)]) - double(samples[i + std::size_t(quarter)])) / 2;
        const bool above = a * a + b * b > 0.36 * amplitude * amplitude;
        if (above && !down) {
            runs.push_back({std::int64_t(i), 0});
        } else if (!above && down) {
            runs.back().second = std::int64_t(i);
            if (runs.back().second - runs.back().first < quarter) {
                runs.pop_back();
            }
        }
        down = above;
    }
    return runs;
}

// The key-down runs [start, end), in steps of 1 ms at 8 kHz, of a tone: where its envelope in
// Hann windows of 10 ms, which hear nothing of a tone 500 Hz away, is above half its loudest.
std::vector<std::pair<int, int>> keyDownsAt(const std::vector<std::int16_t>& samples, int rate, double frequency) {
    constexpr int kWindow = 80, kStep = 8;
    std::vector<double> envelope;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kStep) {
        std::complex<double> sum = 0;
        for (int i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kWindow);
            sum += hann * double(samples[at + std::size_t(i)]) *
                   std::polar(1.0, -2.0 * std::numbers::pi * frequency * i / rate);
        }
        envelope.push_back(std::abs(sum));
    }
    const double threshold = 0.5 * *std::max_element(envelope.begin(), envelope.end());
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < int(envelope.size()); ++i) {
        const bool down = envelope[std::size_t(i)] > threshold;
        if (down && (runs.empty() || runs.back().second != i)) {
            runs.push_back({i, i + 1});
        } else if (down) {
            runs.back().second = i + 1;
        }
    }
    return runs;
}

// The fade of a station fitted to the levels (time in s, dB) of its elements: the level
// a + b cos(wt) + c sin(wt) by least squares; gives the swing (peak to trough, dB), the
// phase (radians) and the root-mean-square misfit (dB).
struct FadeFit {
    double swing = 0, phase = 0, misfit = 0;
};
FadeFit fitFade(const std::vector<std::pair<double, double>>& levels, double period) {
    const double w = 2.0 * std::numbers::pi / period;
    double m[3][4] = {};
    for (const auto& [t, level] : levels) {
        const double x[3] = {1.0, std::cos(w * t), std::sin(w * t)};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m[i][j] += x[i] * x[j];
            }
            m[i][3] += x[i] * level;
        }
    }
    for (int i = 0; i < 3; ++i) { // Gauss-Jordan; the normal matrix is positive definite
        for (int r = 0; r < 3; ++r) {
            if (r != i) {
                const double f = m[r][i] / m[i][i];
                for (int k = i; k < 4; ++k) {
                    m[r][k] -= f * m[i][k];
                }
            }
        }
    }
    const double a = m[0][3] / m[0][0], b = m[1][3] / m[1][1], c = m[2][3] / m[2][2];
    double squares = 0;
    for (const auto& [t, level] : levels) {
        const double e = level - (a + b * std::cos(w * t) + c * std::sin(w * t));
        squares += e * e;
    }
    return {2.0 * std::hypot(b, c), std::atan2(c, b), std::sqrt(squares / double(levels.size()))};
}

} // namespace

class TestBandRenderer : public QObject {
    Q_OBJECT

private slots:
    // Each over at its station's tone, the two stations at least 60 Hz apart, and each
    // station keeping its tone through the QSO.
    void twoOperators_eachOverAtItsStationsTone() {
        const std::string bytes = "CQ CQ DE OH4LZ K\r\nOH4LZ DE VE1CS K\r\nVE1CS DE OH4LZ = TNX K\r\n"
                                  "OH4LZ DE VE1CS = 73 *\r\n\r\nCQ DE G4ABC K\r\nG4ABC DE DL1AA K\r\n";
        BandConditions conditions;
        conditions.Operators = 2;
        const int rate = 8000;
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            conditions.Seed = seed;
            const Rendered r = render(bytes, {600, 5, rate, 80}, conditions);
            std::vector<double> tones;
            for (std::size_t i = 0; i < r.overs.size(); ++i) {
                std::size_t character = 0;
                while (r.text.Characters[character].Offset < r.overs[i].Offset) {
                    ++character;
                }
                const std::int64_t start = r.renderer->characterStart(character);
                tones.push_back(peakFrequency(r.samples, start, rate / 2, rate, 380, 920, 2));
            }
            QCOMPARE(tones.size(), std::size_t(6));
            const auto apart = [](double a, double b) { return std::abs(a - b); };
            for (std::size_t qso : {0u, 4u}) {
                QVERIFY2(apart(tones[qso], tones[qso + 1]) >= 56, qPrintable(QString::number(seed)));
            }
            QVERIFY(apart(tones[0], tones[2]) <= 4 && apart(tones[1], tones[3]) <= 4);
            for (double tone : tones) {
                QVERIFY(tone >= 396 && tone <= 904);
            }
        }
    }

    void noise_hasTheSignalToNoiseRatioInTheFilterBand_data() {
        QTest::addColumn<int>("snr");
        QTest::addColumn<int>("filter");
        QTest::addRow("0 dB in 500 Hz") << 0 << 500;
        QTest::addRow("10 dB in 500 Hz") << 10 << 500;
        QTest::addRow("20 dB in 250 Hz") << 20 << 250;
        QTest::addRow("6 dB in 2400 Hz, moved above 100 Hz") << 6 << 2400;
    }
    void noise_hasTheSignalToNoiseRatioInTheFilterBand() {
        QFETCH(int, snr);
        QFETCH(int, filter);
        BandConditions conditions;
        conditions.Noise = true;
        conditions.SignalToNoise = snr;
        conditions.Filter = filter;
        conditions.Seed = 9;
        const int rate = 8000;
        const double low = std::max(100.0, 700.0 - filter / 2.0);
        const double high = low + filter;
        // Long dashes with long gaps (and half a second after the last): key-down and key-up
        // measured apart.
        const Rendered r = render("@5,5\r\nT T T T T T T T T T T T", {700, 5, rate, 80}, conditions);
        const std::int64_t dash = std::llround(3 * 1.2 / 5 * rate), margin = rate / 10;
        double on = 0, off = 0;
        for (std::size_t c = 0; c < r.text.Characters.size(); ++c) {
            const std::int64_t start = r.renderer->characterStart(c);
            on += bandPower(r.samples, start + margin, start + dash - margin, rate, low, high);
            off += bandPower(r.samples, start + dash + margin, start + dash + 4 * margin, rate, low, high);
        }
        const double measured = 10 * std::log10((on - off) / off);
        QVERIFY2(std::abs(measured - snr) <= 1.0, qPrintable(QString("%1 dB measured").arg(measured)));
    }

    void fading_hasItsDepthAndPeriod_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("period");
        QTest::addRow("6 dB every 3 s") << 6 << 3;
        QTest::addRow("20 dB every 5 s") << 20 << 5;
    }
    void fading_hasItsDepthAndPeriod() {
        QFETCH(int, depth);
        QFETCH(int, period);
        BandConditions conditions;
        conditions.FadingDepth = depth;
        conditions.FadingPeriod = period;
        conditions.Seed = 5;
        const int rate = 8000;
        const Rendered r = render("@20,20\r\n" + std::string(200, 'T'), {1000, 5, rate, 80}, conditions);
        // The peak of each element, and when it sounds.
        std::vector<std::pair<double, double>> peaks;
        for (const auto& [start, end] : keyDowns(r.samples, rate / 4000, 0.02 * r.renderer->signalAmplitude())) {
            const auto loudest =
                std::max_element(r.samples.begin() + start, r.samples.begin() + end,
                                 [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
            peaks.push_back({double(start) / rate, 20 * std::log10(std::abs(double(*loudest)))});
        }
        QVERIFY(peaks.size() > 150);
        const auto [quietest, loudest] = std::minmax_element(
            peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        QVERIFY2(std::abs(loudest->second - quietest->second - depth) <= 1.0,
                 qPrintable(QString::number(loudest->second - quietest->second)));
        // The deepest points of the fades, one a period.
        const double middle = (loudest->second + quietest->second) / 2;
        std::vector<double> fades;
        bool below = false;
        double fadeStart = 0;
        for (const auto& [time, level] : peaks) {
            if (level < middle && !below) {
                fadeStart = time;
            } else if (level >= middle && below) {
                fades.push_back((fadeStart + time) / 2);
            }
            below = level < middle;
        }
        QVERIFY(fades.size() >= 3);
        const double measured = (fades.back() - fades.front()) / double(fades.size() - 1);
        QVERIFY2(std::abs(measured - period) <= 0.1 * period, qPrintable(QString::number(measured)));
    }

    // Each station fades on its own: the levels of its elements, over all its overs, follow
    // one cosine of the period and depth, and the two stations' cosines are out of phase.
    void fading_isEachStationsOwn() {
        std::string bytes = "@20,20\r\n";
        for (int over = 0; over < 6; ++over) {
            bytes += over % 2 == 0 ? "VE1CS DE OH4LZ = " : "OH4LZ DE VE1CS = ";
            bytes += std::string(24, 'T') + " K\r\n";
        }
        BandConditions conditions;
        conditions.Operators = 2;
        conditions.SpeedSpread = 0;
        conditions.FadingDepth = 12;
        conditions.FadingPeriod = 7;
        const int rate = 8000;
        for (std::uint64_t seed : {3u, 8u}) {
            conditions.Seed = seed;
            const Rendered r = render(bytes, {600, 5, rate, 80}, conditions);
            std::vector<std::int64_t> overStarts;
            for (const Over& over : r.overs) {
                std::size_t character = 0;
                while (r.text.Characters[character].Offset < over.Offset) {
                    ++character;
                }
                overStarts.push_back(r.renderer->characterStart(character));
            }
            QCOMPARE(overStarts.size(), std::size_t(6));
            std::array<std::vector<std::pair<double, double>>, 2> levels;
            for (const auto& [start, end] : keyDowns(r.samples, rate / 1600, 0.1 * r.renderer->signalAmplitude())) {
                const std::size_t over =
                    std::size_t(std::upper_bound(overStarts.begin(), overStarts.end(), start) - overStarts.begin()) - 1;
                const auto loudest =
                    std::max_element(r.samples.begin() + start, r.samples.begin() + end,
                                     [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
                levels[std::size_t(r.overs[over].Station)].push_back(
                    {double(start + end) / 2 / rate, 20 * std::log10(std::abs(double(*loudest)))});
            }
            const FadeFit a = fitFade(levels[0], conditions.FadingPeriod);
            const FadeFit b = fitFade(levels[1], conditions.FadingPeriod);
            const QString seen = QStringLiteral("seed %1: swing %2 %3 dB, phase %4 %5, misfit %6 %7 dB")
                                     .arg(seed)
                                     .arg(a.swing)
                                     .arg(b.swing)
                                     .arg(a.phase)
                                     .arg(b.phase)
                                     .arg(a.misfit)
                                     .arg(b.misfit);
            QVERIFY2(std::abs(a.swing - 12) <= 1 && std::abs(b.swing - 12) <= 1, qPrintable(seen));
            QVERIFY2(a.misfit <= 0.5 && b.misfit <= 0.5, qPrintable(seen));
            const double apart = std::abs(std::remainder(a.phase - b.phase, 2 * std::numbers::pi));
            QVERIFY2(apart >= 0.5, qPrintable(seen));
        }
    }

    // No click where one over ends and the next station's begins, nor anywhere else: from
    // one sample to the next the sound moves no more than a tone at its full strength and its
    // shaped edge can, with fists, fading and two voices on.
    void overBoundaries_haveNoClicks() {
        const std::string bytes = "CQ CQ DE OH4LZ K\r\nOH4LZ DE VE1CS K\r\nVE1CS DE OH4LZ = TNX BK\r\n"
                                  "OH4LZ DE VE1CS = 73 *\r\nEE\r\n\r\nCQ DE G4ABC K\r\nG4ABC DE DL1AA KN\r\n";
        BandConditions conditions;
        conditions.Operators = 2;
        conditions.FistLow = 50;
        conditions.FistHigh = 100;
        conditions.FadingDepth = 10;
        conditions.FadingPeriod = 2;
        const int rate = 48000;
        const double rise = 0.005;
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            conditions.Seed = seed;
            const Rendered r = render(bytes, {600, 5, rate, 80}, conditions);
            const double amplitude = r.renderer->signalAmplitude();
            const double allowed =
                amplitude * (2 * std::numbers::pi * conditions.ToneHigh / rate + std::numbers::pi / (2 * rise * rate)) +
                2;
            double largest = 0;
            for (std::size_t i = 1; i < r.samples.size(); ++i) {
                largest = std::max(largest, std::abs(double(r.samples[i]) - double(r.samples[i - 1])));
            }
            QVERIFY2(largest <= allowed,
                     qPrintable(QStringLiteral("seed %1: %2 > %3").arg(seed).arg(largest).arg(allowed)));
            QVERIFY(largest >= 0.5 * allowed); // the tone is there to be measured
        }
    }

    // Crashes counted where the key is up: bursts after a tenth of a second of silence.
    void crashes_strikeAtTheirRate() {
        BandConditions conditions;
        conditions.Crashes = 20;
        conditions.Seed = 21;
        const int rate = 8000;
        std::string text = "@5,5\r\n";
        for (int i = 0; i < 100; ++i) {
            text += "T ";
        }
        const Rendered r = render(text, {700, 5, rate, 80}, conditions);
        const std::int64_t dash = std::llround(3 * 1.2 / 5 * rate), quiet = rate / 10;
        const double threshold = 0.05 * r.renderer->signalAmplitude();
        int crashes = 0;
        double gapSeconds = 0;
        for (std::size_t c = 0; c + 1 < r.text.Characters.size(); ++c) {
            const std::int64_t from = r.renderer->characterStart(c) + dash + rate / 100;
            const std::int64_t to = r.renderer->characterStart(c + 1) - rate / 100;
            gapSeconds += double(to - from) / rate;
            std::int64_t lastLoud = from - quiet;
            for (std::int64_t i = from; i < to; ++i) {
                if (std::abs(double(r.samples[std::size_t(i)])) > threshold) {
                    crashes += i - lastLoud >= quiet ? 1 : 0;
                    lastLoud = i;
                }
            }
        }
        const double perMinute = crashes / gapSeconds * 60;
        QVERIFY2(perMinute > 20 * 0.7 && perMinute < 20 * 1.3, qPrintable(QString::number(perMinute)));
    }

    void qrm_peaksAtItsOffsetAndLevel_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("level");
        QTest::addRow("150 Hz above, 6 dB down") << 150 << -6;
        QTest::addRow("200 Hz below, 10 dB down") << -200 << -10;
        QTest::addRow("100 Hz above, as strong") << 100 << 0;
    }
    void qrm_peaksAtItsOffsetAndLevel() {
        QFETCH(int, offset);
        QFETCH(int, level);
        BandConditions conditions;
        conditions.Qrm = true;
        conditions.QrmOffset = offset;
        conditions.QrmLevel = level;
        conditions.Seed = 3;
        const int rate = 8000;
        const Rendered r =
            render("@15,15\r\nCQ CQ DE OH4LZ OH4LZ K = TEST TEST 5NN 599 TU", {600, 5, rate, 80}, conditions);
        // Windows of 20 ms hear a tone and none 50 Hz or a multiple of it away.
        const std::int64_t window = rate / 50;
        const auto strongest = [&](double frequency) {
            double best = 0;
            for (std::int64_t at = 0; at + window <= std::int64_t(r.samples.size()); at += window / 2) {
                best = std::max(best, amplitudeAt(r.samples, at, window, frequency, rate));
            }
            return best;
        };
        const double wanted = strongest(600);
        const double qrm = strongest(600 + offset);
        QVERIFY2(std::abs(20 * std::log10(qrm / wanted) - level) <= 1.0,
                 qPrintable(QString::number(20 * std::log10(qrm / wanted))));
        QVERIFY(strongest(600 + offset - 25) < qrm && strongest(600 + offset + 25) < qrm);
    }

    // The second station calls CQ under a call sign of its own, over and over, whatever the
    // text being heard: read back from its own tone's key-down and key-up.
    void qrm_callsCqUnderACallOfItsOwn_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addRow("seed 11") << quint64(11);
        QTest::addRow("seed 12") << quint64(12);
    }
    void qrm_callsCqUnderACallOfItsOwn() {
        QFETCH(quint64, seed);
        BandConditions conditions;
        conditions.Qrm = true;
        conditions.QrmOffset = 500;
        conditions.QrmLevel = 0;
        conditions.Seed = seed;
        const int rate = 8000;
        std::string text = "@20,20\r\n";
        for (int i = 0; i < 20; ++i) {
            text += "PARIS ";
        }
        const Rendered r = render(text, {500, 5, rate, 80}, conditions);
        // The second station at 1000 Hz: the text's 500 Hz is not heard there.
        const std::vector<std::pair<int, int>> runs = keyDownsAt(r.samples, rate, 1000);
        QVERIFY(runs.size() > 40);
        int dot = runs.front().second - runs.front().first;
        for (const auto& [start, end] : runs) {
            dot = std::min(dot, end - start);
        }
        std::map<std::string, char> letters;
        for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
            letters[std::string(MorseCode(static_cast<unsigned char>(c)))] = c;
        }
        std::string heard, code;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            code += runs[i].second - runs[i].first > 2 * dot ? '-' : '.';
            const int gap = i + 1 < runs.size() ? runs[i + 1].first - runs[i].second : 100 * dot;
            if (gap > 2 * dot) {
                heard += letters.count(code) ? letters[code] : '?';
                code.clear();
                if (gap > 5 * dot) {
                    heard += ' ';
                }
            }
        }
        const std::string call = DrawQrmCall(seed);
        QVERIFY2(QRegularExpression("^[A-Z]{1,2}[0-9][A-Z]{1,3}$").match(QString::fromStdString(call)).hasMatch(),
                 call.c_str());
        const std::string calling = "CQ CQ CQ DE " + call + " " + call + " K ";
        QVERIFY2(heard.starts_with(calling + calling), heard.c_str());
    }

    // A change while playing is heard from the next element: the second station goes on
    // with its call where it was, rather than calling from its start again.
    void aChange_letsTheSecondStationGoOnCalling() {
        BandConditions conditions;
        conditions.Qrm = true;
        conditions.QrmOffset = 500;
        conditions.QrmLevel = 0;
        conditions.Seed = 5;
        const int rate = 8000;
        const ToneShape shape{500, 5, rate, 80};
        std::string bytes = "@20,20\r\n";
        for (int i = 0; i < 12; ++i) {
            bytes += "PARIS ";
        }
        const Rendered straight = render(bytes, shape, conditions);
        const SendText text = ParseSendText(bytes, {20, 20});
        const std::vector<Over> overs = FindOvers(bytes);
        BandRenderer changed(text, overs, shape, conditions);
        std::vector<std::int16_t> samples(std::size_t(changed.totalSamples()));
        const std::size_t half = changed.render(samples.data(), samples.size() / 2);
        ToneShape louder = shape;
        louder.Volume = 81;
        changed.setConditions(louder, conditions);
        samples.resize(half + changed.render(samples.data() + half, samples.size() - half));
        QCOMPARE(samples.size(), straight.samples.size());
        const std::vector<std::pair<int, int>> before = keyDownsAt(straight.samples, rate, 1000);
        const std::vector<std::pair<int, int>> after = keyDownsAt(samples, rate, 1000);
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            QVERIFY2(std::abs(after[i].first - before[i].first) <= 2 &&
                         std::abs(after[i].second - before[i].second) <= 2,
                     qPrintable(QStringLiteral("run %1: %2-%3 ms, straight %4-%5 ms")
                                    .arg(i)
                                    .arg(after[i].first)
                                    .arg(after[i].second)
                                    .arg(before[i].first)
                                    .arg(before[i].second)));
        }
    }

    // Weight and spread from the lengths of the elements and spaces heard, each space never
    // mistaken for another kind: every class keeps its count.
    void fist_keysItsWeightAndSpread_data() {
        QTest::addColumn<int>("fist");
        QTest::addRow("a machine") << 0;
        QTest::addRow("a fair fist") << 30;
        QTest::addRow("the poorest fist") << 100;
    }
    void fist_keysItsWeightAndSpread() {
        QFETCH(int, fist);
        BandConditions conditions;
        conditions.FistLow = conditions.FistHigh = fist;
        conditions.Seed = 11;
        conditions.FadingDepth = fist == 0 ? 1 : 0; // keeps the band renderer at fist 0
        conditions.FadingPeriod = 1000;
        const int rate = 48000;
        std::string text = "@10,10\r\n";
        constexpr int kWords = 24;
        for (int i = 0; i < kWords; ++i) {
            text += "PARIS ";
        }
        const Rendered r = render(text, {1000, 1, rate, 80}, conditions);
        const auto runs = keyDowns(r.samples, rate / 4000, 0.5 * r.renderer->signalAmplitude());
        const double dot = 1.2 / 10 * rate;
        std::vector<double> dots, dashes, elementGaps, characterGaps, wordGaps;
        // A raised-cosine edge of one millisecond reaches 0.6 after 0.564 of it.
        const double rise = 2 * 0.564 * rate / 1000.0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double length = double(runs[i].second - runs[i].first) + rise;
            // Between the longest dot (1.25) and the shortest dash (2.6 less 25 %).
            (length < 1.6 * dot ? dots : dashes).push_back(length / dot);
            if (i > 0) {
                const double gap = double(runs[i].first - runs[i - 1].second) - rise;
                (gap < 1.75 * dot ? elementGaps : gap < 4.5 * dot ? characterGaps : wordGaps).push_back(gap / dot);
            }
        }
        // PARIS: 10 dots, 4 dashes, 9 gaps inside characters, 4 between them.
        QCOMPARE(dots.size(), std::size_t(kWords * 10));
        QCOMPARE(dashes.size(), std::size_t(kWords * 4));
        QCOMPARE(elementGaps.size(), std::size_t(kWords * 9));
        QCOMPARE(characterGaps.size(), std::size_t(kWords * 4));
        QCOMPARE(wordGaps.size(), std::size_t(kWords - 1));
        const auto mean = [](const std::vector<double>& v) {
            double sum = 0;
            for (double x : v) {
                sum += x;
            }
            return sum / double(v.size());
        };
        const double weight = mean(dashes) / mean(dots);
        const double share = fist / 100.0;
        // The mean of 96 dashes over 240 dots, each up to the spread off.
        const double within = 0.03 + 0.05 * share;
        QVERIFY2(std::abs(weight - (3 + 0.6 * share)) < within || std::abs(weight - (3 - 0.4 * share)) < within,
                 qPrintable(QString::number(weight)));
        const double spread = 0.25 * share;
        double widest = 0;
        for (const auto& [lengths, ideal] :
             {std::pair{&dots, 1.0}, std::pair{&elementGaps, 1.0}, std::pair{&characterGaps, 3.0}}) {
            for (double length : *lengths) {
                widest = std::max(widest, std::abs(length / ideal - 1));
            }
        }
        QVERIFY2(widest <= spread + 0.01 && widest >= 0.7 * spread, qPrintable(QString::number(widest)));
    }

    // The loudest settings stay below full scale, with the peaks rounded off.
    void everythingAtItsStrongest_staysBelowFullScale() {
        BandConditions conditions;
        conditions.Operators = 2;
        conditions.FistHigh = 100;
        conditions.Noise = true;
        conditions.SignalToNoise = kLowestSignalToNoise;
        conditions.Crashes = kMostCrashes;
        conditions.FadingDepth = kDeepestFading;
        conditions.FadingPeriod = 1;
        conditions.Qrm = true;
        conditions.QrmLevel = kHighestQrmLevel;
        conditions.QrmOffset = 50;
        conditions.Filter = kWidestFilter;
        const Rendered r = render("CQ CQ DE OH4LZ K OH4LZ DE VE1CS K", {600, 5, 8000, 100}, conditions);
        const auto [low, high] = std::minmax_element(r.samples.begin(), r.samples.end());
        QVERIFY2(*low > -32767 && *high < 32767, qPrintable(QString("%1 %2").arg(*low).arg(*high)));
        QVERIFY(*high > 16000); // loud, not scaled to a whisper
    }

    void theSameSeed_givesTheSameSamples() {
        BandConditions conditions = PresetConditions(BandPreset::Crowded, 77);
        const std::string text = "CQ DE OH4LZ K OH4LZ DE VE1CS K";
        const Rendered a = render(text, {}, conditions);
        const Rendered b = render(text, {}, conditions);
        QVERIFY(a.samples == b.samples);
        conditions.Seed = 78;
        QVERIFY(render(text, {}, conditions).samples != a.samples);
    }

    // A seek hears what playing from the start hears there, but for the filter settling.
    void aSeek_rendersTheSameSound() {
        const BandConditions conditions = PresetConditions(BandPreset::Noisy, 5);
        const Rendered whole = render("CQ CQ DE OH4LZ K OH4LZ DE VE1CS K", {600, 5, 8000, 80}, conditions);
        const std::int64_t at = std::int64_t(whole.samples.size()) / 2;
        whole.renderer->seek(at);
        std::vector<std::int16_t> rest(whole.samples.size() - std::size_t(at));
        QCOMPARE(whole.renderer->render(rest.data(), rest.size()), rest.size());
        const std::size_t settled = 800; // a tenth of a second
        QVERIFY(std::equal(rest.begin() + settled, rest.end(), whole.samples.begin() + at + std::int64_t(settled),
                           [](std::int16_t a, std::int16_t b) { return std::abs(a - b) <= 1; }));
    }

    // A change while playing is heard from the next element: the one sounding keeps its tone.
    void aChange_isHeardFromTheNextElement() {
        BandConditions conditions;
        conditions.FadingDepth = 1;
        conditions.FadingPeriod = 1000;
        const int rate = 8000;
        const SendText text = ParseSendText("@10,10\r\nT T", {});
        const std::vector<Over> overs = FindOvers("T T");
        BandRenderer renderer(text, overs, {600, 5, rate, 80}, conditions);
        const std::int64_t firstStart = renderer.characterStart(0);
        std::vector<std::int16_t> samples(std::size_t(renderer.totalSamples()));
        const std::size_t half = std::size_t(firstStart + std::llround(0.18 * rate));
        renderer.render(samples.data(), half);
        renderer.setConditions({900, 5, rate, 80}, conditions);
        renderer.render(samples.data() + half, samples.size() - half);
        const std::int64_t dash = std::llround(0.36 * rate);
        QCOMPARE(peakFrequency(samples, firstStart, dash, rate, 500, 1000, 10), 600.0);
        const std::int64_t secondStart = renderer.characterStart(1);
        QCOMPARE(peakFrequency(samples, secondStart, dash, rate, 500, 1000, 10), 900.0);
    }
};

QTEST_GUILESS_MAIN(TestBandRenderer)
#include "test_band_renderer.moc"
