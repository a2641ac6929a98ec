// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen window through the real sound output: a PulseAudio server with a null sink,
// started by the test's fixture, and its monitor recorded with parec while the window plays:
// the clean sender's marks and spaces, and two operators on the air.
#include "listen/listen_window.h"
#include "support/temp_folder.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sndfile.h>

using namespace taviq;
using listen::ListenWindow;

namespace {

std::vector<std::int16_t> readSamples(const QString& path, int& rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    std::vector<std::int16_t> samples;
    if (!file) {
        return samples;
    }
    rate = info.samplerate;
    std::int16_t piece[4096];
    while (sf_count_t n = sf_read_short(file, piece, 4096)) {
        samples.insert(samples.end(), piece, piece + n);
    }
    sf_close(file);
    return samples;
}

struct Span {
    double start; // seconds
    double end;
};

// The stretches of tone: where the level over 2 ms stays above a quarter of the loudest.
QList<Span> marks(const std::vector<std::int16_t>& samples, int rate) {
    const int window = rate / 500;
    std::vector<double> level;
    for (std::size_t i = 0; i + window <= samples.size(); i += window) {
        double peak = 0;
        for (int j = 0; j < window; ++j) {
            peak = std::max(peak, std::abs(double(samples[i + j])));
        }
        level.push_back(peak);
    }
    const double loudest = level.empty() ? 0 : *std::max_element(level.begin(), level.end());
    QList<Span> spans;
    bool on = false;
    for (std::size_t i = 0; i < level.size(); ++i) {
        const bool now = loudest > 1000 && level[i] > loudest / 4;
        const double time = double(i * window) / rate;
        if (now && !on) {
            spans.append({time, time});
        }
        if (now) {
            spans.last().end = time + double(window) / rate;
        }
        on = now;
    }
    return spans;
}

// The strongest frequency from low to high Hz across samples [from, from + count), to 1 Hz.
double peakFrequency(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count, int rate,
                     double low, double high, double& amplitude) {
    const auto at = [&](double frequency) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi * frequency / rate);
        std::complex<double> phase = 1, sum = 0;
        for (std::size_t i = 0; i < count; ++i, phase *= turn) {
            sum += double(samples[from + i]) * phase;
        }
        return 2.0 * std::abs(sum) / double(count);
    };
    double best = low;
    amplitude = -1;
    for (double step : {10.0, 1.0}) {
        const double from = step == 1.0 ? best - 10 : low, to = step == 1.0 ? best + 10 : high;
        for (double f = from; f <= to; f += step) {
            if (const double a = at(f); a > amplitude) {
                amplitude = a;
                best = f;
            }
        }
    }
    return best;
}

// Records the default sink's monitor while the window plays its text to the end.
void recordPlaying(ListenWindow& window, const QString& recording, std::vector<std::int16_t>& samples, int& rate) {
    QProcess recorder;
    recorder.start("parec", {"-d", "out.monitor", "--file-format=wav", "--channels=1", "--rate=44100", recording});
    QVERIFY(recorder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 44 * 100, 5000); // recording has begun
    window.show();
    window.play();
    QTRY_COMPARE_WITH_TIMEOUT(window.state(), ListenWindow::State::Stopped, 20000);
    const qint64 size = QFileInfo(recording).size();
    QTRY_VERIFY(QFileInfo(recording).size() > size + 44100 / 2); // a quarter of a second more
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));
    samples = readSamples(recording, rate);
}

} // namespace

class TestListenSound : public QObject {
    Q_OBJECT

private slots:
    void playedText_isHeardWithItsMarksAndSpaces() {
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(), "the test's sound server is not running");
        test::TempFolder folder;
        settings::SettingsStore store(folder.path / "TAVIQ.INI");
        const QString recording = QString::fromStdString((folder.path / "heard.wav").string());

        QProcess recorder;
        recorder.start("parec", {"-d", "out.monitor", "--file-format=wav", "--channels=1", "--rate=44100", recording});
        QVERIFY(recorder.waitForStarted());
        QTRY_VERIFY(QFileInfo(recording).size() > 44 * 100); // recording has begun

