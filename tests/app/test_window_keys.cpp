// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the program's windows, pressed on the real windows: F1 in every box shows the
// topic of that box, or of the window it stands over; Shift+F1 in an editor starts help mode
// there; the score window's Tab reaches its buttons and Esc closes it; and no two items of
// one window or one menu share an Alt key; dialogs keep their size, and the windows of a
// code source carry glyphs on their buttons.
#include "app/command_wiring.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "dialogs/progress_dialog.h"
#include "help/help.h"
#include "help/help_mode.h"
#include "help/help_window.h"
#include "help/test_help_lookup.h"
#include "scoring/class_window.h"
#include "scoring/copy_window.h"
#include "scoring/score_window.h"
#include "scoring/scoring_job.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/taviq_style.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/window_walker.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"
#include "textfiles/print_abort_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace taviq;
using taviq::test::HelpLookup;

namespace {

// Drives the real main window and the windows it opens with simulated keys, and compares what the
// help window then shows with the topic that HelpLookup gives for a context number. init builds a
// fresh temporary folder, settings file and main window for each test row, and cleanup takes them
// down in a fixed order. The free functions return lists of faults, empty when nothing is wrong,
// so they can be chained with << and handed to a WindowWalker as its check. Modal boxes block the
// code that opens them, so the keys for these are pressed from a timer queued beforehand.
const QByteArray kSource = "@20,15\r\nHELLO WORLD 73\r\n";

// An empty QUrl stands for no help window at all, so a test can also check that nothing was shown.
// cleanup quits help after each row, so a topic left by an earlier row cannot pass for a new one.
QUrl shownTopic() {
    return help::help_testing::window() ? help::help_testing::window()->currentTopic() : QUrl();
}

// The letter that Alt and an underlined letter give ("&&" is a plain "&").
QChar AltKey(const QString& text) {
    // The bound i + 1 < size leaves out a lone & at the end of a text, which has no letter after
    // it to underline.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                // Upper case makes "&copy" and "&Copy" the same key, as they are on the keyboard.
                return text[i + 1].toUpper();
            }
            // Steps over the second & of a pair. In "Save && &Close" the pair is passed and the
            // next & gives C; without this step "A&&B" would wrongly give B.
            ++i;
        }
    }
    // A null QChar means that the text has no Alt key, and SharedAltKeys leaves such texts out.
    return {};
}

// Items that share an Alt key, as "Alt+C: &Character speed:, &Copy".
QStringList SharedAltKeys(const QStringList& texts, const QString& where) {
    // Keeps the whole captions under each key, so that a fault can name the items that clash. The
    // map is sorted by key, which gives the faults a stable order.
    QMap<QChar, QStringList> byKey;
    for (const QString& text : texts) {
        if (const QChar key = AltKey(text); !key.isNull()) {
            byKey[key] << text;
        }
    }
    QStringList faults;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (it.value().size() > 1) {
            // The arg call with three values fills the places in one pass, so a caption that
            // itself contains "%1" is not filled in again. With a prefix the result reads "menu
            // &File: Alt+S: &Save, &Setup".
            faults << QStringLiteral("%1Alt+%2: %3").arg(where, it.key(), it.value().join(QStringLiteral(", ")));
        }
    }
    return faults;
}

// Compares the items of one menu only with each other and calls itself for each submenu, because
// the keys of a submenu count only while that submenu is open. Hidden items and separators take no
// part.
QStringList SharedAltKeysInMenu(const QMenu& menu) {
    QStringList texts;
    QStringList faults;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            texts << action->text();
            if (action->menu() != nullptr) {
                faults << SharedAltKeysInMenu(*action->menu());
            }
        }
    }
    return faults << SharedAltKeys(texts, QStringLiteral("menu %1: ").arg(menu.title()));
}

