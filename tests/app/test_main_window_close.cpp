// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the main window while editors and the Copy window hold unsaved text: each asks its
// own question first, and a Cancel keeps the program and every window open.
#include "app/command_wiring.h"
#include "app/main_window.h"
#include "scoring/copy_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/file_bytes.h"
#include "textfiles/editor_window.h"
#include "textfiles/help_edit.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq;
using shell::IdCancel;
using shell::IdNo;
using shell::IdYes;
namespace mb = shell::message_box_testing;

// Triggers the exit command with a file editor and a Copy window open beside the main window, then
// compares the questions asked, the main window's visibility and the file's bytes with the row's
// values. Message boxes are answered from a queue filled beforehand, and the texts they showed are
// read back afterwards. After a Cancel the editor and the Copy window must still be visible with
// their text.
class TestMainWindowClose : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row, so answers left in the queue and texts already recorded do not
    // reach the next one.
    void cleanup() { mb::clear(); }

    void exit_asksEveryWindowWithUnsavedText_data() {
        QTest::addColumn<bool>("editFile");
        QTest::addColumn<bool>("typeCopy");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addRow("edited file, Save") << true << false << QList<int>{IdYes} << true << QByteArray("CQ\r\nK");
        QTest::addRow("edited file, Discard") << true << false << QList<int>{IdNo} << true << QByteArray("CQ\r\n");
        QTest::addRow("edited file, Cancel") << true << false << QList<int>{IdCancel} << false << QByteArray("CQ\r\n");
        QTest::addRow("typed copy, Discard") << false << true << QList<int>{IdNo} << true << QByteArray("CQ\r\n");
        QTest::addRow("typed copy, Cancel") << false << true << QList<int>{IdCancel} << false << QByteArray("CQ\r\n");
        // A save made before the later Cancel is not undone: the K stays in the file although the
        // program stays open.
        QTest::addRow("file saved, then copy Cancel")
            << true << true << QList<int>{IdYes, IdCancel} << false << QByteArray("CQ\r\nK");
        QTest::addRow("file Cancel: the copy is not asked")
            << true << true << QList<int>{IdCancel} << false << QByteArray("CQ\r\n");
        QTest::addRow("nothing changed") << false << false << QList<int>{} << true << QByteArray("CQ\r\n");
    }
    void exit_asksEveryWindowWithUnsavedText() {
        QFETCH(bool, editFile);
        QFETCH(bool, typeCopy);
        QFETCH(QList<int>, answers);
        QFETCH(bool, closes);
        QFETCH(QByteArray, fileAfter);
        QTemporaryDir dir;
        const QString file = dir.filePath("a.qso");
        test::writeBytes(file, "CQ\r\n");
        app::MainWindow window((dir.path() + "/TAVIQ.INI").toStdString());
        app::WireCommands(window);
        window.show();
        // QPointer turns null when its window is deleted, so the check after a refused close can
        // test for that before using the window.
        QPointer<textfiles::FileEditorWindow> editor =
            textfiles::OpenTextFileWindow(&window, "View/Edit QSO", file, "*.QSO", help::HcListenWindow);
        QPointer<scoring::CopyWindow> copy = scoring::OpenCopyWindow(window, file);
        if (editFile) {
            // The cursor goes to the end so that the typed K lands after the line break.
            editor->editArea()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor->editArea(), "K");
        }
        if (typeCopy) {
            QTest::keyClicks(copy->editArea(), "CQ CQ");
        }
        for (int answer : answers) {
            mb::queueAnswer(answer);
        }

        window.commandAction(shell::CmExit)->trigger();

        QStringList asked;
        for (const auto& shown : mb::shown()) {
            asked << shown.text;
        }
        QStringList expected;
        if (editFile) {
            expected << QStringLiteral("File \"%1\" has changed.  Save?").arg(file);
        }
        // The Copy window's question is expected unless the editor's was cancelled first: {IdYes,
        // IdCancel} gives two questions, {IdCancel} with both edits gives one. answers.front() is
        // reached only for rows with an edited file, and those have at least one answer.
        if (typeCopy && (!editFile || answers.front() != IdCancel)) {
            expected << QStringLiteral("Untitled file has changed. Save?");
        }
        // The comparison covers order and exact wording, including the two spaces before "Save?"
        // in the editor's text and the single one in the Copy window's.
        QCOMPARE(asked, expected);
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(test::readBytes(file), fileAfter);
        if (!closes) { // every window as it was, its text kept
            QVERIFY(editor && editor->isVisible() && copy && copy->isVisible());
            QCOMPARE(editor->editArea()->toPlainText().endsWith("K"), editFile);
            QCOMPARE(copy->editArea()->toPlainText(), typeCopy ? QStringLiteral("CQ CQ") : QString());
        }
    }
};

QTEST_MAIN(TestMainWindowClose)
#include "test_main_window_close.moc"
