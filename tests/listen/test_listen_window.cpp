// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_audio_output.h"
#include "listen/listen_commands.h"
#include "listen/listen_window.h"
#include "rendered_text.h"
#include "sender/morse_timeline.h"
#include "sender/tone_renderer.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/temp_folder.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <map>
#include <sndfile.h>

using namespace taviq;
using listen::ListenWindow;

namespace {

// The main window as the Listen commands see it.
class CommandTable final : public shell::CommandWindow {
public:
    // The store is built on the file the test names, so a test can keep its settings in a folder
    // of its own.
    explicit CommandTable(const std::filesystem::path& settingsFile) : m_store(settingsFile) {}
    void setCommandHandler(int id, std::function<void()> handler) override { m_handlers[id] = std::move(handler); }
    settings::SettingsStore& settingsStore() override { return m_store; }
    // Runs the handler registered for the command. at() throws std::out_of_range for an id without
    // a handler, so a command that WireListenCommands left out ends the test instead of passing
    // unnoticed.
    void run(int id) { m_handlers.at(id)(); }

private:
    // As a member of the derived class the store is destroyed before the Qt base class deletes the
    // child windows. That is why the tests delete their Listen windows and editors before the
    // table goes out of scope.
    settings::SettingsStore m_store;
    std::map<int, std::function<void()>> m_handlers;
};

// One text for several cases: the first line sets 25 and 18 wpm, the second @ line is a note that
// is not sent, and the # has no Morse character, so the window reports it as not sent once.
const QByteArray kQso = "@25,18\r\nCQ CQ DE G4ABC K\r\n@Not in this QSO: Q\r\nG4ABC DE W1AW # K\r\n";

} // namespace