// The window's own controls that an Alt key reaches, its menu titles with them, and each
// of its menus on its own.
QStringList SharedAltKeysInWindow(QWidget* window) {
    QStringList texts;
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren also returns the contents of dialogs and other windows that this window
        // owns; comparing window() keeps them out. isVisibleTo asks whether the control would show
        // if the window did, so the check does not need the window on screen, and controls on a
        // tab page that is not in front are passed over.
        if (w->window() != window || !w->isVisibleTo(window)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            // Only a label with a buddy acts on its Alt key, by handing the focus to that buddy;
            // an & in another label would claim nothing.
            texts << label->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            texts << group->title();
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // Each tab counts, not just the one in front, since the key of a tab works whichever
            // page is showing.
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i);
            }
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            // The titles on the bar go into the same list as the controls, because both answer to
            // Alt while no menu is open. The items inside a menu are compared apart from them.
            for (const QAction* action : bar->actions()) {
                texts << action->text();
                if (action->menu() != nullptr) {
                    faults << SharedAltKeysInMenu(*action->menu());
                }
            }
        }
    }
    return faults << SharedAltKeys(texts, QString());
}

// A dialog holds its size (no maximise button, no border to drag), unless it asked to
// be resizable.
QStringList DialogThatResizes(QWidget* window) {
    // Passes what is no dialog, a dialog with the taviqResizable property set, and one whose
    // smallest and largest sizes are equal, which is how Qt expresses a fixed size.
    if (qobject_cast<QDialog*>(window) == nullptr || window->property("taviqResizable").toBool() ||
        window->minimumSize() == window->maximumSize()) {
        return {};
    }
    return {QStringLiteral("the dialog can be resized and maximised")};
}

// The check that the walkers apply to a window. It joins the clashes of keys and the fault of
// size, so one failing row reports both.
QStringList WindowFaults(QWidget* window) {
    return SharedAltKeysInWindow(window) << DialogThatResizes(window);
}

// Every button shows one of the program's glyphs beside its caption.
QStringList ButtonWithoutGlyph(QWidget* window) {
    QStringList faults;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        // Buttons of windows owned by this one are left out, as are hidden buttons; the walker is
        // expected to meet other windows in their own right.
        if (button->window() == window && button->isVisibleTo(window) && button->icon().isNull()) {
            faults << QStringLiteral("no glyph on ") + button->text();
        }
    }
    return faults;
}

} // namespace

// Qt Test runs init and cleanup around each row of each test, so no row sees the windows, files or
// scores of another. The private helpers above the slots are not run as tests.
class TestWindowKeys : public QObject {
    Q_OBJECT

private:
    HelpLookup m_lookup;
    // Declared before m_window, so that even without cleanup the window would be destroyed first,
    // while its folder still exists.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::MainWindow> m_window;
    // The current folder is a property of the whole process; it is kept here so that cleanup can
    // put it back.
    QString m_previousFolder;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    textfiles::TextFileWindow* openEditor(bool changed = false) {
        auto* editor = textfiles::OpenTextFileWindow(m_window.get(), QStringLiteral("View/Edit code for test"),
                                                     path("T.QST"), QStringLiteral("*.QST"), help::HcViewCode);
        if (changed) {
            // Inserting at the cursor, which is at the start after opening, turns the text into
            // "CQ @20,15...". It also marks the document as changed, so closing the editor has
            // something to ask about.
            editor->editArea()->insertPlainText(QStringLiteral("CQ "));
        }
        return editor;
    }

