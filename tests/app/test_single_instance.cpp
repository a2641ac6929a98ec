// SPDX-License-Identifier: GPL-3.0-or-later
// One Taviq per user: a later start brings the running one forward and ends with 0; a lock
// and socket left by a program that was killed do not stop the next start.
#include "app/main_window.h"
#include "app/single_instance.h"
#include "support/test_paths.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::app;

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Starts the real program with a settings file of its own; the program writes that file
    // while it builds its main window, so the file shows that it did.
    static void start(QProcess& process, const QString& settings) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(taviq::test::binPath(QStringLiteral("taviq")), {QStringLiteral("--settings"), settings});
        QVERIFY(process.waitForStarted());
    }

private slots:
    void laterStart_bringsTheRunningWindowForwardAndEnds() {
        SingleInstance running;
        QVERIFY(running.becomePrimary());
        MainWindow window(file(QStringLiteral("running.ini")).toStdString());
        window.showMaximized();
        window.showMinimized();
        connect(&running, &SingleInstance::activationRequested, &window, &MainWindow::bringToFront);

        QProcess later;
        start(later, file(QStringLiteral("later.ini")));
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 15000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isMaximized());
        // It built no window of its own.
        QVERIFY(!QFile::exists(file(QStringLiteral("later.ini"))));
    }

    void killedInstance_doesNotStopTheNextStart() {
        QProcess first;
        start(first, file(QStringLiteral("first.ini")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file(QStringLiteral("first.ini"))), 15000);
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY2(QFile::exists(SingleInstance().serverName()), "the killed program left its socket behind");

        QProcess next;
        start(next, file(QStringLiteral("next.ini")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file(QStringLiteral("next.ini"))), 15000);
        QCOMPARE(next.state(), QProcess::Running);
        QLocalSocket probe; // the next start listens where the killed one did
        probe.connectToServer(SingleInstance().serverName());
        QVERIFY(probe.waitForConnected(2000));
        probe.disconnectFromServer();

        QProcess third;
        start(third, file(QStringLiteral("third.ini")));
        QVERIFY(third.waitForFinished(15000));
        QCOMPARE(third.exitCode(), 0);
        QVERIFY(!QFile::exists(file(QStringLiteral("third.ini"))));
        next.kill();
        next.waitForFinished();
    }

    void runningInstance_answersOnlyItsOwnRequest_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("requests");
        QTest::addRow("activate") << QByteArray("activate\n") << 1;
        QTest::addRow("something else") << QByteArray("hello there\n") << 0;
        QTest::addRow("activate after more") << QByteArray("xactivate\n") << 0;
        QTest::addRow("flood") << QByteArray(4096, 'a') << 0;
    }

    void runningInstance_answersOnlyItsOwnRequest() {
        QFETCH(QByteArray, message);
        QFETCH(int, requests);
        SingleInstance running;
        QVERIFY(running.becomePrimary());
        QSignalSpy spy(&running, &SingleInstance::activationRequested);
        QLocalSocket socket;
        socket.connectToServer(running.serverName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(message);
        QVERIFY(socket.waitForBytesWritten(2000));
        if (requests > 0) {
            QTRY_COMPARE(spy.count(), requests);
        } else {
            // A message that is not ours is answered by closing the connection.
            QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        }
        QCOMPARE(spy.count(), requests);
    }

    void secondObject_inTheSameSession_isNotPrimary() {
        SingleInstance running;
        QVERIFY(running.becomePrimary());
        QProcess later;
        start(later, file(QStringLiteral("again.ini")));
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 15000);
        QCOMPARE(later.exitCode(), 0);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
