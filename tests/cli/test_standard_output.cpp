// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output that cannot be written (a full device) fails every command, --help too,
// with the reason on standard error, as `ls --help > /dev/full` does.
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

#include <QTest>

using namespace taviq::test;

class TestStandardOutput : public QObject {
    Q_OBJECT

private:
    CommandFolder m_folder;
    QString m_full; // the full device the output goes to

private slots:
    void initTestCase() {
        m_full = m_folder.file("full");
        // The test's own full device where it may make one, else the system's: a shell
        // redirection only writes to it, nothing is replaced.
        if (!makeFullDevice(QFile::encodeName(m_full).toStdString())) {
            m_full = "/dev/full";
        }
        writeBytes(m_folder.file("T.TOP"), "[CALL]\r\nX\r\n");
        writeBytes(m_folder.file("T.QST"), "CQ CQ\r\n");
        writeBytes(m_folder.file("C.TXT"), "CQ CQ\r\n");
    }

    void fullStandardOutput_failsTheCommand_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("taviq --help") << "taviq" << QStringList{"--help"};
        QTest::addRow("taviq --version") << "taviq" << QStringList{"--version"};
        QTest::addRow("check-topics") << "taviq" << QStringList{"check-topics", "T.TOP"};
        QTest::addRow("score") << "taviq" << QStringList{"score", "T.QST", "C.TXT"};
        QTest::addRow("audio --help") << "taviq" << QStringList{"audio", "--help"};
        QTest::addRow("pdf --help") << "taviq" << QStringList{"pdf", "--help"};
        QTest::addRow("tinstall --help") << "tinstall" << QStringList{"--help"};
    }
    void fullStandardOutput_failsTheCommand() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const ProcessResult result =
            runProcess("/bin/sh", QStringList{"-c", "out=$0; \"$@\" > \"$out\"", m_full, binPath(program)} + arguments,
                       m_folder.path());
        QVERIFY2(result.exitCode != 0, result.err.constData());
        QVERIFY2(result.err.contains("No space left on device"), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestStandardOutput)
#include "test_standard_output.moc"
