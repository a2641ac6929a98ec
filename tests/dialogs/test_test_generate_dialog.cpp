// SPDX-License-Identifier: GPL-3.0-or-later
// Written Tests > Generate: the first phase inside its dialog, the merge under the progress
// window that the main window keeps, Cancel there (the set being merged is finished, the
// later ones get their code sources only), the main window usable meanwhile, the clean-up
// after Cancel in the dialog, and a first phase or a merge that fails.
#include "dialogs/progress_dialog.h"
#include "generation_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/modal_answers.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::shell;
using namespace taviq::dialogs;
using namespace taviq::test;
using taviq::common::CharSet;
namespace mb = taviq::shell::message_box_testing;

namespace {

void copyFixture(const QString& name, const QString& to) {
    // QFile::copy does not overwrite, so the target must not exist yet; the fresh folder of each
    // test sees to that.
    QVERIFY(QFile::copy(fixturePath("written_tests/" + name), to));
    // The copy takes over the permissions of its source, which may be read-only. Owner read and
    // write lets a test remove or replace it.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

class TestTestGenerateDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void go_makesEveryTestSetAndRemovesWorkFiles();
    void afterTheRun_mainWindowTakesTheKeys();
    void progressWindow_isPaintedWhenItShows();
    void progressCancelDuringThirdOfFive_finishesItAndGivesTheRestCodeOnly_data();
    void progressCancelDuringThirdOfFive_finishesItAndGivesTheRestCodeOnly();
    void duringMerge_mainWindowStaysUsableAndNoSecondRunStarts();
    void cancelInDialog_deletesWorkFilesUpToTheLetterAfterTestNum();
    void firstPhaseFails_mergesNothingAndKeepsWorkFiles();
    void mergeFails_reportsItAndStillPutsEveryCodeSourceInPlace();
    void abortInPrompt_leavesNoFileOfTheAbortedTestAndNoError();
    void abortInPrompt_keepsTheNumberOfTestsChosen();

private:
    QString path(const QString& name) const { return m_fixture->path(name); }
    CommandTable& window() { return m_fixture->window(); }
    settings::ProgramSettings& settings() { return m_fixture->settings(); }
    // Lists the sheets, their templates and the one-letter work files, sorted by name so that a
    // test can compare the whole list. RUN.PHR and RUN.TOP match neither pattern and stay out.
    QStringList files() const {
        return QDir(m_fixture->folder()).entryList({"SHEET*", "?.TM?"}, QDir::Files, QDir::Name);
    }
    // Opens the dialog and presses GO!; the dialog's result.
    int runGo();
    // runGo, answering each characters-missing prompt with the next button of `answers`
    // (Abort once they are used up); every answer must have been given.
    int runGoAnswering(QList<int> answers);

    std::unique_ptr<GenerationWindow> m_fixture;
};

void TestTestGenerateDialog::init() {
    m_fixture = std::make_unique<GenerationWindow>(GenerationWindow::Folder::Current);
    // The templates match SHEET* as well, which is why SHEET.TPA and SHEET.TPL appear in the
    // expected lists beside the generated sheets.
    for (const char* name : {"RUN.PHR", "RUN.TOP", "SHEET.TPL", "SHEET.TPA"}) {
        copyFixture(name, path(name));
    }
    settings().Phrases = localPath(path("RUN.PHR"));
    settings().Topics = localPath(path("RUN.TOP"));
    settings().TestSheetTemplate = localPath(path("SHEET.TPL"));
    settings().AnswerSheetTemplate = localPath(path("SHEET.TPA"));
    // A character that the generated QSOs can supply, so ordinary runs pass Character Checking.
    // Tests that want the check to fail replace it with "?".
    settings().CheckCharacters = CharSet::of("Q");
    // Shown messages and queued answers are kept outside the fixture, so they would otherwise
    // carry over from one test to the next.
    mb::clear();
}

void TestTestGenerateDialog::cleanup() {
    // The window goes first, so a message raised while it closes is cleared as well.
    m_fixture.reset();
    mb::clear();
}

// Returns the dialog's result, or 0 if the dialog did not finish. The merge is over by then too,
// so callers look at the files straight away.
int TestTestGenerateDialog::runGo() {
    int result = 0;
    whenShown("TestGenerate", [&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Generate test sheets"));
        // Connected before the click, since the click may already end the dialog. The reference to
        // result stays good because dispatchCommand returns after the signal.
        connect(qobject_cast<QDialog*>(dialog), &QDialog::finished, this, [&result](int r) { result = r; });
        // GO! has id 103, which is also the result that the callers expect.
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_103"), Qt::LeftButton);
    });
    window().dispatchCommand(CmGenerateTests);
    return result;
}

// The list is taken by value, so using up the answers leaves the caller's list alone. What remains
// in it afterwards shows how many prompts were missing.
int TestTestGenerateDialog::runGoAnswering(QList<int> answers) {
    // A prompt blocks runGo in its own event loop. The timer still fires in there, so it can find
    // the prompt and answer it from outside.
    QTimer prompts;
    prompts.setInterval(1);
    connect(&prompts, &QTimer::timeout, this, [&answers] {
        QWidget* prompt = QApplication::activeModalWidget();
        // Most ticks find no prompt, or find the generation dialog on top. Those are skipped
        // without spending an answer.
        if (!prompt || prompt->objectName() != "Missing" || !prompt->isVisible()) {
            return;
        }
        // With {102, 3} the first prompt gets button 102, the second button 3, and a third would
        // get 3 again, so an unexpected prompt cannot hold up the run.
        const int next = answers.isEmpty() ? 3 : answers.takeFirst();
        QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("button_%1").arg(next)), Qt::LeftButton);
    });
    prompts.start();
    const int result = runGo();
    prompts.stop();
    // An answer left over means fewer prompts than expected. -1 then makes the caller's comparison
    // with 103 fail.
    return answers.isEmpty() ? result : -1;
}