    // Runs what opens a modal box; F1 is pressed in the box, where the focus is, and the box
    // is closed. The topic shown then.
    QUrl f1InTheModalBoxOf(const std::function<void()>& open) {
        QUrl shown;
        bool pressed = false;
        // Queued before open() is called, because open() may not return until the box is closed.
        // The timer then fires inside the box's own event loop. A failed wait in the lambda leaves
        // only the lambda, with pressed still false.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            QWidget* box = QApplication::activeModalWidget();
            // A box in which nothing has the focus gets the key itself.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            // The topic is read while the box is still up, and only then is the box closed, which
            // lets open() return.
            shown = shownTopic();
            pressed = true;
            test::endAnyway(box);
        });
        open();
        // The macro contains a plain return, which a function that returns a QUrl cannot hold, so
        // it sits in a lambda of its own. The wait also gives the timer its turn when open() came
        // back without blocking.
        [&] { QTRY_VERIFY(pressed); }();
        return shown;
    }

    // The score window of a copy, once it is scored.
    scoring::ScoreWindow* scoreWindow() {
        // The copy lacks one L of HELLO, so the score has a mistake in it. The window does not
        // have to be there when ScoreCopy returns, hence the wait of up to ten seconds. When it
        // fails to come the result is null, which the callers check.
        scoring::ScoreCopy(*m_window, path("T.QST"), "HELO WORLD 73", QStringLiteral("typed"));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<scoring::ScoreWindow*>() != nullptr, 10000); }();
        return m_window->findChild<scoring::ScoreWindow*>();
    }

    // A window that stays open: F1 in the widget.
    static QUrl f1In(QWidget* widget) {
        // keyClick delivers the key before it returns, so no timer is needed where nothing blocks.
        QTest::keyClick(widget, Qt::Key_F1);
        return shownTopic();
    }

