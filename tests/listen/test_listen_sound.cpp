// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen window through the real sound output: a PulseAudio server with a null sink,
// started by the test's fixture, and its monitor recorded with parec while the window plays.
#include "listen/listen_window.h"
#include "support/temp_folder.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cmath>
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
};

QTEST_MAIN(TestListenSound)
#include "test_listen_sound.moc"
