// SPDX-License-Identifier: GPL-3.0-or-later
// The windows opened from the main window, driven as a user drives them on a small laptop's
// screen (1280 x 800, set for the offscreen platform): each opens wholly on the screen, and
// closing one gives the activation, and the focus, back to the window the user came from.
#include "app/command_wiring.h"
#include "app/main_window.h"
#include "help/help.h"
#include "help/help_window.h"
#include "listen/listen_window.h"
#include "scoring/copy_window.h"
#include "scoring/score_window.h"
#include "scoring/scoring_job.h"
#include "shell/gui_ids.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "textfiles/editor_window.h"
#include "textfiles/help_edit.h"
#include "textfiles/print_target.h"
#include "textfiles/text_printer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq;

namespace {

// openCopy() types the same text in lower case.
const QByteArray kQso = "@20,15\r\nCQ CQ DE G4ABC K\r\n";

// A printer that takes every page.
class QuietPrinter final : public textfiles::PrintTarget {
public:
    // No step reports a failure, so the Print row runs through without an error message getting in
    // the way of the focus.
    bool startDocument(const QString&) override { return true; }
    int fontHeight() const override { return 10; }
    // At 10 units a line and 10 a character, a page holds 10000 lines of 10000 characters, far
    // more than these tests print.
    int printableHeight() const override { return 100000; }
    int printableWidth() const override { return 100000; }
    int textWidth(const QString& text) const override { return 10 * static_cast<int>(text.size()); }
    void drawText(int, int, const QString&) override {}
    bool newPage() override { return true; }
    bool endDocument() override { return true; }
};

// Text for a failed check, such as "Title at 10,20 300x200", measured with the window frame.
QString placeOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(window->windowTitle())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

} // namespace