void TestTestGenerateDialog::go_makesEveryTestSetAndRemovesWorkFiles() {
    settings().TestNum.setPosition(3);
    QCOMPARE(runGo(), 103);
    // Three tests give the letters A to C with three files each. The list would also show any .TM?
    // file, so it proves the work files gone as well.
    QCOMPARE(files(), (QStringList{"SHEET.TPA", "SHEET.TPL", "SHEETA.ANS", "SHEETA.QST", "SHEETA.TST", "SHEETB.ANS",
                                   "SHEETB.QST", "SHEETB.TST", "SHEETC.ANS", "SHEETC.QST", "SHEETC.TST"}));
    QVERIFY(mb::shown().isEmpty());
    QCOMPARE(settings().TestNum.Position, std::int16_t(3));
    QVERIFY(window().settingsStore().isChanged());
    // The window is hidden after the run and not deleted, so it can still be found as a child of
    // the main window.
    auto* progress = window().findChild<ProgressDialog*>();
    QVERIFY(progress);
    QVERIFY(!progress->isVisible());
    QCOMPARE(progress->windowTitle(), QStringLiteral("Generating tests."));
}

// The progress window took the activation; hiding it gives it back to the main window.
void TestTestGenerateDialog::afterTheRun_mainWindowTakesTheKeys() {
    window().show();
    // The main window has to be active before the run, or there would be no activation for it to
    // get back.
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    settings().TestNum.setPosition(2);
    QCOMPARE(runGo(), 103);
    QVERIFY(QFile::exists(path("SHEETB.ANS")));
    // Activation comes from the window system through later events, so the check is repeated until
    // it holds or times out.
    QTRY_COMPARE(QApplication::activeWindow(), &window());
}

// The first set is merged before any event is let through: the window must be painted by then.
void TestTestGenerateDialog::progressWindow_isPaintedWhenItShows() {
    window().show();
    ProgressDialog& progress = ProgressDialog::of(&window());
    // It overrides a virtual function and has no signals or slots, so it needs no Q_OBJECT, which
    // a local class could not have.
    struct PaintSpy final : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            painted = painted || event->type() == QEvent::Paint;
            // False lets the event go on to the window; the filter only watches.
            return false;
        }
    } spy;
    // Installed before start, as the paint being looked for happens inside that call.
    progress.installEventFilter(&spy);
    progress.start(1, 3);
    // No events are processed between start and this check, so the paint cannot have come from a
    // later turn of the event loop.
    QVERIFY(spy.painted);
    progress.finish();
}

void TestTestGenerateDialog::progressCancelDuringThirdOfFive_finishesItAndGivesTheRestCodeOnly_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("Cancel button") << "button_2";
    QTest::addRow("Escape") << "Escape";
    QTest::addRow("close box") << "close box";
}

