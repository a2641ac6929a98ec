// SPDX-License-Identifier: GPL-3.0-or-later
// What a student hears from the Listen window, read sample by sample where the window hands
// its sound to the output: no stale sound after a restart or a seek, no cut tone, and
// changes that neither repeat nor drop anything.
#include "fake_audio_output.h"
#include "listen/listen_window.h"
#include "rendered_text.h"
#include "support/temp_folder.h"

#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <algorithm>

using namespace taviq;
using listen::ListenWindow;
using test::Rendered;

namespace {

// 20 wpm throughout: a dot is 2,646 samples, a dash 7,938, a rise (5 ms, rounded) 221.
const QByteArray kText = "@20,20\r\nCQ CQ DE G4ABC\r\nTEST TEST\r\n";
constexpr sender::Speeds kSpeeds{20, 20};
constexpr std::size_t kRise = 221;

std::vector<std::int16_t> slice(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    from = std::min(from, samples.size());
    return {samples.begin() + std::ptrdiff_t(from),
            samples.begin() + std::ptrdiff_t(std::min(samples.size(), from + count))};
}

int peak(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (std::int16_t s : samples) {
        loudest = std::max(loudest, std::abs(int(s)));
    }
    return loudest;
}

// The first element of the text that sounds at or after the sample.
const sender::ToneElement& elementFrom(const sender::MorseTimeline& timeline, std::int64_t sample) {
    return timeline.elements().at(timeline.elementAt(sample));
}

} // namespace

class TestListenPlayback : public QObject {
    Q_OBJECT

private:
    test::TempFolder m_folder;
    test::FakeAudioOutput::Log m_log;
    std::unique_ptr<settings::SettingsStore> m_store;
    std::unique_ptr<ListenWindow> m_window;
    const sender::MorseTimeline m_timeline{sender::ParseSendText(kText.toStdString(), kSpeeds), 44100};