// Drives the Listen window through its widgets, found by object name, with a fake audio output in
// place of the sound device. The fake writes its samples and its running state into m_log, and the
// tests compare those samples with test::Rendered or the positions with a MorseTimeline built from
// the same text. File dialogs and message boxes are answered in advance through their testing
// hooks, so an answer has to be queued before the click that asks for it. Playing, exporting and
// deferred deletion need the event loop, hence the QTRY macros.
class TestListenWindow : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files left here are seen by later tests. Tests that
    // check for an empty folder make one of their own.
    test::TempFolder m_folder;
    // The fake outputs hold on to this log, so it must outlive the windows; these are deleted
    // within the test function that made them.
    test::FakeAudioOutput::Log m_log;
    std::unique_ptr<settings::SettingsStore> m_store;

    // Gives null when no child of type T has that object name. The callers use the result
    // unchecked, so the object names set by the window are part of what these tests depend on.
    template <typename T> T* child(ListenWindow* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row. The settings
    // file is removed before the store is made, so a tone or volume saved earlier cannot replace
    // the defaults of 600 Hz and 80 that the tests expect.
    void init() {
        m_log = {};
        // The factory captures this and hands out a new output at each call, but they share the
        // one log, which was emptied just above.
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        std::filesystem::remove(m_folder.path / "TAVIQ.INI");
        m_store = std::make_unique<settings::SettingsStore>(m_folder.path / "TAVIQ.INI");
    }

    void opens_withTheFileSpeedsAndTheSoundSettings_textHidden() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", kQso);
        window.show();
        QCOMPARE(child<QLabel>(&window, "fileName")->text(), QString("TAVIQ.QSO"));
        // Both speeds come from the @25,18 line of the text, while the tone and volume below are
        // the defaults of a store without a file.
        QCOMPARE(child<QSpinBox>(&window, "characterSpeed")->value(), 25);
        QCOMPARE(child<QSpinBox>(&window, "codeSpeed")->value(), 18);
        QCOMPARE(child<QSpinBox>(&window, "tone")->value(), 600);
        QCOMPARE(child<QSlider>(&window, "volume")->value(), 80);
        QVERIFY(!child<QCheckBox>(&window, "showText")->isChecked());
        QVERIFY(!child<QPlainTextEdit>(&window, "text")->isVisible());
        QCOMPARE(child<QLabel>(&window, "time")->text(), QString("0:00 / 0:20"));
        QCOMPARE(child<QLabel>(&window, "message")->text(), QString("Not sent: \"#\" (1 time)"));
        QVERIFY(!window.isModal());
    }

    void play_sendsTheRenderedSamples_pauseAndStopAnswer() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", kQso);
        window.show();
        QTest::mouseClick(child<QPushButton>(&window, "play"), Qt::LeftButton);
        QCOMPARE(window.state(), ListenWindow::State::Playing);
        // 30,000 samples are about 0.7 seconds at 44,100 a second, enough to compare several marks
        // and spaces.
        QTRY_VERIFY(m_log.played.size() > 30000);
        // Read directly before the click, with no event loop in between, because the paused
        // position must equal this count exactly.
        const std::size_t heard = m_log.played.size();
        QTest::mouseClick(child<QPushButton>(&window, "play"), Qt::LeftButton);
        QCOMPARE(window.state(), ListenWindow::State::Paused);
        // The position stays where pause was pressed, although the output still plays a little
        // more while the tone fades. For the same reason the comparison below covers just the
        // first samples up to this count.
        QCOMPARE(window.position(), std::int64_t(heard));
        QTRY_VERIFY(!m_log.running); // once the sound has fallen away
        // The {20, 20} are the speeds for a text that sets none. The text's own @25,18 line takes
        // their place here, so the expected samples are at 25 and 18 wpm.
        QVERIFY(std::vector<std::int16_t>(m_log.played.begin(), m_log.played.begin() + std::ptrdiff_t(heard)) ==
                test::Rendered(kQso, {20, 20}, 0, heard, {600, 5, 44100, 80}));
        // The same button starts, pauses and resumes, depending on the state.
        QTest::mouseClick(child<QPushButton>(&window, "play"), Qt::LeftButton);
        QVERIFY(m_log.running);
        QCOMPARE(window.state(), ListenWindow::State::Playing);
        QTest::mouseClick(child<QPushButton>(&window, "stop"), Qt::LeftButton);
        QCOMPARE(window.state(), ListenWindow::State::Stopped);
        // Stop goes back to the beginning, where pause kept the place.
        QCOMPARE(window.position(), std::int64_t(0));
    }

    void playingToTheEnd_stops() {
        ListenWindow window(nullptr, *m_store, "x", "a", "@20,20\r\nE");
        window.show();
        window.play();
        QTRY_COMPARE(window.state(), ListenWindow::State::Stopped);
        QVERIFY(!m_log.running);
        // The output may have asked for more samples than the text has, so the length is checked
        // as a minimum and just the first totalSamples() are compared.
        QVERIFY(std::int64_t(m_log.played.size()) >= window.totalSamples()); // the text, then silence
        QVERIFY(std::vector<std::int16_t>(m_log.played.begin(), m_log.played.begin() + window.totalSamples()) ==
                test::Rendered("@20,20\r\nE", {20, 20}, 0, std::size_t(window.totalSamples())));
        // After running out, the time stays at the end; it does not go back to 0:00.
        QCOMPARE(child<QLabel>(&window, "time")->text(), QString("0:01 / 0:01"));
    }

    void seekingByKeys_restartsFromThere() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", kQso);
        window.show();
        window.play();
        auto* slider = child<QSlider>(&window, "position");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageUp); // ten seconds on
        // The slider counts whole seconds, so ten of them are 10 * 44100 = 441000 samples. No
        // event loop runs between play() and the key, so playing has not yet moved the slider from
        // 0.
        QCOMPARE(window.position(), std::int64_t(441000));
        QTest::keyClick(slider, Qt::Key_End);
        // A jump to the end while playing leaves nothing to send, and the window stops by itself
        // once the event loop runs.
        QTRY_COMPARE(window.state(), ListenWindow::State::Stopped);
        window.play();
        QTest::keyClick(slider, Qt::Key_Home);
        QTest::keyClick(slider, Qt::Key_Right); // one second
        // Jumping keeps the window playing: Home goes to 0 and Right adds one second, 44100
        // samples.
        QCOMPARE(window.position(), std::int64_t(44100));
        QCOMPARE(window.state(), ListenWindow::State::Playing);
        // The log starts again with the jump: its first sample stands for sample 44100 of the
        // text.
        QTRY_VERIFY(m_log.played.size() > 5000);
        // One second in lies inside a dash: after one rise, the text from there.
        const std::vector<std::int16_t> start(m_log.played.begin() + 221, m_log.played.begin() + 5000);
        // The first 221 samples, 5 ms at 44,100 a second, are left out on both sides, because
        // after a jump the tone rises from silence where the unbroken rendering is already at full
        // level. What remains is 5000 - 221 = 4779 samples from sample 44321 on.
        QVERIFY(start == test::Rendered(kQso, {20, 20}, 44100 + 221, 5000 - 221, {600, 5, 44100, 80}));
    }

    // Past 596 hours a count of milliseconds no longer fits an int: the slider still follows.
    void longSound_theSliderFollowsPast596Hours() {
        // Each T with the long word gaps of 60/5 wpm takes 4.25 s: 510,000 of them, 602 hours.
        const QByteArray line = QByteArray("T ").repeated(39) + "T\r\n";
        // A line holds 39 + 1 = 40 T's, and 12750 lines make the 510,000. An int of milliseconds
        // ends at 2,147,483,647, which is 596.5 hours.
        ListenWindow window(nullptr, *m_store, "x", "a", "@60,5\r\n" + line.repeated(12750));
        const int rate = window.sampleRate();
        QVERIFY(window.totalSamples() / rate > std::int64_t(600) * 3600);
        auto* slider = child<QSlider>(&window, "position");
        // The multiplication is done in 64 bits, since seconds times rate is far beyond an int
        // here. The slider's last second must reach the end of the sound, so a part of a second at
        // the end counts as a whole one.
        QVERIFY(slider->maximum() * std::int64_t(rate) >= window.totalSamples());
        // 597 hours are 2,149,200 seconds, which fits the slider's int; the same time in
        // milliseconds would not.
        const std::int64_t place = std::int64_t(597) * 3600 * rate;
        window.seek(place);
        QCOMPARE(slider->value(), 597 * 3600);
        // The label has no hours: 597 * 60 = 35820 minutes. section() takes the part before the
        // slash, the time played.
        QCOMPARE(child<QLabel>(&window, "time")->text().section(" / ", 0, 0), QString("35820:00"));
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageUp);
        QCOMPARE(window.position(), place + 10 * rate);
        QTest::keyClick(slider, Qt::Key_End);
        // The slider's maximum may lie up to a second past the sound, so End has to give the exact
        // total and not the maximum times the rate.
        QCOMPARE(window.position(), window.totalSamples());
    }

    void showText_marksTheCharacterBeingSent() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", kQso);
        window.show();
        child<QCheckBox>(&window, "showText")->setChecked(true);
        auto* text = child<QPlainTextEdit>(&window, "text");
        QVERIFY(text->isVisible());
        QVERIFY(text->extraSelections().isEmpty()); // nothing sent yet
        // The third character, the second C, after the speed line and "CQ ".
        const sender::MorseTimeline timeline(sender::ParseSendText(kQso.toStdString(), {20, 20}), 44100);
        // characterStart() counts from 0 and leaves out spaces and the speed line, so C, Q, C are
        // 0, 1, 2. Ten samples further on lies safely within the character and not on its border.
        window.seek(timeline.characterStart(2) + 10);
        QCOMPARE(text->extraSelections().size(), 1);
        QCOMPARE(text->extraSelections().front().cursor.selectedText(), QString("C"));
        // The position is counted in the document, where CR LF is a single place: 6 for "@25,18",
        // 1 for the line end and 3 for "CQ " make 10.
        QCOMPARE(text->extraSelections().front().cursor.selectionStart(), 10);
    }

    // The rows make the byte offset in the text differ from the place in the document. With CR LF
    // each line end is two bytes but one place, which adds up to 41 by the last line; the two-byte
    // character adds another 40.
    void showText_marksTheCharacterLateInTheText_inEveryLineEnd_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QByteArray>("lineTail");
        QTest::addRow("CR LF") << QByteArray("\r\n") << QByteArray();
        QTest::addRow("LF") << QByteArray("\n") << QByteArray();
        QTest::addRow("CR") << QByteArray("\r") << QByteArray();
        QTest::addRow("a character of two bytes on each line") << QByteArray("\r\n") << QByteArray(" \xC3\xA9");
    }
    void showText_marksTheCharacterLateInTheText_inEveryLineEnd() {
        QFETCH(QByteArray, lineEnd);
        QFETCH(QByteArray, lineTail);
        QByteArray text = "@20,20" + lineEnd;
        for (int line = 1; line <= 40; ++line) {
            text += "LINE " + QByteArray::number(line) + lineTail + lineEnd;
        }
        text += "END Z" + lineEnd;
        ListenWindow window(nullptr, *m_store, "x", "a", text);
        window.show();
        child<QCheckBox>(&window, "showText")->setChecked(true);
        auto* view = child<QPlainTextEdit>(&window, "text");
        const sender::SendText sent = sender::ParseSendText(text.toStdString(), {20, 20});
        const sender::MorseTimeline timeline(sent, 44100);
        // The line end after the Z is not a character to send, so the last entry of the parsed
        // text is the Z.
        window.seek(timeline.characterStart(sent.Characters.size() - 1) + 10); // the Z
        QCOMPARE(view->extraSelections().size(), 1);
        const QTextCursor mark = view->extraSelections().front().cursor;
        QCOMPARE(mark.selectedText(), QString("Z"));
        QCOMPARE(mark.block().blockNumber(), 41);
        QCOMPARE(mark.block().text(), QString("END Z"));
    }

    void changedSpeeds_holdForTheWholeText() {
        ListenWindow window(nullptr, *m_store, "TAVIQ.QSO", "a", "@20,20\r\nPARIS PARIS\r\n@10,10\r\nPARIS");
        // Taken while the text's own speed lines still hold, so the change of length below shows
        // that the spin boxes took over from them.
        const std::int64_t before = window.totalSamples();
        child<QSpinBox>(&window, "characterSpeed")->setValue(20);
        child<QSpinBox>(&window, "codeSpeed")->setValue(10); // now 20/10 throughout
        QVERIFY(window.totalSamples() != before);
        // The expected text has no @ lines and a single space for each line end. Equal lengths
        // therefore show that the later @10,10 line no longer changes the speed.
        const sender::MorseTimeline expected(sender::ParseSendText("PARIS PARIS PARIS", {20, 10}), 44100);
        QCOMPARE(window.totalSamples(), expected.totalSamples());
        QVERIFY(!m_store->isChanged()); // speeds are for this listening only
    }

    void toneAndVolume_areKeptInTheSettings() {
        ListenWindow window(nullptr, *m_store, "x", "a", "E");
        // Both new values differ from the defaults of 600 and 80. That matters, because Qt's spin
        // boxes and sliders send no change signal when they are set to the value they already
        // have.
        child<QSpinBox>(&window, "tone")->setValue(750);
        child<QSlider>(&window, "volume")->setValue(40);
        QVERIFY(m_store->isChanged());
        QCOMPARE(m_store->settings().Tone, 750);
        QCOMPARE(m_store->settings().Volume, 40);
    }

    void noSoundDevice_saysSo_andExportStillWorks() {
        // Set before the window is made, so that it finds no device from the start.
        m_log.unavailable = true;
        ListenWindow window(nullptr, *m_store, "x", "a", "CQ");
        window.show();
        QVERIFY(!child<QPushButton>(&window, "play")->isEnabled());
        QCOMPARE(child<QLabel>(&window, "message")->text(),
                 QString("No sound output device. You can still export the audio."));
        // Called directly, because a disabled button would swallow a click. The call itself must
        // leave the window stopped.
        window.play();
        QCOMPARE(window.state(), ListenWindow::State::Stopped);
        const QString target = QString::fromStdString((m_folder.path / "cq.flac").string());
        textfiles::file_dialog_testing::setNextFileName(target);
        QTest::mouseClick(child<QPushButton>(&window, "export"), Qt::LeftButton);
        // The export goes on after the click returns, so the file is not opened until the window
        // says it has ended.
        QTRY_VERIFY(!window.isExporting());
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(target).constData(), SFM_READ, &info);
        QVERIFY(file);
        sf_close(file);
        // FLAC keeps each sample, so the number of frames must match exactly; an MP3 encoder pads
        // its output.
        QCOMPARE(info.frames, window.totalSamples());
        // The suggested name comes from the window's fourth argument, "a", and not from the shown
        // name "x".
        QCOMPARE(textfiles::file_dialog_testing::asked().last().start, QString("a.mp3"));
    }

    void exportOntoAnExistingFile_asksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addRow("Yes") << int(shell::IdYes);
        QTest::addRow("No") << int(shell::IdNo);
    }
    void exportOntoAnExistingFile_asksFirst() {
        QFETCH(int, answer);
        // The shown boxes and queued answers are kept outside the window and would otherwise carry
        // over from an earlier test, making the count below wrong.
        shell::message_box_testing::clear();
        const QString target = QString::fromStdString((m_folder.path / "old.wav").string());
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier file");
        old.close();
        ListenWindow window(nullptr, *m_store, "x", "a", "CQ");
        window.show();
        QSignalSpy ended(&window, &ListenWindow::exportEnded);
        shell::message_box_testing::queueAnswer(answer);
        textfiles::file_dialog_testing::setNextFileName(target);
        QTest::mouseClick(child<QPushButton>(&window, "export"), Qt::LeftButton);
        // The question is asked and answered within the click, so no waiting is needed here.
        QCOMPARE(shell::message_box_testing::shown().size(), 1);
        QCOMPARE(shell::message_box_testing::shown().front().text, target + " already exists.\n\nReplace it?");
        if (answer == shell::IdYes) {
            QTRY_COMPARE(ended.size(), 1);
            // The earlier content is 15 bytes long, so a size over 1000 shows that the new sound
            // has replaced it.
            QVERIFY(QFileInfo(target).size() > 1000);
        } else {
            QVERIFY(!window.isExporting());
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("an earlier file"));
        }
        // The folder is shared by the rows, so the target is taken away again.
        QFile::remove(target);
    }

    void export_isModalToTheWindow_andReportsWhenWritten() {
        ListenWindow window(nullptr, *m_store, "x", "a", "CQ CQ");
        window.show();
        // The spy is connected before the export starts, so that the signal cannot be missed.
        QSignalSpy ended(&window, &ListenWindow::exportEnded);
        window.exportTo(QString::fromStdString((m_folder.path / "cq.wav").string()));
        auto* progress = window.findChild<QProgressDialog*>("exportProgress");
        QVERIFY(progress);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->windowModality(), Qt::WindowModal);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.front().front().toBool(), true);
        // The progress box must already be gone when the end of the export is reported.
        QVERIFY(!window.findChild<QProgressDialog*>("exportProgress"));
        QCOMPARE(child<QLabel>(&window, "message")->text(),
                 "Written: " + QString::fromStdString((m_folder.path / "cq.wav").string()));
    }

    void closedDuringAnExport_cancelsIt_andLeavesNoFile_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("its own close") << "close";
        QTest::addRow("a new Listen for the same text") << "closeFor";
        QTest::addRow("its owner closing") << "owner";
        QTest::addRow("a cancel") << "cancel";
    }
    void closedDuringAnExport_cancelsIt_andLeavesNoFile() {
        QFETCH(QString, how);
        test::TempFolder folder;
        // Held by a pointer so that the "owner" row can destroy it in mid-export, which deletes
        // the Listen window as its child.
        auto owner = std::make_unique<QWidget>();
        // Minutes of code, which take far longer to encode than the close takes to come.
        const QByteArray text = QByteArray("PARIS ").repeated(400);
        // QPointer turns null when the window is deleted, which lets the test watch a window that
        // deletes itself on closing.
        QPointer<ListenWindow> window = ListenWindow::open(owner.get(), *m_store, "x", "long", text);
        QSignalSpy ended(window.data(), &ListenWindow::exportEnded);
        const std::filesystem::path target = folder.path / "long.mp3";
        window->exportTo(QString::fromStdString(target.string()));
        QVERIFY(window->isExporting());
        if (how == "close") {
            window->close();
        } else if (how == "closeFor") {
            ListenWindow::closeFor("long");
        } else if (how == "owner") {
            owner.reset();
        } else {
            QTest::mouseClick(window->findChild<QProgressDialog*>("exportProgress")->findChild<QPushButton*>(),
                              Qt::LeftButton);
            // A cancel ends the export but not the window. The signal reports false, and the test
            // then closes the window, so that the checks below hold for each of the four rows.
            QTRY_COMPARE(ended.size(), 1);
            QCOMPARE(ended.front().front().toBool(), false);
            window->close();
        }
        // Closing deletes the window later, from the event loop, so this has to wait.
        QTRY_VERIFY(window.isNull());
        QVERIFY(!std::filesystem::exists(target));
        QVERIFY(std::filesystem::is_empty(folder.path)); // no temporary file either
    }

    // Closed but not yet deleted (a close from within a dialog's loop, or a window kept
    // alive by its owner): the window stays usable and its progress box does not poll an
    // export that is gone.
    void closedButNotYetDeleted_duringAnExport_staysWhole() {
        test::TempFolder folder;
        ListenWindow window(nullptr, *m_store, "x", "kept", QByteArray("PARIS ").repeated(400));
        // The window is a local variable, and Qt must not delete it on closing.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        const std::filesystem::path target = folder.path / "long.mp3";
        window.exportTo(QString::fromStdString(target.string()));
        QVERIFY(window.isExporting());
        window.close();
        // Checked without waiting: the export has to be over when close() returns. The progress
        // box may go later, from the event loop, so the next check waits.
        QVERIFY(!window.isExporting());
        QTRY_VERIFY(!window.findChild<QProgressDialog*>("exportProgress"));
        QVERIFY(std::filesystem::is_empty(folder.path));
    }

    void nothingToSend_isSaid_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("message");
        QTest::addRow("empty") << QByteArray() << 80 << "Nothing to send: the text has no character that is sent.";
        QTest::addRow("only @ lines, CR alone")
            << QByteArray("@20,20\r@a note\r") << 80 << "Nothing to send: the text has no character that is sent.";
        QTest::addRow("no volume") << QByteArray("CQ") << 0 << "Nothing to send: the volume is 0.";
    }
    void nothingToSend_isSaid() {
        QFETCH(QByteArray, text);
        QFETCH(int, volume);
        QFETCH(QString, message);
        // Changed before the window is made, because its message is read right after construction.
        m_store->settings().Volume = volume;
        ListenWindow window(nullptr, *m_store, "x", "a", text);
        QCOMPARE(child<QLabel>(&window, "message")->text(), message);

        // Nor is silence exported: the box says why, and no file is written.
        shell::message_box_testing::clear();
        shell::message_box_testing::queueAnswer(shell::IdOk);
        test::TempFolder folder;
        window.exportTo(QString::fromStdString((folder.path / "silence.wav").string()));
        QVERIFY(!window.isExporting());
        // One box and no more: the refusal comes before a progress box or a question about the
        // file.
        QCOMPARE(shell::message_box_testing::shown().size(), 1);
        QCOMPARE(shell::message_box_testing::shown().front().text, message);
        QVERIFY(std::filesystem::is_empty(folder.path));
    }

    void editorListen_sendsItsTextAsTheCommandLineWould_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("suggested");
        QTest::addRow("a new text") << QString() << "Untitled.mp3";
        QTest::addRow("a file") << "NOTES.TXT"
                                << "NOTES.mp3";
    }
    void editorListen_sendsItsTextAsTheCommandLineWould() {
        QFETCH(QString, fileName);
        QFETCH(QString, suggested);
        test::TempFolder folder;
        CommandTable table(folder.path / "TAVIQ.INI");
        listen::WireListenCommands(table);
        // An empty path stands for a text that has not been saved yet, for which the export
        // suggests "Untitled".
        const QString path =
            fileName.isEmpty() ? QString() : QString::fromStdString((folder.path / fileName.toStdString()).string());
        auto* editor = textfiles::OpenTextFileWindow(&table, "Edit", path, "*.TXT", help::HcListenWindow);
        // The euro sign has no Morse character. It must come back in the message as the same
        // character, so the text has to survive the way from the editor to the sender.
        editor->editArea()->setPlainText(QString::fromUtf8("A\u20ACB"));
        editor->runCommand(textfiles::EdListen);
        auto* window = table.findChild<ListenWindow*>();
        QVERIFY(window);
        QCOMPARE(child<QLabel>(window, "message")->text(), QString::fromUtf8("Not sent: \"\u20AC\" (1 time)"));
        // An empty name stands for a cancelled dialog, so no export starts; asked() still keeps
        // the name the dialog was opened with.
        textfiles::file_dialog_testing::setNextFileName(QString()); // cancelled
        QTest::mouseClick(child<QPushButton>(window, "export"), Qt::LeftButton);
        QCOMPARE(textfiles::file_dialog_testing::asked().last().start, suggested);
        delete window;
        delete editor;
    }

    void commands_openOneWindowPerFile() {
        test::TempFolder folder;
        CommandTable table(folder.path / "TAVIQ.INI");
        listen::WireListenCommands(table);
        const QString qso = QString::fromStdString((folder.path / "TAVIQ.QSO").string());
        QFile file(qso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kQso);
        file.close();
        table.settingsStore().settings().QSOFilename = qso.toStdString();
        table.run(shell::CmListenQso);
        // The second run for the same file must not leave two windows, and the count is taken
        // without giving the event loop time to clear one away.
        table.run(shell::CmListenQso);
        QList<ListenWindow*> windows = table.findChildren<ListenWindow*>();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.front()->findChild<QLabel*>("fileName")->text(), QString("TAVIQ.QSO"));

        textfiles::file_dialog_testing::setNextFileName(qso.chopped(3) + "QST");
        // The copy has the same content under another name, so the second window can be due to the
        // file name alone. It must exist before the command runs and opens it.
        QFile::copy(qso, qso.chopped(3) + "QST");
        table.run(shell::CmListenCode);
        QCOMPARE(table.findChildren<ListenWindow*>().size(), 2);
        QCOMPARE(textfiles::file_dialog_testing::asked().last().start, QString("*.QST"));
        // Deleted here, while the table's settings store still exists.
        qDeleteAll(table.findChildren<ListenWindow*>());
    }
};

// Creates a QApplication, which widgets need, and runs the test functions above.
QTEST_MAIN(TestListenWindow)
#include "test_listen_window.moc"