        // T, a word space, E at 20 wpm: a 180 ms dash, 420 ms of space, a 60 ms dot.
        ListenWindow window(nullptr, store, "x", "x", "T E");
        window.show();
        QVERIFY(window.findChild<QPushButton*>("play")->isEnabled());
        window.play();
        QCOMPARE(window.state(), ListenWindow::State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(window.state(), ListenWindow::State::Stopped, 10000);
        const qint64 size = QFileInfo(recording).size();
        QTRY_VERIFY(QFileInfo(recording).size() > size + 44100 / 2); // a quarter of a second more
        recorder.terminate();
        QVERIFY(recorder.waitForFinished(5000));

        int rate = 0;
        const std::vector<std::int16_t> samples = readSamples(recording, rate);
        QCOMPARE(rate, 44100);
        const QList<Span> heard = marks(samples, rate);
        QString spans;
        for (const Span& span : heard) {
            spans += QStringLiteral(" %1-%2").arg(span.start, 0, 'f', 3).arg(span.end, 0, 'f', 3);
        }
        QVERIFY2(heard.size() == 2, qPrintable(QStringLiteral("marks at") + spans));
        // The proportions of what was heard: the dash three dots, the word space seven. They
        // are measured on the recording's own clock, which a loaded machine can stretch.
        const double dash = heard[0].end - heard[0].start;
        const double space = heard[1].start - heard[0].end;
        const double dot = heard[1].end - heard[1].start;
        const QString figures = QStringLiteral("dash %1 s, space %2 s, dot %3 s").arg(dash).arg(space).arg(dot);
        QVERIFY2(dash >= 0.170 && dot >= 0.050, qPrintable(figures));
        QVERIFY2(std::abs(dash / dot - 3) < 0.6, qPrintable(figures));
        QVERIFY2(std::abs(space / dot - 7) < 1.5, qPrintable(figures));

        // The tone is the one asked for: 600 Hz, two zero crossings a cycle.
        const auto from = std::size_t((heard[0].start + 0.02) * rate);
        const auto to = std::size_t((heard[0].end - 0.02) * rate);
        int crossings = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        }
        const double frequency = crossings / 2.0 / (double(to - from) / rate);
        QVERIFY2(std::abs(frequency - 600) < 15, qPrintable(QString::number(frequency)));
    }

    // On the air, two operators: the first over is heard at one station's tone, the answer
    // at the other's, at least 60 Hz apart, over the noise of the band.
    void twoOperators_areHeardEachAtItsOwnTone() {
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(), "the test's sound server is not running");
        test::TempFolder folder;
        settings::SettingsStore store(folder.path / "TAVIQ.INI");
        settings::ProgramSettings& values = store.settings();
        values.Operators = 2;
        values.ToneLow = 400;
        values.ToneHigh = 900;
        values.SpeedSpread = 0;
        values.Noise = 1;
        values.SignalToNoise = 30;
        ListenWindow window(nullptr, store, "x", "x", "@25,25\r\nTEST K\r\nR R K\r\n");
        int rate = 0;
        std::vector<std::int16_t> samples;
        recordPlaying(window, QString::fromStdString((folder.path / "heard.wav").string()), samples, rate);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(rate, 44100);

        // The tone of each 40 ms of the recording that lies within a mark, in order; the
        // quiet ones, the noise's, are passed over.
        const std::size_t window40 = std::size_t(rate) / 25;
        std::vector<std::pair<std::size_t, double>> power; // start, mean square
        double strongest = 0;
        for (std::size_t at = 0; at + window40 <= samples.size(); at += window40 / 2) {
            double sum = 0;
            for (std::size_t i = at; i < at + window40; ++i) {
                sum += double(samples[i]) * double(samples[i]);
            }
            power.push_back({at, sum / double(window40)});
            strongest = std::max(strongest, sum / double(window40));
        }
        std::vector<std::pair<double, double>> heard; // frequency, amplitude
        double loudest = 0;
        for (const auto& [at, meanSquare] : power) {
            if (meanSquare > 0.25 * strongest) {
                double amplitude = 0;
                const double frequency = peakFrequency(samples, at, window40, rate, 380, 920, amplitude);
                heard.push_back({frequency, amplitude});
                loudest = std::max(loudest, amplitude);
            }
        }
        QVERIFY2(loudest > 3000, qPrintable(QString::number(loudest)));
        std::vector<double> tones;
        for (const auto& [frequency, amplitude] : heard) {
            if (amplitude > 0.7 * loudest) {
                tones.push_back(frequency);
            }
        }
        QVERIFY(tones.size() >= 6);
        // Two tones, the first over's all before the answer's.
        const double first = tones.front(), last = tones.back();
        QString figures = QStringLiteral("%1 then %2 Hz:").arg(first).arg(last);
        for (const double tone : tones) {
            figures += QStringLiteral(" %1").arg(tone);
        }
        QVERIFY2(std::abs(first - last) >= 55, qPrintable(figures));
        const auto answer = std::find_if(tones.begin(), tones.end(), [&](double t) { return std::abs(t - first) > 8; });
        QVERIFY2(std::all_of(answer, tones.end(), [&](double t) { return std::abs(t - last) <= 8; }),
                 qPrintable(figures));
        QVERIFY2(answer != tones.end() && answer - tones.begin() > std::ptrdiff_t(tones.size() / 3),
                 qPrintable(figures));
    }
};

QTEST_MAIN(TestListenSound)
#include "test_listen_sound.moc"