void TestTestGenerateDialog::progressCancelDuringThirdOfFive_finishesItAndGivesTheRestCodeOnly() {
    QFETCH(QString, how);
    settings().TestNum.setPosition(5);
    ProgressDialog& progress = ProgressDialog::of(&window());
    // The bar's value counts the finished sets: 2 means that A and B are done and C is next.
    auto* bar = progress.findChild<QScrollBar*>("control_102");
    bool stillShown = false;
    // Once set B is done, the user stops the run: the click is handled before set C is merged.
    const auto watch = connect(bar, &QScrollBar::valueChanged, this, [&](int k) {
        if (k != 2) {
            return;
        }
        // Queued, so the cancel does not run inside the bar's own signal but when the run next
        // lets events through, as a real click would.
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (how == "Escape") {
                    QTest::keyClick(&progress, Qt::Key_Escape);
                } else if (how == "close box") {
                    progress.close();
                } else {
                    QTest::mouseClick(progress.findChild<QPushButton*>(how), Qt::LeftButton);
                }
                // Cancel takes effect after set C, so the window has to remain up at this point
                // and be gone once the run has returned.
                stillShown = progress.isVisible();
            },
            Qt::QueuedConnection);
    });
    QCOMPARE(runGo(), 103);
    // The second run below may bring the bar to 2 again, and the handler would then cancel that
    // run as well.
    disconnect(watch);
    QVERIFY(stillShown);
    QVERIFY(!progress.isVisible());
    // A, B and C are complete, while D and E have just their code source, the .QST file.
    QCOMPARE(files(), (QStringList{"SHEET.TPA", "SHEET.TPL", "SHEETA.ANS", "SHEETA.QST", "SHEETA.TST", "SHEETB.ANS",
                                   "SHEETB.QST", "SHEETB.TST", "SHEETC.ANS", "SHEETC.QST", "SHEETC.TST", "SHEETD.QST",
                                   "SHEETE.QST"}));

    // The window is kept for the next run, which it runs to its end.
    for (const QString& name : files()) {
        // "SHEETA.QST" has 10 characters and "SHEET.TPL" has 9, so the length keeps the templates,
        // which the next run needs.
        if (name.startsWith("SHEET") && name.size() > 9) {
            QFile::remove(path(name));
        }
    }
    settings().TestNum.setPosition(2);
    QCOMPARE(runGo(), 103);
    // One progress window, at the same address as before: the second run reused it. Its complete
    // set B shows that the earlier Cancel was forgotten.
    QCOMPARE(window().findChildren<ProgressDialog*>().size(), 1);
    QCOMPARE(window().findChild<ProgressDialog*>(), &progress);
    QCOMPARE(files(), (QStringList{"SHEET.TPA", "SHEET.TPL", "SHEETA.ANS", "SHEETA.QST", "SHEETA.TST", "SHEETB.ANS",
                                   "SHEETB.QST", "SHEETB.TST"}));
}

void TestTestGenerateDialog::duringMerge_mainWindowStaysUsableAndNoSecondRunStarts() {
    settings().TestNum.setPosition(3);
    ProgressDialog& progress = ProgressDialog::of(&window());
    auto* bar = progress.findChild<QScrollBar*>("control_102");
    bool usable = false;
    bool secondDialog = false;
    bool cursorFree = false;
    // Acts once set A is merged, while two sets are still to come, and tries to start another run
    // from there.
    const auto watch = connect(bar, &QScrollBar::valueChanged, this, [&](int k) {
        if (k != 1) {
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [&] {
                usable = window().isEnabled() && QApplication::activeModalWidget() == nullptr;
                cursorFree = QApplication::overrideCursor() == nullptr;
                // This handler waits for a dialog that must not appear. If it does, it is noted
                // and closed so the test can go on.
                QPointer<QTimer> watcher = whenShown("TestGenerate", [&](QWidget* dialog) {
                    secondDialog = true;
                    dialog->close();
                });
                window().dispatchCommand(CmGenerateTests);
                // Removes the unused handler before it can catch a later dialog. If the timer has
                // already deleted itself, the QPointer is null and the delete does nothing.
                delete watcher;
            },
            Qt::QueuedConnection);
    });
    QCOMPARE(runGo(), 103);
    disconnect(watch);
    QVERIFY(usable);
    QVERIFY(cursorFree);
    QVERIFY(!secondDialog);
    // Three complete sets and no work files: the refused command did not disturb the run in
    // progress.
    QCOMPARE(files().filter(".TST").size(), 3);
    QVERIFY(files().filter(".TM").isEmpty());
}

