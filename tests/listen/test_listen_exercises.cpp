// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_audio_output.h"
#include "listen/listen_window.h"
#include "sender/exercise_marks.h"
#include "sender/morse_timeline.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTest>

using namespace taviq;
using listen::ListenWindow;

namespace {

// Two exercises; the second begins at byte 17.
const QByteArray kTwoQsos = "@40,40\r\nPARIS\r\n\r\nPARIS PARIS PARIS\r\n\r\n";
// The first exercise takes 8 bytes for "@40,40" with its line end, 7 for "PARIS" with its own and
// 2 for the empty line, so the second starts at 8 + 7 + 2 = 17. Any change to the text above moves
// this number.
constexpr qsizetype kSecondQso = 17;
// A low rate, so that the test's output plays the text in a moment.
constexpr int kRate = 8000;

// Works out the expected length without the window: parse, add the marks, then time the result at
// the rate the settings are given in init(). It compares lengths only, so it does not show where
// the marks fall.
std::int64_t samplesWith(const sender::ExerciseMarks& marks) {
    sender::SendText text = sender::ParseSendText(kTwoQsos.toStdString(), {40, 40});
    text.Characters = sender::MarkExercises(text.Characters, marks);
    return sender::MorseTimeline(text, kRate).totalSamples();
}

} // namespace

class TestListenExercises : public QObject {
    Q_OBJECT

private:
    test::TempFolder m_folder;
    test::FakeAudioOutput::Log m_log;
    std::unique_ptr<settings::SettingsStore> m_store;

private slots:
    // Qt Test runs this before each test. The old settings file has to go, or marks kept by one
    // test could be on at the start of the next. The log is reset in place because the outputs
    // hold a reference to it.
    void init() {
        m_log = {};
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        std::filesystem::remove(m_folder.path / "TAVIQ.INI");
        m_store = std::make_unique<settings::SettingsStore>(m_folder.path / "TAVIQ.INI");
        m_store->settings().SampleRate = kRate;
    }

    void marks_areOffByDefault_heardWhenSet_andKeptInTheSettings() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", kTwoQsos);
        window.show();
        auto* numbered = window.findChild<QCheckBox*>("numberExercises");
        auto* sign = window.findChild<QCheckBox*>("exerciseSign");
        auto* pause = window.findChild<QSpinBox*>("exercisePause");
        QVERIFY(numbered && sign && pause);
        QVERIFY(!numbered->isChecked() && !sign->isChecked() && pause->value() == 0);
        QCOMPARE(window.totalSamples(), samplesWith({}));

        numbered->click();
        sign->click();
        pause->setValue(4);
        QCOMPARE(window.totalSamples(), samplesWith({true, true, 4}));
        // The pause alone must add 4 x 8,000 = 32,000 samples. Without this check the test would
        // also pass if the window and samplesWith() both ignored the marks.
        QVERIFY(window.totalSamples() > samplesWith({}) + 4 * kRate);
        QVERIFY(m_store->isChanged());
        QCOMPARE(m_store->settings().NumberExercises, 1);
        QCOMPARE(m_store->settings().ExerciseSign, 1);
        QCOMPARE(m_store->settings().ExercisePause, 4);

        // A window opened later starts with them.
        ListenWindow again(nullptr, *m_store, "TAVIQ.QSO", "b", kTwoQsos);
        QCOMPARE(again.totalSamples(), samplesWith({true, true, 4}));
    }

    void playedEnd_followsWhatWasHeard() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", kTwoQsos);
        window.show();
        QCOMPARE(window.playedEnd(), qsizetype(0));
        window.seek(window.totalSamples() / 2); // a seek alone plays nothing
        QCOMPARE(window.playedEnd(), qsizetype(0));
        window.seek(0);

        // Heard up to the third letter of the second QSO.
        const sender::MorseTimeline timeline(sender::ParseSendText(kTwoQsos.toStdString(), {40, 40}), kRate);
        // Spaces do not count as characters: 0 to 4 are the first PARIS, 5 and 6 are P and A, and
        // 7 is R. The output stops pulling there, so the text cannot run to its end before the
        // pause.
        m_log.limit = std::size_t(timeline.characterStart(7) + 100);
        window.play();
        QTRY_VERIFY(window.playedEnd() > kSecondQso);
        window.pause();
        QVERIFY(window.playedEnd() < kTwoQsos.size());

        // The limit counts samples since the last start and would hold the sound back again, so it
        // is lifted before playing on, or Stopped would not be reached.
        m_log.limit = std::numeric_limits<std::size_t>::max();
        window.play();
        QTRY_COMPARE(window.state(), ListenWindow::State::Stopped);
        // The end is that of the whole text, 38 bytes, with the line ends after the last letter at
        // byte 34 counted in.
        QCOMPARE(window.playedEnd(), kTwoQsos.size());
    }
};

QTEST_MAIN(TestListenExercises)
#include "test_listen_exercises.moc"
