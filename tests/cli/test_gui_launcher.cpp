// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the modules that lie beside the executable: a module that is missing, is no
// library at all, or is a library without the program's entry ends the command with a
// message that names what could not be loaded, and exit status 2, never a crash. Without a
// display the desktop program is not loaded at all: Qt would abort.
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::test;

class TestGuiLauncher : public QObject {
    Q_OBJECT

private slots:
    void brokenModule_isReportedWithStatus2_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("module");  // the file name the command loads
        QTest::addColumn<QString>("standIn"); // "" missing, "text:..." a file, else a built module
        QTest::addColumn<QString>("message");
        const QString gui = QStringLiteral("libtaviq_gui.so");
        const QString audio = QStringLiteral("libtaviq_audio.so");
        const QString cannotLoadGui = QStringLiteral("taviq: cannot load the desktop program: ");
        QTest::addRow("desktop program missing") << QStringList{} << gui << QString() << cannotLoadGui;
        QTest::addRow("desktop program missing, with a settings file")
            << QStringList{"--settings", "MY.INI"} << gui << QString() << cannotLoadGui;
        QTest::addRow("desktop program an empty file")
            << QStringList{} << gui << QStringLiteral("text:") << cannotLoadGui;
        QTest::addRow("desktop program a text file")
            << QStringList{} << gui << QStringLiteral("text:CQ CQ DE W1AW\r\n") << cannotLoadGui;
        QTest::addRow("desktop program a library without its entry")
            << QStringList{} << gui << audio << QStringLiteral(" holds no desktop program");
        QTest::addRow("audio writer missing") << QStringList{"audio", "IN.TXT"} << audio << QString()
                                              << QStringLiteral("taviq: cannot load the audio writer: ");
        QTest::addRow("audio writer a text file")
            << QStringList{"audio", "IN.TXT"} << audio << QStringLiteral("text:not a module")
            << QStringLiteral("taviq: cannot load the audio writer: ");
    }

    void brokenModule_isReportedWithStatus2() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, module);
        QFETCH(QString, standIn);
        QFETCH(QString, message);
        // The executable looks for its modules in its own folder: a copy of it in a folder
        // of the test's own holds only what the row puts there.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("taviq"));
        QVERIFY(QFile::copy(binPath(QStringLiteral("taviq")), program));
        if (standIn.startsWith(QLatin1String("text:"))) {
            writeBytes(folder.filePath(module), standIn.mid(5).toLatin1());
        } else if (!standIn.isEmpty()) {
            QVERIFY(QFile::copy(binPath(standIn), folder.filePath(module)));
        }

        const ProcessResult result = runProcess(program, arguments, folder.path());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith("taviq: "), result.err.constData());
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        QVERIFY2(result.err.contains(module.toUtf8()), result.err.constData());
        QVERIFY2(result.err.endsWith('\n'), result.err.constData());
        QVERIFY(result.out.isEmpty());
    }

    void noDisplay_namesTheCommandsThatNeedNone_data() {
        QTest::addColumn<QStringList>("environment"); // what `env` unsets or sets before taviq
        QTest::addColumn<QStringList>("arguments");
        const QStringList none{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
        QTest::addRow("no display server") << none << QStringList{};
        QTest::addRow("with a settings file") << none << QStringList{"--settings", "MY.INI"};
        QTest::addRow("empty DISPLAY") << QStringList{"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "DISPLAY="}
                                       << QStringList{};
        QTest::addRow("X11 platform without DISPLAY")
            << QStringList{"-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=xcb"} << QStringList{};
    }

    void noDisplay_namesTheCommandsThatNeedNone() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        const ProcessResult result = runProcess(
            QStringLiteral("/usr/bin/env"), environment + QStringList{binPath(QStringLiteral("taviq"))} + arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith("taviq: the desktop program needs a display"), result.err.constData());
        for (const char* command : {"generate-qso", "check-topics", "audio", "pdf", "score"}) {
            QVERIFY2(result.err.contains(command), result.err.constData());
        }
        QVERIFY(result.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGuiLauncher)
#include "test_gui_launcher.moc"