void TestTestGenerateDialog::cancelInDialog_deletesWorkFilesUpToTheLetterAfterTestNum() {
    settings().TestNum.setPosition(2);
    // With TestNum at 2 the letters A, B and C are cleared, one more than the tests chosen. D.TMP
    // lies beyond that and stays, and SHEETA.QST is a finished sheet and no work file.
    for (const char* name : {"A.TMP", "A.TML", "B.TML", "C.TMQ", "D.TMP", "SHEETA.QST"}) {
        // The files are empty, as their names alone decide what is deleted. Each is closed at the
        // end of its turn, before the dialog opens.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    whenShown("TestGenerate",
              [](QWidget* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("button_2"), Qt::LeftButton); });
    window().dispatchCommand(CmGenerateTests);
    QCOMPARE(files(), (QStringList{"D.TMP", "SHEET.TPA", "SHEET.TPL", "SHEETA.QST"}));
    QVERIFY(!window().settingsStore().isChanged());
}

void TestTestGenerateDialog::firstPhaseFails_mergesNothingAndKeepsWorkFiles() {
    // Starts at 4 so that the fall to 1 below can be seen: test A, the first, is the one that
    // fails.
    settings().TestNum.setPosition(4);
    settings().CheckCharacters = CharSet::of("?"); // the script never sends a question mark
    // Queued before the run, because the error box comes up inside it and needs its answer ready.
    mb::queueAnswer(IdOk);
    QCOMPARE(runGo(), 103);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().text,
             QStringLiteral("Could not generate a QSO for test A: none of its 11 attempts held "
                            "?, which Character Checking requires of every QSO."));
    QCOMPARE(mb::shown().first().caption, QStringLiteral("Error"));
    QCOMPARE(settings().TestNum.Position, std::int16_t(1));
    QVERIFY(window().settingsStore().isChanged());
    QVERIFY(files().filter(".TST").isEmpty());
    QVERIFY(files().contains("A.TMP"));
    // The progress window is created when first needed. Its absence shows that the merge did not
    // begin.
    QVERIFY(!window().findChild<ProgressDialog*>());
}

void TestTestGenerateDialog::mergeFails_reportsItAndStillPutsEveryCodeSourceInPlace() {
    settings().TestNum.setPosition(3);
    // Removed after init has pointed the settings at it, so the first phase succeeds and the merge
    // is what fails.
    QFile::remove(path("SHEET.TPA"));
    mb::queueAnswer(IdOk);
    mb::queueAnswer(IdOk);
    QCOMPARE(runGo(), 103);
    QVERIFY(!mb::shown().isEmpty());
    QCOMPARE(mb::shown().first().text, QStringLiteral("Could not generate test "));
    QCOMPARE(mb::shown().first().caption, QStringLiteral("Error"));
    const QStringList left = files();
    for (const char* name : {"SHEETA.QST", "SHEETB.QST", "SHEETC.QST"}) {
        // On failure the message lists the files that are there, which tells more than the bare
        // condition.
        QVERIFY2(left.contains(name), qPrintable(left.join(' ')));
    }
    QVERIFY(left.filter(".TM").isEmpty());
    QVERIFY(!window().findChild<ProgressDialog*>()->isVisible());
}

// Ignore on test 1, Abort on test 2: the user gave test 2 up, so there is no error box for
// it and no file of it; set A is whole.
void TestTestGenerateDialog::abortInPrompt_leavesNoFileOfTheAbortedTestAndNoError() {
    settings().TestNum.setPosition(2);
    // These two settings make a missing character bring up the prompt instead of the error box of
    // a failed first phase.
    settings().MissingReplaceQso = 0;
    settings().MissingShowMessage = 1;
    settings().CheckCharacters = CharSet::of("?"); // the script never sends a question mark
    QCOMPARE(runGoAnswering({102, 3}), 103);       // Ignore, Abort
    QCOMPARE(mb::shown().size(), 0);
    // Ignore lets test 1 through without the character, so its three files exist. Nothing with the
    // letter B is left, neither sheets nor work files.
    QCOMPARE(files(), (QStringList{"SHEET.TPA", "SHEET.TPL", "SHEETA.ANS", "SHEETA.QST", "SHEETA.TST"}));
}

// Chose 3, Abort on test 2: the next run offers 3 tests again.
void TestTestGenerateDialog::abortInPrompt_keepsTheNumberOfTestsChosen() {
    settings().TestNum.setPosition(3);
    settings().MissingReplaceQso = 0;
    settings().MissingShowMessage = 1;
    settings().CheckCharacters = CharSet::of("?"); // the script never sends a question mark
    QCOMPARE(runGoAnswering({102, 3}), 103);       // Ignore, Abort
    // Unlike a failed first phase, which sets the number to 1, an abort by the user keeps the 3,
    // and the settings are still marked as changed.
    QCOMPARE(settings().TestNum.Position, std::int16_t(3));
    QVERIFY(window().settingsStore().isChanged());
}

QTEST_MAIN(TestTestGenerateDialog)
#include "test_test_generate_dialog.moc"
