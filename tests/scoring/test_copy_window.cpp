// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/fake_audio_output.h"
#include "listen/listen_commands.h"
#include "listen/listen_window.h"
#include "scoring/copy_check_commands.h"
#include "scoring/copy_window.h"
#include "scoring/score_window.h"
#include "sender/morse_timeline.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/command_table.h"
#include "support/file_bytes.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq;
using namespace taviq::scoring;

namespace {

// Three QSOs; the second begins at byte 24, the third at 45.
const QByteArray kSource = "@40,40\r\nCQ DE W1AW K\r\n\r\nW1AW DE G4FON K\r\n\r\nG4FON DE W1AW 73 SK\r\n\r\n";

// A low rate, so that the test's output plays the text in a moment.
constexpr int kRate = 8000;

} // namespace

class TestCopyWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::CommandTable> m_window;
    test::FakeAudioOutput::Log m_log;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The Listen window on the source, and the Copy window its Copy button opened.
    std::pair<listen::ListenWindow*, CopyWindow*> listenAndCopy() {
        textfiles::file_dialog_testing::setNextFileName(path("T.QSO"));
        m_window->dispatchCommand(shell::CmListenCode);
        auto* listenWindow = m_window->findChild<listen::ListenWindow*>();
        if (!listenWindow) {
            return {};
        }
        QTest::mouseClick(listenWindow->findChild<QPushButton*>("copy"), Qt::LeftButton);
        return {listenWindow, m_window->findChild<CopyWindow*>()};
    }

    // Plays the source up to the start of its character.
    void playUpTo(listen::ListenWindow& listenWindow, std::size_t character) {
        const sender::MorseTimeline timeline(sender::ParseSendText(kSource.toStdString(), {40, 40}), kRate);
        m_log.limit = std::size_t(timeline.characterStart(character));
        listenWindow.play();
        QTRY_VERIFY(m_log.played.size() >= m_log.limit);
        QTRY_VERIFY(listenWindow.position() >= std::int64_t(m_log.limit) - 200);
        listenWindow.pause();
    }

    // Types the text and scores it; the score window that opens once it is scored.
    ScoreWindow* score(CopyWindow& copy, const QString& text) {
        const qsizetype before = m_window->findChildren<ScoreWindow*>().size();
        QTest::keyClicks(copy.editArea(), text);
        auto* button = copy.findChild<QPushButton*>("score");
        if (!QTest::qWaitFor([button] { return button->isEnabled(); })) {
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return m_window->findChildren<ScoreWindow*>().size() > before; })) {
            return nullptr;
        }
        return m_window->findChildren<ScoreWindow*>().last();
    }

private slots:
    void init() {
        m_log = {};
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<test::CommandTable>(QFile::encodeName(path("TAVIQ.INI")).toStdString());
        m_window->settingsStore().settings().SampleRate = kRate;
        listen::WireListenCommands(*m_window);
        WireCopyCheckCommands(*m_window);
        score_window_testing::setHistoryFile(QFile::encodeName(path("scores.csv")).toStdString());
        shell::message_box_testing::clear();
        textfiles::file_dialog_testing::clear();
        test::writeBytes(path("T.QSO"), kSource);
    }
    void cleanup() {
        m_window.reset();
        m_dir.reset();
    }

    void fromTheListenWindow_scoresWhatItPlayed() {
        const auto [listenWindow, copy] = listenAndCopy();
        QVERIFY(listenWindow && copy);
        auto* playedOnly = copy->findChild<QCheckBox*>("playedOnly");
        QTRY_VERIFY(playedOnly->isVisible());
        QVERIFY(playedOnly->isChecked());
        playUpTo(*listenWindow, 14); // into the second QSO, to the E of its DE
        // A student who copied all that was heard, and wrote its last call too early.
        ScoreWindow* scored = score(*copy, "CQ DE W1AW K W1AW DE G4FON");
        QVERIFY(scored);
        QVERIFY(scored->check().PlayedOnly);
        QCOMPARE(scored->check().ExercisesScored, std::size_t(2));
        QCOMPARE(scored->check().Score.Sent, 15); // to the end of the call the Listen window was sending
        QCOMPARE(scored->check().Score.Missed, 0);
    }

    void unticked_orWithoutItsListenWindow_scoresTheWholeSource() {
        auto [listenWindow, copy] = listenAndCopy();
        QVERIFY(listenWindow && copy);
        playUpTo(*listenWindow, 14);
        copy->findChild<QCheckBox*>("playedOnly")->click();
        ScoreWindow* scored = score(*copy, "CQ DE W1AW K");
        QVERIFY(scored);
        QVERIFY(!scored->check().PlayedOnly);
        QCOMPARE(scored->check().ExercisesScored, std::size_t(1)); // the tried part still

        copy->findChild<QCheckBox*>("playedOnly")->click();
        listenWindow->close();
        QTRY_VERIFY(!m_window->findChild<listen::ListenWindow*>());
        QTRY_VERIFY(!copy->findChild<QCheckBox*>("playedOnly")->isVisible());
        scored = score(*copy, QString());
        QVERIFY(scored);
        QVERIFY(!scored->check().PlayedOnly);
    }
};

QTEST_MAIN(TestCopyWindow)
#include "test_copy_window.moc"
