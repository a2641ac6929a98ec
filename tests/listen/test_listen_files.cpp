// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen window's files under the rules of every command: the file to listen to is read
// as taviq audio reads it (a FIFO, a folder, /dev/zero, a huge sparse file or binary junk
// refused at once, with the reason), and an export to a read-only file is refused with the
// very words taviq audio uses, the old file kept.
#include "common/output_file.h"
#include "fake_audio_output.h"
#include "listen/listen_commands.h"
#include "listen/listen_window.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/command_table.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/special_files.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

using namespace taviq;
using listen::ListenWindow;
namespace mb = shell::message_box_testing;

// Each test makes its own folder and settings, so nothing on disk passes from one to the next.
// Only the output's log and the message box queue are shared, and init() resets both.
class TestListenFiles : public QObject {
    Q_OBJECT

private:
    test::FakeAudioOutput::Log m_log;

private slots:
    // Also runs before each data row, so the message counts below start from zero every time.
    void init() {
        m_log = {};
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        mb::clear();
    }

    // The kind picks what is put in place of the QSO file, and the reason must match the end of
    // the message word for word. "missing" has no branch in the test, so nothing is created for
    // it.
    void listenToAFileNoReaderTakes_saysWhyAndOpensNoWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addRow("a FIFO") << "fifo"
                                << "it is not a regular file";
        QTest::addRow("a folder") << "folder"
                                  << "it is a folder";
        QTest::addRow("a link to /dev/zero") << "zero"
                                             << "it is not a regular file";
        QTest::addRow("a 20 GB sparse file") << "sparse"
                                             << "it is larger than 256 MB";
        QTest::addRow("binary junk") << "binary"
                                     << "it is not a text file";
        QTest::addRow("missing") << "missing"
                                 << "No such file or directory";
    }
    void listenToAFileNoReaderTakes_saysWhyAndOpensNoWindow() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        test::TempFolder folder;
        const std::filesystem::path qso = folder.path / "TAVIQ.QSO";
        if (kind == "fifo") {
            // Opening a FIFO for reading normally waits for a writer, and none comes here. A
            // reader that did not look at the file type first would hang the test instead of
            // failing it.
            QVERIFY(test::makeFifo(qso));
        } else if (kind == "folder") {
            std::filesystem::create_directory(qso);
        } else if (kind == "zero") {
            std::filesystem::create_symlink("/dev/zero", qso);
        } else if (kind == "sparse") {
            // The file begins with ordinary text, so the size is what it is refused for. The 20 is
            // widened before the shift because 20 << 30 does not fit in a 32-bit int. The added
            // length is a hole that takes hardly any disk space where the file system supports it.
            test::writeBytes(QString::fromStdString(qso.string()), "CQ CQ\r\n");
            std::filesystem::resize_file(qso, std::uintmax_t{20} << 30);
        } else if (kind == "binary") {
            // The literal is split because E is a hex digit and would be read as part of \x7f. The
            // length is given because the bytes hold nulls: without it the array would end after
            // the first four.
            test::writeBytes(QString::fromStdString(qso.string()), QByteArray("\x7f"
                                                                              "ELF\0\0\0\x01\x02",
                                                                              10));
        }
        test::CommandTable table(folder.path / "TAVIQ.INI");
        listen::WireListenCommands(table);
        table.settingsStore().settings().QSOFilename = qso.string();
        // The answer is queued before the command is sent, as the message is expected by the time
        // dispatchCommand() returns. The count is checked next, so that front() is never called on
        // an empty list.
        mb::queueAnswer(shell::IdOk);
        table.dispatchCommand(shell::CmListenQso);
        QCOMPARE(mb::shown().size(), 1);
        QCOMPARE(mb::shown().front().text, QString::fromStdString("Could not read " + qso.string() + ": ") + reason);
        QVERIFY(table.findChildren<ListenWindow*>().isEmpty());
    }

    // One rule for the window and the command line: the same refusal, from the same writer.
    void exportToAReadOnlyFile_isRefusedAsTheCommandLineRefusesIt() {
        test::TempFolder folder;
        const QString target = QString::fromStdString((folder.path / "K.wav").string());
        test::writeBytes(target, "the earlier sound");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        test::writeBytes(QString::fromStdString((folder.path / "CQ.TXT").string()), "CQ CQ\r\n");

        // The command runs first, and what it prints becomes the text expected of the window. It
        // is started in the folder, which is why CQ.TXT can be given without a path.
        const test::ProcessResult command =
            test::runProcess(test::binPath("taviq"), {"audio", "CQ.TXT", "--output", target},
                             QString::fromStdString(folder.path.string()));
        QCOMPARE(command.exitCode, 1);
        const QString said = QString::fromUtf8(command.err).trimmed();
        QVERIFY2(said.startsWith("taviq: ") && said.contains("read-only"), qPrintable(said));

        settings::SettingsStore store(folder.path / "TAVIQ.INI");
        ListenWindow window(nullptr, store, "CQ.TXT", "cq", "CQ CQ");
        // The spy is connected before the export starts, so that a refusal signalled from within
        // exportTo() is not missed.
        QSignalSpy ended(&window, &ListenWindow::exportEnded);
        mb::queueAnswer(shell::IdOk);
        window.exportTo(target);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.front().front().toBool(), false);
        QCOMPARE(mb::shown().size(), 1);
        // The command line puts "taviq: " before its message, 7 characters that the window leaves
        // out. The startsWith() check above makes sure that this is what is cut off.
        QCOMPARE(mb::shown().front().text, said.mid(7));
        QCOMPARE(test::readBytes(target), QByteArray("the earlier sound"));
        // A refused export must not leave a hidden file behind either.
        QVERIFY(test::hiddenFiles(folder.path).empty());
    }

    // A disk that fills during the export: the window says why, as the command line does,
    // and the earlier file stays whole.
    void exportOnAFullDisk_saysSoAndKeepsTheEarlierFile_data() {
        // Only the ending differs between the rows, so each sound format has to report the failure
        // in the same words.
        QTest::addColumn<QString>("name");
        QTest::addRow("MP3") << "K.mp3";
        QTest::addRow("WAV") << "K.wav";
        QTest::addRow("FLAC") << "K.flac";
    }
    void exportOnAFullDisk_saysSoAndKeepsTheEarlierFile() {
        QFETCH(QString, name);
        test::TempFolder folder;
        const QString target = QString::fromStdString((folder.path / name.toStdString()).string());
        test::writeBytes(target, "the earlier sound");
        settings::SettingsStore store(folder.path / "TAVIQ.INI");
        // The text is 15 bytes repeated 20 times, long enough for compressed sound to pass the
        // 4,096 bytes allowed below. With a short text an export might fit, and nothing would
        // fail.
        ListenWindow window(nullptr, store, "CQ.TXT", "cq", QByteArray("CQ CQ DE G4ABC ").repeated(20));
        QSignalSpy ended(&window, &ListenWindow::exportEnded);
        mb::queueAnswer(shell::IdOk);
        // Set only now, after the earlier sound has been written, so that the test's own
        // preparation does not meet the limit. As some bytes are let through, the export fails
        // partway and not at its first write.
        common::FailWritesAfterForTesting(4096);
        window.exportTo(target);
        QTRY_COMPARE(ended.size(), 1);
        // Lifted once the export has ended, so that later rows can write their files again.
        common::FailWritesAfterForTesting(std::nullopt);
        QCOMPARE(ended.front().front().toBool(), false);
        QCOMPARE(mb::shown().size(), 1);
        QCOMPARE(mb::shown().front().text, "Could not write the sound file " + target + ": No space left on device");
        QCOMPARE(test::readBytes(target), QByteArray("the earlier sound"));
        QVERIFY(test::hiddenFiles(folder.path).empty());
    }
};

QTEST_MAIN(TestListenFiles)
#include "test_listen_files.moc"