    // Plays up to the sample, then lets the output pull on freely.
    void playTo(std::int64_t sample) {
        m_log.limit = std::size_t(sample);
        m_window->play();
        QTRY_COMPARE(m_log.played.size(), std::size_t(sample));
        m_log.limit = std::numeric_limits<std::size_t>::max();
    }
    // Plays into the middle of the first dash and returns where it is.
    std::int64_t playIntoADash() {
        const std::int64_t inside = m_timeline.elements().at(0).Start + 3000; // the dash of C
        playTo(inside);
        return inside;
    }

private slots:
    void init() {
        m_log = {};
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        std::filesystem::remove(m_folder.path / "TAVIQ.INI");
        m_store = std::make_unique<settings::SettingsStore>(m_folder.path / "TAVIQ.INI");
        m_window = std::make_unique<ListenWindow>(nullptr, *m_store, "x", "x", kText);
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void stopThenPlay_firstSoundIsTheTextFromItsStart() {
        m_window->play();
        QTRY_VERIFY(m_log.played.size() > 30000);
        m_window->stop();
        QTRY_VERIFY(!m_log.running);
        m_window->play();
        QCOMPARE(m_log.starts, 2);
        QTRY_VERIFY(m_log.played.size() > 40000);
        QVERIFY(slice(m_log.played, 0, 40000) == Rendered(kText, kSpeeds, 0, 40000));
    }

    void seekWhilePlaying_fallsAway_thenPlaysTheNewPlaceOnly() {
        const std::int64_t stopped = playIntoADash();
        // The start of the fifth character, D: nothing of the old place after the fall.
        const std::int64_t target = m_timeline.characterStart(4);
        m_window->seek(target);
        QCOMPARE(m_window->position(), target);
        QTRY_VERIFY(m_log.played.size() > std::size_t(stopped) + kRise + 20000);
        const std::vector<std::int16_t> fall = slice(m_log.played, std::size_t(stopped), kRise);
        QVERIFY(peak(slice(fall, 0, 40)) > 20000);        // the dash goes on where it was
        QVERIFY(peak(slice(fall, kRise - 20, 20)) < 600); // and has fallen away
        QVERIFY(slice(m_log.played, std::size_t(stopped) + kRise, 20000) == Rendered(kText, kSpeeds, target, 20000));
        QCOMPARE(m_log.starts, 1);
    }

    void seekIntoADash_risesIn() {
        m_window->play();
        const sender::ToneElement& dash = m_timeline.elements().at(2); // the second dash of C
        m_window->seek(dash.Start + 3000);
        QTRY_VERIFY(m_log.played.size() > 2000);
        QVERIFY(peak(slice(m_log.played, 0, 20)) < 600);
        QVERIFY(peak(slice(m_log.played, kRise, 100)) > 20000);
    }

    // A click on the slider's groove that lasts no time (a press and its release at once, as
    // a tool sends them): one page on, played from there, and no page step repeated after.
    void zeroLengthClickOnTheGroove_movesOnePage_andPlaysOnFromThere() {
        const QByteArray text = "@20,20\r\n" + QByteArray("PARIS ").repeated(20);
        ListenWindow window(nullptr, *m_store, "x", "y", text);
        window.show();
        const sender::MorseTimeline timeline(sender::ParseSendText(text.toStdString(), kSpeeds), 44100);
        const std::int64_t inside = timeline.elements().at(1).Start + 3000; // the dash of A
        m_log.limit = std::size_t(inside);
        window.play();
        QTRY_COMPARE(m_log.played.size(), std::size_t(inside));
        auto* slider = window.findChild<QSlider*>("position");
        QSignalSpy actions(slider, &QAbstractSlider::actionTriggered);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
        QCOMPARE(actions.size(), 1);
        QVERIFY(!slider->isSliderDown());
        const std::int64_t target = 10 * 44100;
        QCOMPARE(window.position(), target);
        QVERIFY(!actions.wait(800)); // a held page step repeats from 500 ms on
        m_log.limit = std::numeric_limits<std::size_t>::max();
        QTRY_VERIFY(m_log.played.size() > std::size_t(inside) + 2 * kRise + 40000);
        QVERIFY(peak(slice(m_log.played, std::size_t(inside) + kRise - 20, 20)) < 600); // the dash fell away
        QVERIFY(slice(m_log.played, std::size_t(inside) + 2 * kRise, 40000) ==
                Rendered(text, kSpeeds, target + std::int64_t(kRise), 40000));
        QTRY_VERIFY(slider->value() > 10); // the slider follows what plays
        QCOMPARE(window.state(), ListenWindow::State::Playing);
    }

    void stopAndPause_endTheToneWithAFall_data() {
        QTest::addColumn<bool>("pause");
        QTest::addRow("stop") << false;
        QTest::addRow("pause") << true;
    }
    void stopAndPause_endTheToneWithAFall() {
        QFETCH(bool, pause);
        const std::int64_t stopped = playIntoADash();
        pause ? m_window->pause() : m_window->stop();
        QTRY_VERIFY(!m_log.running);
        QVERIFY(slice(m_log.played, 0, std::size_t(stopped)) == Rendered(kText, kSpeeds, 0, std::size_t(stopped)));
        const std::vector<std::int16_t> fall = slice(m_log.played, std::size_t(stopped), kRise);
        const std::vector<std::int16_t> unshaped = Rendered(kText, kSpeeds, stopped, kRise);
        QVERIFY(peak(slice(fall, 0, 40)) > 20000);
        for (std::size_t i = 0; i < kRise; ++i) { // never louder than the tone itself
            QVERIFY(std::abs(fall[i]) <= std::abs(unshaped[i]) + 1);
        }
        QVERIFY(peak(slice(fall, kRise - 20, 20)) < 600);
        QCOMPARE(peak(slice(m_log.played, std::size_t(stopped) + kRise, m_log.played.size())), 0);
        QCOMPARE(m_window->position(), pause ? stopped : 0);
    }

    void pauseThenPlay_goesOnWhereTheFallBegan() {
        const std::int64_t stopped = playIntoADash();
        m_window->pause();
        QTRY_VERIFY(!m_log.running);
        m_window->play();
        QTRY_VERIFY(m_log.played.size() > 20000);
        // Inside the dash the sound rises in again, then is the text from there on.
        QVERIFY(peak(slice(m_log.played, 0, 20)) < 600);
        QVERIFY(slice(m_log.played, kRise, 20000) == Rendered(kText, kSpeeds, stopped + kRise, 20000));
    }

    void volumeChange_appliesAtOnce_withoutARestart() {
        const std::int64_t changed = playIntoADash();
        m_window->findChild<QSlider*>("volume")->setValue(40);
        QCOMPARE(m_window->position(), changed);
        QTRY_VERIFY(m_log.played.size() > std::size_t(changed) + 40000);
        QCOMPARE(m_log.starts, 1);
        // Before the change, the text as it was; within a rise, half as loud, and no sample lost.
        QVERIFY(slice(m_log.played, 0, std::size_t(changed)) == Rendered(kText, kSpeeds, 0, std::size_t(changed)));
        const sender::ToneElement& dash = elementFrom(m_timeline, changed);
        const int before = peak(slice(m_log.played, std::size_t(changed) - 300, 300));
        const int after =
            peak(slice(m_log.played, std::size_t(changed) + kRise, std::size_t(dash.End - changed) - 2 * kRise));
        QVERIFY2(std::abs(after * 2 - before) < 300, qPrintable(QString("%1 then %2").arg(before).arg(after)));
        const sender::ToneElement& next = m_timeline.elements().at(m_timeline.elementAt(dash.End));
        QVERIFY(slice(m_log.played, std::size_t(next.Start), 2000) ==
                Rendered(kText, kSpeeds, next.Start, 2000, {600, 5, 44100, 40}));
    }

    void toneChange_appliesFromTheNextElement() {
        const std::int64_t changed = playIntoADash();
        m_window->findChild<QSpinBox*>("tone")->setValue(800);
        QTRY_VERIFY(m_log.played.size() > std::size_t(changed) + 40000);
        QCOMPARE(m_log.starts, 1);
        const sender::ToneElement& dash = elementFrom(m_timeline, changed);
        const sender::ToneElement& next = m_timeline.elements().at(m_timeline.elementAt(dash.End));
        QVERIFY(slice(m_log.played, 0, std::size_t(dash.End)) == Rendered(kText, kSpeeds, 0, std::size_t(dash.End)));
        QVERIFY(slice(m_log.played, std::size_t(next.Start), std::size_t(next.End - next.Start)) ==
                Rendered(kText, kSpeeds, next.Start, std::size_t(next.End - next.Start), {800, 5, 44100, 80}));
    }

    void speedChange_keepsTheCharacterBeingSent() {
        playTo(m_timeline.characterStart(3) + 100); // into the second Q
        m_window->findChild<QSpinBox*>("characterSpeed")->setValue(25);
        const sender::MorseTimeline faster(sender::ParseSendText(kText.toStdString(), {25, 20}, sender::Speeds{25, 20}),
                                           44100);
        QCOMPARE(m_window->position(), faster.characterStart(3));
        QCOMPARE(m_window->totalSamples(), faster.totalSamples());
        QCOMPARE(m_log.starts, 1);
    }

    void hidingTheWindow_stopsThePlaying() {
        playIntoADash();
        m_window->hide();
        QCOMPARE(m_window->state(), ListenWindow::State::Stopped);
        QTRY_VERIFY(!m_log.running);
    }
};

QTEST_MAIN(TestListenPlayback)
#include "test_listen_playback.moc"