// The helpers open the windows as a chain: a menu command opens Listen, its button opens Copy, and
// Copy's button opens Score. Each step needs the window of the step before. A helper returns null
// on failure, as QVERIFY cannot be used in a function that returns a value, and the test checks
// the result.
class TestChildWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::MainWindow> m_window;

    // Relies on the QSO file name that init() puts in the settings.
    listen::ListenWindow* openListen() {
        m_window->dispatchCommand(shell::CmListenQso);
        auto* listen = m_window->findChild<listen::ListenWindow*>();
        return listen && QTest::qWaitForWindowExposed(listen) ? listen : nullptr;
    }
    scoring::CopyWindow* openCopy(listen::ListenWindow* listen) {
        QTest::mouseClick(listen->findChild<QPushButton*>("copy"), Qt::LeftButton);
        auto* copy = m_window->findChild<scoring::CopyWindow*>();
        if (copy) {
            // Typed before the Score button is used, so that there is a copy to score.
            QTest::keyClicks(copy->editArea(), "cq cq de g4abc k");
        }
        return copy;
    }
    scoring::ScoreWindow* openScore(scoring::CopyWindow* copy) {
        QTest::mouseClick(copy->findChild<QPushButton*>("score"), Qt::LeftButton);
        // The copy is scored in the background; the score window opens when it is done.
        if (!QTest::qWaitFor([this] { return !m_window->findChild<scoring::ScoringJob*>(); })) {
            // The job is still there after qWaitFor's default of five seconds.
            return nullptr;
        }
        auto* score = m_window->findChild<scoring::ScoreWindow*>();
        if (score) {
            score->findChild<QLineEdit*>("studentName")->setText("Ann"); // closes without a question
        }
        return score;
    }
    // A failed QVERIFY returns only from this helper; the calling test goes on, though it is
    // already marked as failed.
    static void activate(QWidget* window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        test::writeBytes(m_dir->filePath("T.QSO"), kQso);
        help::Help::setHelpFileName(test::binPath("Taviq.qch"));
        scoring::score_window_testing::setHistoryFile((m_dir->path() + "/scores.csv").toStdString());
        // Replaces the real printer, so that Print neither needs a device nor puts paper out.
        textfiles::text_printer_testing::setTargetFactory([] { return std::make_unique<QuietPrinter>(); });
        m_window = std::make_unique<app::MainWindow>((m_dir->path() + "/TAVIQ.INI").toStdString());
        app::WireCommands(*m_window);
        m_window->settingsStore().settings().QSOFilename = m_dir->filePath("T.QSO").toStdString();
    }
    void cleanup() {
        help::Help::quit();
        // The window goes before the printer factory and the folder, since it may use both while
        // it closes.
        m_window.reset();
        textfiles::text_printer_testing::setTargetFactory({});
        m_dir.reset();
    }

    void everyWindow_opensWhollyOnTheScreen_data() {
        QTest::addColumn<bool>("smallAtTheBottomRight"); // the main window; else maximised
        QTest::addRow("main window maximised") << false;
        QTest::addRow("main window small, at the bottom right") << true;
    }
    void everyWindow_opensWhollyOnTheScreen() {
        QFETCH(bool, smallAtTheBottomRight);
        const QRect area = m_window->screen()->availableGeometry();
        // The checks below depend on this screen size, so a platform set up differently fails here
        // with a clear reason.
        QCOMPARE(area.size(), QSize(1280, 800));
        if (smallAtTheBottomRight) {
            // On a screen from 0,0 to 1279,799 the window starts at 1019,599 and ends at 1258,778.
            // A child placed at a plain offset from it would run off the screen.
            m_window->setGeometry(QRect(area.bottomRight() - QPoint(260, 200), QSize(240, 180)));
            m_window->show();
        } else {
            m_window->showAtStart();
        }
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        listen::ListenWindow* listen = openListen();
        QVERIFY(listen);
        scoring::CopyWindow* copy = openCopy(listen);
        QVERIFY(copy);
        scoring::ScoreWindow* score = openScore(copy);
        QVERIFY(score);
        textfiles::FileEditorWindow* editor = textfiles::OpenTextFileWindow(
            m_window.get(), "View/Edit QSO", m_dir->filePath("T.QSO"), "*.QSO", help::HcListenWindow);
        QTest::keyClick(listen, Qt::Key_F1);
        QTRY_VERIFY(help::help_testing::window() && help::help_testing::window()->isVisible());
        for (const QWidget* window :
             std::initializer_list<const QWidget*>{listen, copy, score, editor, help::help_testing::window()}) {
            // Retried, because a window may be moved after it is first shown; the frame is
            // measured, so the title bar has to fit as well.
            QTRY_VERIFY2(area.contains(window->frameGeometry()), qPrintable(placeOf(window)));
        }
        // The Copy window does not cover the Listen window's controls where the screen has room.
        QVERIFY2(!copy->frameGeometry().intersects(listen->frameGeometry()) ||
                     listen->width() + copy->width() > area.width(),
                 qPrintable(placeOf(copy) + " / " + placeOf(listen)));
    }

    void closingAWindow_givesTheFocusBackWhereItWas_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("action");
        QTest::addRow("help from an editor") << "editor"
                                             << "help";
        QTest::addRow("help from the Listen window") << "listen"
                                                     << "help";
        QTest::addRow("help from the score window") << "score"
                                                    << "help";
        QTest::addRow("the score window's Print") << "score"
                                                  << "print";
        // Here "from" is the Copy window, the one that should get the focus back, and not the one
        // that is closed.
        QTest::addRow("the score window's Close") << "copy"
                                                  << "close score";
    }
    void closingAWindow_givesTheFocusBackWhereItWas() {
        QFETCH(QString, from);
        QFETCH(QString, action);
        m_window->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        listen::ListenWindow* listen = openListen();
        QVERIFY(listen);
        scoring::CopyWindow* copy = openCopy(listen);
        QVERIFY(copy);
        // A guarded pointer, because closing the score window may delete it; the check after the
        // click accepts both a deleted and a hidden window.
        QPointer<scoring::ScoreWindow> score = openScore(copy);
        QVERIFY(score);
        textfiles::FileEditorWindow* editor = textfiles::OpenTextFileWindow(
            m_window.get(), "View/Edit QSO", m_dir->filePath("T.QSO"), "*.QSO", help::HcListenWindow);
        QWidget* window = nullptr;
        QWidget* focused = nullptr;
        if (from == "editor") {
            window = editor;
            focused = editor->editArea();
        } else if (from == "listen") {
            window = listen;
            focused = listen->findChild<QSpinBox*>("tone");
        } else if (from == "score") {
            window = score;
            // The cast gives both branches a common type, as QPushButton* and QLineEdit* have none
            // of their own.
            focused = action == "print" ? static_cast<QWidget*>(score->findChild<QPushButton*>("print"))
                                        : score->findChild<QLineEdit*>("studentName");
        } else {
            window = copy;
            focused = copy->editArea();
        }
        activate(window);
        focused->setFocus();
        // Confirms the starting point; without it the last check could not tell focus given back
        // from focus that was never there.
        QTRY_COMPARE(QApplication::focusWidget(), focused);

        if (action == "help") {
            QTest::keyClick(focused, Qt::Key_F1);
            // Help must have taken the activation before it is closed, or there would be nothing
            // to give back.
            QTRY_VERIFY(help::help_testing::window() && help::help_testing::window()->isActiveWindow());
            help::help_testing::window()->close();
        } else if (action == "print") {
            // Space presses the focused Print button, so the focus starts on the very control that
            // is used.
            QTest::keyClick(focused, Qt::Key_Space);
        } else {
            // The Copy window was active just before, which makes it the window the user came from
            // when Score closes.
            activate(score);
            QTest::mouseClick(score->findChild<QPushButton*>("close"), Qt::LeftButton);
            QTRY_VERIFY(!score || !score->isVisible());
        }

        // Both are retried, since activation and focus change through events that arrive after the
        // close.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QTRY_COMPARE(QApplication::focusWidget(), focused);
    }
};

QTEST_MAIN(TestChildWindows)
#include "test_child_windows.moc"
