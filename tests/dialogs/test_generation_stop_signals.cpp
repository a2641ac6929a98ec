// SPDX-License-Identifier: GPL-3.0-or-later
// A generation run of the desktop program stopped by Ctrl+C, SIGTERM or SIGHUP takes its work
// files along, as the command line's does; after a kill -9 the next run clears them. The run
// is a real process (this program, started again as a child) that waits in the
// missing-character prompt while the test sends it the signal.
#include "generation_window.h"
#include "shell/gui_ids.h"
#include "support/modal_answers.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <memory>

using namespace taviq::shell;
using namespace taviq::test;
using taviq::common::CharSet;

namespace {

// The file the child makes once its run waits in the prompt, its work files written.
const QString kWaiting = QStringLiteral("WAITING");

void copyScripts(const QString& folder) {
    for (const char* name : {"RUN.PHR", "RUN.TOP", "SHEET.TPL", "SHEET.TPA"}) {
        const QString to = QDir(folder).filePath(name);
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("written_tests/") + name), to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The run's settings, on the files in the folder: the script never sends a question mark,
// so each QSO stops in the prompt.
void setRunSettings(taviq::settings::ProgramSettings& settings, const QString& folder) {
    const QDir dir(folder);
    settings.Phrases = localPath(dir.filePath("RUN.PHR"));
    settings.Topics = localPath(dir.filePath("RUN.TOP"));
    settings.TestSheetTemplate = localPath(dir.filePath("SHEET.TPL"));
    settings.AnswerSheetTemplate = localPath(dir.filePath("SHEET.TPA"));
    settings.QSOFilename = localPath(dir.filePath("OUT.QSO"));
    settings.TestNum.setPosition(3);
    settings.QSONum.setPosition(3);
    settings.MissingShowMessage = 1;
    settings.MissingReplaceQso = 0;
    settings.CheckCharacters = CharSet::of("?");
}

// The child: in the folder, runs the command, answers Ignore to the first prompt (the first
// QSO is then written whole) and waits in the second until the signal stops it.
int runUntilSecondPrompt(const QString& command, const QString& folder) {
    QDir::setCurrent(folder);
    GenerationWindow fixture(GenerationWindow::Folder::Kept, GenerationWindow::Settings::Apart);
    setRunSettings(fixture.settings(), folder);
    const bool tests = command == QLatin1String("tests");
    int prompts = 0;
    QTimer answer;
    answer.setInterval(2);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (!prompt || prompt->objectName() != QLatin1String("Missing") || !prompt->isVisible() ||
            prompt->property("seen").toBool()) {
            return;
        }
        prompt->setProperty("seen", true);
        if (++prompts == 1) {
            QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("button_102")), Qt::LeftButton);
            return;
        }
        answer.stop();
        QFile waiting(QDir(folder).filePath(kWaiting));
        static_cast<void>(waiting.open(QIODevice::WriteOnly));
    });
    answer.start();
    whenShown(tests ? QStringLiteral("TestGenerate") : QStringLiteral("QSOGenerate"), [tests](QWidget* dialog) {
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(tests ? QStringLiteral("button_103") : QStringLiteral("button_101")),
            Qt::LeftButton);
    });
    fixture.window().dispatchCommand(tests ? CmGenerateTests : CmGenerateQso);
    return 3; // the signal was to end the run in the prompt
}

} // namespace

class TestGenerationStopSignals : public QObject {
    Q_OBJECT

private slots:
    void stopSignal_takesTheWorkFilesAlong_data();
    void stopSignal_takesTheWorkFilesAlong();
};

void TestGenerationStopSignals::stopSignal_takesTheWorkFilesAlong_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("workFiles"); // those there while the run waits
    const QStringList testFiles{"A.TML", "A.TMP", "A.TMQ", "B.TMP"};
    QTest::addRow("tests, Ctrl+C") << "tests" << SIGINT << testFiles;
    QTest::addRow("tests, SIGTERM") << "tests" << SIGTERM << testFiles;
    QTest::addRow("tests, SIGHUP") << "tests" << SIGHUP << testFiles;
    QTest::addRow("tests, kill -9, then a run of one set") << "tests" << SIGKILL << testFiles;
    QTest::addRow("QSOs, Ctrl+C") << "qso" << SIGINT << QStringList{"QSO.TMP"};
    QTest::addRow("QSOs, SIGTERM") << "qso" << SIGTERM << QStringList{"QSO.TMP"};
}

void TestGenerationStopSignals::stopSignal_takesTheWorkFilesAlong() {
    QFETCH(QString, command);
    QFETCH(int, signal);
    QFETCH(QStringList, workFiles);
    GenerationWindow fixture(GenerationWindow::Folder::Current, GenerationWindow::Settings::Apart);
    copyScripts(fixture.folder());
    if (QTest::currentTestFailed()) {
        return;
    }
    setRunSettings(fixture.settings(), fixture.folder());
    const auto left = [&fixture] {
        return QDir(fixture.folder()).entryList({"*.TM?", ".*taviq-new*"}, QDir::Files | QDir::Hidden, QDir::Name);
    };

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--run-until-prompt"), command, fixture.folder()});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fixture.path(kWaiting)) || child.state() == QProcess::NotRunning, 60000);
    QVERIFY2(child.state() == QProcess::Running, "the run ended before its prompt");
    QCOMPARE(left(), workFiles);

    ::kill(static_cast<pid_t>(child.processId()), signal);
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30000);
    QCOMPARE(child.exitStatus(), QProcess::CrashExit); // ended by the signal itself
    if (signal == SIGKILL) {
        QCOMPARE(left(), workFiles);
        fixture.settings().TestNum.setPosition(1);
        fixture.settings().CheckCharacters = CharSet::of("Q");
        whenShown("TestGenerate", [](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("button_103"), Qt::LeftButton);
        });
        fixture.window().dispatchCommand(CmGenerateTests);
        QVERIFY(QFile::exists(fixture.path("SHEETA.TST")));
    }
    QCOMPARE(left(), QStringList());
}

// With --run-until-prompt COMMAND FOLDER the test program is the run that the test above stops.
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--run-until-prompt") == 0) {
        QApplication app(argc, argv);
        return runUntilSecondPrompt(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestGenerationStopSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generation_stop_signals.moc"
