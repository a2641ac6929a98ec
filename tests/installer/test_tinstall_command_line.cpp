// SPDX-License-Identifier: GPL-3.0-or-later
// tinstall's command line, run as a whole program: --version gives the version with its
// copyright and licence, and a wrong argument is named before the usage, with exit status 2.
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QTest>

using namespace taviq::test;

// Starts the built tinstall as a separate process and checks its exit status and both output
// streams. What was asked for goes to standard output, and complaints with the usage go to
// standard error, so each test also requires the other stream to be empty.
class TestTinstallCommandLine : public QObject {
    Q_OBJECT

private slots:
    void version() {
        const ProcessResult result = runProcess(binPath(QStringLiteral("tinstall")), {QStringLiteral("--version")});
        QCOMPARE(result.exitCode, 0);
        // Only the beginning is compared, so the licence text after it can change without breaking
        // the test.
        QVERIFY2(result.out.startsWith("tinstall (Taviq) 0.00\nCopyright (C) 2026 the Taviq contributors\n"
                                       "License GPLv3+"),
                 result.out.constData());
        QVERIFY(result.err.isEmpty());
    }

    void wrongArguments_areNamed_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::addRow("unknown option") << QStringList{"--verbose"}
                                        << QByteArray("tinstall: unknown option '--verbose'\n");
        QTest::addRow("--remove without its folder")
            << QStringList{"--remove"} << QByteArray("tinstall: --remove needs one folder\n");
        // A and B need not exist, because the count of arguments is judged before any folder is
        // looked at.
        QTest::addRow("--remove with two folders")
            << QStringList{"--remove", "A", "B"} << QByteArray("tinstall: --remove needs one folder\n");
        QTest::addRow("stray argument") << QStringList{"FOLDER"}
                                        << QByteArray("tinstall: unexpected argument 'FOLDER'\n");
        // Even --help must stand alone: the extra argument is named, and the usage comes as part
        // of the error.
        QTest::addRow("--help with more")
            << QStringList{"--help", "X"} << QByteArray("tinstall: unexpected argument 'X'\n");
    }

    void wrongArguments_areNamed() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        const ProcessResult result = runProcess(binPath(QStringLiteral("tinstall")), arguments);
        QCOMPARE(result.exitCode, 2);
        // The message has to come first, ahead of the usage text.
        QVERIFY2(result.err.startsWith(message), result.err.constData());
        QVERIFY2(result.err.contains("Usage: tinstall"), result.err.constData());
        QVERIFY(result.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTinstallCommandLine)
#include "test_tinstall_command_line.moc"