private slots:
    void initTestCase() {
        // A failure here stops the whole run, since Qt Test runs no test after a failed
        // initTestCase. Without the lookup there would be no expected topics to compare with.
        QVERIFY(m_lookup.isOpen());
        shell::ApplyTaviqLook(*qApp);
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_previousFolder = QDir::currentPath();
        // Relative file names used by the program now end up in the temporary folder.
        QDir::setCurrent(m_dir->path());
        const QDir dist(qEnvironmentVariable("TAVIQ_DIST"));
        // Copies the files of the folder named by TAVIQ_DIST, without its subfolders, so that the
        // program works on copies.
        for (const QString& name : dist.entryList(QDir::Files)) {
            QFile::copy(dist.filePath(name), path(name));
        }
        // Written after the copying, so the tests get this text even if the folder copied from
        // holds a T.QST too.
        test::writeBytes(path("T.QST"), kSource);
        // Both windows are pointed at one file in the temporary folder, so scoring in a test does
        // not touch a history outside it. This has to come before any such window opens.
        scoring::score_window_testing::setHistoryFile(QFile::encodeName(path("scores.csv")).toStdString());
        scoring::class_window_testing::setHistoryFile(QFile::encodeName(path("scores.csv")).toStdString());
        m_window = std::make_unique<app::MainWindow>(QFile::encodeName(path("TAVIQ.INI")).toStdString());
        // Comes before any dispatchCommand in the tests, which rely on the commands being
        // connected.
        app::WireCommands(*m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        // Help goes first, then the main window with what it owns, while their files still exist.
        // The current folder is restored before m_dir is reset, as some systems refuse to remove a
        // folder in use. The last two calls drop answers left over for message boxes and file
        // dialogs, which would otherwise reach the next row.
        help::Help::quit();
        m_window.reset();
        QDir::setCurrent(m_previousFolder);
        m_dir.reset();
        shell::message_box_testing::clear();
        textfiles::file_dialog_testing::clear();
    }

    // The boxes that have no Help button of their own, and the windows beside the main window.
    void f1_showsTheTopicOfTheBoxOrOfTheWindowBeneath_data() {
        // The word in this column picks the branch of the test below; a row with a word that no
        // branch knows would fall through to the class scores.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("context");
        QTest::addRow("Search") << "Search" << int(help::HcSearchBox);
        QTest::addRow("Replace") << "Replace" << int(help::HcSearchBox);
        QTest::addRow("File changed over an editor") << "File changed" << int(help::HcViewCode);
        QTest::addRow("Print preview") << "Print preview" << int(help::HcPrintPreview);
        QTest::addRow("Printing") << "Printing" << int(help::HcPrinting);
        QTest::addRow("About") << "About" << int(help::HcAbout);
        QTest::addRow("Generate lesson") << "Lesson" << int(help::HcGenerateLesson);
        QTest::addRow("progress of a test run") << "Progress" << int(help::HcGenerateTests);
        QTest::addRow("Copy window, focus on Score") << "Copy" << int(help::HcCopyWindow);
        QTest::addRow("score window") << "Score" << int(help::HcScoreWindow);
        QTest::addRow("a message over the score window") << "Score message" << int(help::HcScoreWindow);
        QTest::addRow("Class scores") << "Class scores" << int(help::HcClassScores);
    }
    void f1_showsTheTopicOfTheBoxOrOfTheWindowBeneath() {
        QFETCH(QString, box);
        QFETCH(int, context);
        QUrl shown;
        if (box == "Search" || box == "Replace") {
            textfiles::TextFileWindow* editor = openEditor();
            shown = f1InTheModalBoxOf(
                [&] { editor->runCommand(box == "Search" ? textfiles::EdFind : textfiles::EdReplace); });
        } else if (box == "File changed") {
            // The editor has unsaved text, so leaving it brings up a question. That question has
            // no topic of its own, and F1 must give the topic of the editor beneath.
            textfiles::TextFileWindow* editor = openEditor(true);
            shown = f1InTheModalBoxOf([&] { editor->runCommand(textfiles::EdExit); });
        } else if (box == "Print preview") {
            textfiles::TextFileWindow* editor = openEditor();
            shown = f1InTheModalBoxOf([&] { editor->runCommand(textfiles::EdPrintPreview); });
        } else if (box == "Printing") {
            textfiles::PrintAbortDialog printing(m_window.get());
            // Opened with show, not exec, so the call returns at once and f1In is enough.
            printing.show();
            shown = f1In(&printing);
        } else if (box == "About") {
            shown = f1InTheModalBoxOf([&] { m_window->dispatchCommand(shell::CmAbout); });
        } else if (box == "Lesson") {
            shown = f1InTheModalBoxOf([&] { m_window->dispatchCommand(shell::CmGenerateLesson); });
        } else if (box == "Progress") {
            auto& progress = dialogs::ProgressDialog::of(m_window.get());
            progress.start(1, 3);
            shown = f1In(&progress);
            // Ends the progress before the row does, because the dialog is obtained from the main
            // window and is not a local object.
            progress.finish();
        } else if (box == "Copy") {
            scoring::CopyWindow* copy = scoring::OpenCopyWindow(*m_window, path("T.QST"));
            // The button is found by its object name, not its caption, so a changed wording or
            // glyph leaves the test intact.
            shown = f1In(copy->findChild<QPushButton*>(QStringLiteral("score")));
        } else if (box.startsWith("Score")) {
            // Both rows whose word starts with "Score" need a scored copy; they part only over
            // whether a message stands above the window.
            scoring::ScoreWindow* score = scoreWindow();
            QVERIFY(score);
            if (box == "Score message") {
                shown = f1InTheModalBoxOf([&] { score->practiseThese(); });
            } else {
                shown = f1In(score->findChild<QTableWidget*>(QStringLiteral("characterTable")));
            }
        } else {
            shown = f1In(scoring::ShowClassScores(*m_window));
        }
        QCOMPARE(shown, m_lookup.context(context));
    }

    // Help mode in an editor: Shift+F1 in its text, then a command shows its topic and
    // does not run (the print preview does not open).
    void shiftF1InAnEditor_thenACommand_showsItsTopic_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("context");
        // The commands are given by number, since the test looks up the action by a name made from
        // it. Several commands may lead to one topic, as New and Exit do here.
        QTest::addRow("Print preview") << int(textfiles::EdPrintPreview) << int(help::HcPrintPreview);
        QTest::addRow("Open") << int(textfiles::EdOpen) << int(help::HcEditorOpen);
        QTest::addRow("Save As") << int(textfiles::EdSaveAs) << int(help::HcEditorSave);
        QTest::addRow("Export as PDF") << int(textfiles::EdExportPdf) << int(help::HcExportPdf);
        QTest::addRow("Listen") << int(textfiles::EdListen) << int(help::HcListenWindow);
        QTest::addRow("Replace") << int(textfiles::EdReplace) << int(help::HcSearchBox);
        QTest::addRow("New: the editor's own topic") << int(textfiles::EdNew) << int(help::HcViewCode);
        QTest::addRow("Exit: the editor's own topic") << int(textfiles::EdExit) << int(help::HcViewCode);
    }
    void shiftF1InAnEditor_thenACommand_showsItsTopic() {
        QFETCH(int, command);
        QFETCH(int, context);
        // Opened with a change, so that a command such as Exit, if it did run, would have unsaved
        // text to deal with and leave a trace.
        textfiles::TextFileWindow* editor = openEditor(true);
        QTest::keyClick(editor->editArea(), Qt::Key_F1, Qt::ShiftModifier);
        // Entering help mode shows no topic yet; the topic must come from the command that
        // follows.
        QVERIFY(shownTopic().isEmpty());
        QCOMPARE(editor->cursor().shape(), Qt::BitmapCursor); // the help cursor
        // A box that opened all the same is noted and closed, so that the test goes on.
        bool boxOpened = false;
        // Queued before the trigger, because a modal box would hold trigger() until something
        // closes it; the timer fires in the event loop of such a box.
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxOpened = true;
                test::endAnyway(box);
            }
        });
        // The action is named after its number, such as "command_" followed by the value of
        // EdOpen.
        editor->findChild<QAction*>(QStringLiteral("command_%1").arg(command))->trigger();
        QCOMPARE(shownTopic(), m_lookup.context(context));
        QVERIFY(!boxOpened);
        QVERIFY(editor->isVisible());
        // The text still has the inserted "CQ " and nothing else has changed, so the command did
        // not run. The file's \r\n line ends appear as \n, as toPlainText gives them.
        QCOMPARE(editor->editArea()->toPlainText(), QStringLiteral("CQ @20,15\nHELLO WORLD 73\n"));
        // A single command ends help mode, and the cursor returns with it.
        QCOMPARE(editor->cursor().shape(), Qt::ArrowCursor);
    }

    void shiftF1InAnEditor_thenEscape_leavesHelpMode() {
        textfiles::TextFileWindow* editor = openEditor();
        QTest::keyClick(editor->editArea(), Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(editor->cursor().shape(), Qt::BitmapCursor);
        QTest::keyClick(editor->editArea(), Qt::Key_Escape);
        QCOMPARE(editor->cursor().shape(), Qt::ArrowCursor);
        // Plain F1 after Esc must act as usual again; a mode still on would not be told from the
        // cursor alone.
        QTest::keyClick(editor->editArea(), Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.context(help::HcViewCode));
        // The mode is held by the main window and not by the editor, so its state is asked for
        // there.
        QVERIFY(!m_window->helpMode()->isOn());
    }

    // Tab walks out of the table of characters on to the chart and the buttons, and back
    // round; Esc closes the window.
    void scoreWindow_tabReachesEveryButton_andEscCloses() {
        // A QPointer turns null when the window is deleted, which is how the end of this test sees
        // the closing.
        QPointer<scoring::ScoreWindow> score = scoreWindow();
        QVERIFY(score);
        // Starts in the table because a table by default keeps Tab for moving between its cells,
        // which would trap the focus there.
        score->findChild<QTableWidget*>(QStringLiteral("characterTable"))->setFocus();
        QSet<QString> reached;
        // Twenty presses are a limit, so that a focus that never moves on ends in a failed check
        // and not in an endless loop. The set holds the names in whatever order they are reached.
        for (int i = 0; i < 20 && score->focusWidget(); ++i) {
            QTest::keyClick(score->focusWidget(), Qt::Key_Tab);
            reached << score->focusWidget()->objectName();
        }
        for (const char* button : {"practiseThese", "print", "saveAsText", "close", "help", "studentName"}) {
            QVERIFY2(reached.contains(QLatin1String(button)), qPrintable(QStringList(reached.values()).join(' ')));
        }
        score->findChild<QLineEdit*>(QStringLiteral("studentName"))->setText(QStringLiteral("Ann"));
        score->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(score));
        // Esc goes to whichever control the last Tab ended on. The window has to be active first,
        // since keys belong to the active window.
        QTest::keyClick(score->focusWidget(), Qt::Key_Escape);
        // Waits, because deletion after closing can be left to the event loop.
        QTRY_VERIFY(score.isNull());
    }

    // Compares with an empty list, so a failure prints the clash itself.
    void mainWindow_andItsMenus_giveEachAltKeyOnce() { QCOMPARE(SharedAltKeysInWindow(m_window.get()), QStringList()); }

    // Every window a command opens, and those it leads to; its dialogs keep their size.
    void everyWindow_givesEachAltKeyOnce_andDialogsKeepTheirSize_data() {
        QTest::addColumn<int>("id");
        // The rows are made from the menu's own table, so an entry added there is tested without a
        // change here. Entries without a text or with id 0 give no command to send, and CmExit
        // would end the main window under test.
        for (const app::MenuEntry& entry : app::MainMenuEntries()) {
            if (entry.text != nullptr && entry.id != 0 && entry.id != shell::CmExit) {
                QTest::addRow("%s", entry.text) << entry.id;
            }
        }
    }
    void everyWindow_givesEachAltKeyOnce_andDialogsKeepTheirSize() {
        QFETCH(int, id);
        // Set up before the command is sent, because the command may block in a modal box and the
        // walker has to be at work by then.
        test::WindowWalker walker(m_window.get(), WindowFaults);
        m_window->dispatchCommand(id);
        QTRY_VERIFY_WITH_TIMEOUT(walker.allClosed(), 10000);
        QVERIFY2(walker.faults().isEmpty(), qPrintable(walker.faults().join(QLatin1Char('\n'))));
    }

    // The windows of a code source: their buttons carry glyphs as the dialogs' do.
    void windowsOfACodeSource_giveEachAltKeyOnce_andGlyphsOnButtons_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : {"Listen", "Copy", "Score"}) {
            QTest::addRow("%s", window) << QString::fromLatin1(window);
        }
    }
    void windowsOfACodeSource_giveEachAltKeyOnce_andGlyphsOnButtons() {
        QFETCH(QString, window);
        test::WindowWalker walker(m_window.get(),
                                  [](QWidget* shown) { return WindowFaults(shown) << ButtonWithoutGlyph(shown); });
        if (window == "Listen") {
            // Answers the file dialog in advance; the command would otherwise wait for someone to
            // choose a file.
            textfiles::file_dialog_testing::setNextFileName(path("T.QST"));
            m_window->dispatchCommand(shell::CmListenCode);
        } else if (window == "Copy") {
            scoring::OpenCopyWindow(*m_window, path("T.QST"));
        } else {
            scoring::ScoreCopy(*m_window, path("T.QST"), "HELO WQRLD 73", QStringLiteral("typed"));
            // While the job runs there may be no window yet, and the walker could report
            // everything closed before the score window has come up.
            QTRY_VERIFY(!m_window->findChild<scoring::ScoringJob*>()); // the score window is up
        }
        QTRY_VERIFY_WITH_TIMEOUT(walker.allClosed(), 10000);
        // Guards against an empty success: with no window met there would be no faults either.
        QVERIFY(!walker.titles().isEmpty());
        QVERIFY2(walker.faults().isEmpty(), qPrintable(walker.faults().join(QLatin1Char('\n'))));
    }
};

// Creates a QApplication, which the widgets need, before the tests run.
QTEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"
