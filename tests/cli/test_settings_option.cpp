// SPDX-License-Identifier: GPL-3.0-or-later
// --settings is one option with one rule for every command: a settings file named with it
// that cannot be read ends the command at once with exit 2 and the reason, and nothing is
// written, whether the command needs a setting from it or not.
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

#include <QDir>
#include <QTest>
#include <filesystem>

using namespace taviq::test;

// Checks that several commands refuse an unreadable settings file in the same way. The data
// function crosses eight command lines with five kinds of bad file, which gives 40 rows. For each
// row the test rebuilds the folder with small input files, puts the bad file at set.ini and runs
// the command with --settings added at the end. The inputs are there so that the settings file,
// and not a missing input, is what stops the command.
class TestSettingsOption : public QObject {
    Q_OBJECT

private:
    CommandFolder m_folder;

private slots:
    void unreadableSettings_endEveryCommand_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QList<QStringList> commands{
            {"check-topics", "T.TOP"},
            {"check-phrases", "T.PHR"},
            {"score", "T.QST", "C.TXT"},
            {"audio", "T.QST", "--output", "out.wav"},
            {"pdf", "T.QST", "--output", "out.pdf"},
            {"generate-qso", "--output", "out.qso"},
            {"generate-lesson", "--lesson", "2", "--output", "out.qst"},
            {"scores", "--class", "--history", "T.QST"},
        };
        // Each kind is paired with the text expected after the file's path. The last one stops
        // before the size, so this test does not depend on the exact limit.
        const QList<std::pair<const char*, const char*>> kinds{{"missing", "No such file or directory"},
                                                               {"folder", "it is a folder"},
                                                               {"fifo", "it is not a regular file"},
                                                               {"zero", "it is not a regular file"},
                                                               {"sparse", "it is larger than"}};
        for (const QStringList& command : commands) {
            // Naming the row after both command and kind lets a single failing pair be picked out
            // of the 40.
            for (const auto& [kind, reason] : kinds) {
                QTest::addRow("%s, %s", qPrintable(command[0]), kind) << command << kind << reason;
            }
        }
    }
    void unreadableSettings_endEveryCommand() {
        QFETCH(QStringList, command);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The folder is made anew for each row because set.ini may still be there as a folder, a
        // FIFO or a link from the row before, and creating the next kind on top of it would fail.
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
        writeBytes(m_folder.file("T.TOP"), "[CALL]\r\nX\r\n");
        writeBytes(m_folder.file("T.PHR"), "[1:1 CQ]\r\nX\r\n");
        writeBytes(m_folder.file("T.QST"), "CQ CQ\r\n");
        writeBytes(m_folder.file("C.TXT"), "CQ CQ\r\n");
        const QString settings = m_folder.file("set.ini");
        const std::filesystem::path path = QFile::encodeName(settings).toStdString();
        // "missing" has no branch of its own: nothing is created, so the path simply does not
        // exist.
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(settings));
        } else if (kind == "fifo") {
            // Opening a FIFO that has no writer normally blocks, so a command that opened it
            // without looking first would hang here.
            QVERIFY(makeFifo(path));
        } else if (kind == "zero") {
            // A link to a device that never ends: the command has to judge what the link leads to,
            // since reading it to the end is impossible.
            QVERIFY(QFile::link("/dev/zero", settings));
        } else if (kind == "sparse") {
            writeBytes(settings, "[Taviq]\r\n");
            // Extends the small file to 20 * 2^30 = 21,474,836,480 bytes without writing them. The
            // value is made a std::uintmax_t before the shift because the result does not fit in a
            // 32-bit int.
            std::filesystem::resize_file(path, std::uintmax_t{20} << 30);
        }
        const ProcessResult result = m_folder.run(command + QStringList{"--settings", settings});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("Could not read the settings file " + settings.toUtf8() + ": " + reason.toUtf8()),
                 result.err.constData());
        // Nothing may reach standard output, not even the start of a report, before the settings
        // file is refused.
        QCOMPARE(result.out, QByteArray());
        QVERIFY(!QFile::exists(m_folder.file("out.wav")) && !QFile::exists(m_folder.file("out.pdf")) &&
                !QFile::exists(m_folder.file("out.qso")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsOption)
#include "test_settings_option.moc"
