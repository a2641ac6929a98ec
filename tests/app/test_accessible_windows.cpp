// SPDX-License-Identifier: GPL-3.0-or-later
// Every window and dialog the program can open, read through Qt's accessibility interfaces
// as a screen reader reads them: no control a user can reach is left without a name and a
// role, no label or button cuts its text off, at the usual font size and at twice it, and
// the menu commands carry their hints.
#include "app/command_wiring.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "dialogs/missing_prompt.h"
#include "dialogs/progress_dialog.h"
#include "help/help.h"
#include "help/help_window.h"
#include "scoring/copy_window.h"
#include "scoring/score_window.h"
#include "scoring/scoring_job.h"
#include "shell/accessibility.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/taviq_style.h"
#include "support/accessible_tree.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/window_walker.h"
#include "textfiles/file_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace taviq;
using namespace taviq::app;

namespace {

// What a screen reader would miss in a window.
QStringList unreadableParts(QWidget* window) {
    // An empty result means that the window reads well; the walker collects these lines as its
    // faults.
    QStringList faults = test::unreadableControls(window);
    for (const QString& cut : test::clippedTexts(window)) {
        faults << QStringLiteral("cut off: ") + cut;
    }
    if (QAccessible::queryAccessibleInterface(window)->text(QAccessible::Name).isEmpty()) {
        faults << QStringLiteral("the window has no name");
    }
    return faults;
}

// The text behind the Listen, Copy and Score rows; the typed copy in the Score row is a faulty
// version of it.
const QByteArray kSource = "@20,15\r\nHELLO WORLD 73\r\n";

} // namespace

// Each row gets a new folder, which becomes the current one, and a new main window; cleanup()
// undoes both and the font size. Most tests go through walk(), which lets a WindowWalker inspect
// and close whatever the tested action opens, and then check the list of faults that it returns.
class TestAccessibleWindows : public QObject {
    Q_OBJECT

private:
    // Must outlive m_window, whose settings file lies in it. cleanup() resets them in that order,
    // and the order of declaration gives the same on destruction.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    QString m_previousFolder;
    // The usual size, read once in initTestCase() and the base of every scaling.
    qreal m_pointSize = 0;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // As a desktop set to a larger font: the windows made from now on take it.
    void setFontScale(int scale) const {
        // Scales the stored size and not the current one, so repeated calls do not add up: from 9
        // points, scale 2 gives 18 however often it is set, and scale 1 gives 9 again.
        QFont font = QApplication::font();
        font.setPointSizeF(m_pointSize * scale);
        QApplication::setFont(font);
    }

    // Runs what may open windows, walking each; they are all closed afterwards.
    QStringList walk(const std::function<void()>& open, QStringList* titles = nullptr) {
        // The walker must exist before open() runs, because open() may sit in a modal dialog's
        // event loop until the walker closes that dialog.
        test::WindowWalker walker(m_window.get(), unreadableParts);
        open();
        // QTRY_VERIFY leaves its function with a bare return, which does not fit one that returns
        // a list, hence the lambda. If the wait fails, the test is marked as failed, but walk()
        // still goes on and returns the faults found so far.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(walker.allClosed(), 10000); }();
        if (titles) {
            *titles = walker.titles();
        }
        return walker.faults();
    }

private slots:
    void initTestCase() {
        shell::ApplyTaviqLook(*qApp);
        // Read after the look is applied, so that a font set by the look counts as the usual one.
        m_pointSize = QApplication::font().pointSizeF();
        shell::InstallAccessibility();
        // No screen reader is attached during a test run, so accessibility is switched on by hand.
        QAccessible::setActive(true);
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_previousFolder = QDir::currentPath();
        // The commands look for files such as TAVIQ.TOP in the current folder, so the folder must
        // change before any command runs.
        QDir::setCurrent(m_dir->path());
        // The shipped sample files, so that the commands open their windows, not only errors.
        const QDir dist(qEnvironmentVariable("TAVIQ_DIST"));
        for (const QString& name : dist.entryList(QDir::Files)) {
            QFile::copy(dist.filePath(name), path(name));
        }
        // Written after the samples are copied, because QFile::copy does not replace a file that
        // already exists.
        test::writeBytes(path("T.QST"), kSource);
        // Keeps the scores of a run inside the temporary folder, so that rows do not see each
        // other's history.
        scoring::score_window_testing::setHistoryFile(QFile::encodeName(path("scores.csv")).toStdString());
        m_window = std::make_unique<MainWindow>(QFile::encodeName(path("TAVIQ.INI")).toStdString());
        WireCommands(*m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Runs after failed rows too, so the next row starts at the usual font size. The process
    // leaves the temporary folder before that folder is deleted, and the two clear() calls drop
    // answers a row may have queued but not used up.
    void cleanup() {
        setFontScale(1);
        help::Help::quit();
        m_window.reset();
        QDir::setCurrent(m_previousFolder);
        m_dir.reset();
        shell::message_box_testing::clear();
        textfiles::file_dialog_testing::clear();
    }

    void mainWindow_everyControlIsNamed() { QCOMPARE(test::unreadableControls(m_window.get()), QStringList()); }

    // Each command's dialog, and every dialog or message it leads to when it is closed.
    void everyCommand_opensReadableWindows_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("fontScale");
        for (const int scale : {1, 2}) {
            for (const MenuEntry& entry : MainMenuEntries()) {
                // Entries without a text or an id have no command to send. Exit is left out
                // because it would end the main window that the walk still needs.
                if (entry.text != nullptr && entry.id != 0 && entry.id != shell::CmExit) {
                    QTest::addRow("%s at %dx font", entry.text, scale) << entry.id << scale;
                }
            }
        }
    }

    void everyCommand_opensReadableWindows() {
        QFETCH(int, id);
        QFETCH(int, fontScale);
        // Comes before the command, since a dialog takes its font when it is made; init() has
        // already built the main window at the usual size.
        setFontScale(fontScale);
        QStringList titles;
        const QStringList faults = walk([&] { m_window->dispatchCommand(id); }, &titles);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The titles are logged and not checked: a command that opens no window passes, and the
        // log shows which windows each row really walked.
        qInfo("%s", qPrintable(titles.join(QStringLiteral(", "))));
    }

    // The windows a command opens only once a file is chosen, and those made by a run.
    void windowsOpenedOnAFile_areReadable_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("fontScale");
        // Six windows at two font sizes make 12 rows.
        for (const int scale : {1, 2}) {
            for (const char* window : {"Listen", "Copy", "Score", "Progress", "Characters missing", "Message"}) {
                QTest::addRow("%s at %dx font", window, scale) << QString::fromLatin1(window) << scale;
            }
        }
    }

    void windowsOpenedOnAFile_areReadable() {
        QFETCH(QString, window);
        QFETCH(int, fontScale);
        setFontScale(fontScale);
        const QString source = path("T.QST");
        QStringList titles;
        const QStringList faults = walk(
            [&] {
                if (window == "Listen") {
                    // Queued before the command, which asks for a file before it opens its window.
                    textfiles::file_dialog_testing::setNextFileName(source);
                    m_window->dispatchCommand(shell::CmListenCode);
                } else if (window == "Copy") {
                    scoring::OpenCopyWindow(*m_window, source);
                } else if (window == "Score") {
                    // The typed copy lacks one L of HELLO and has Q for the O of WORLD, so the
                    // score window has mistakes to show.
                    scoring::ScoreCopy(*m_window, source, "HELO WQRLD 73", QStringLiteral("typed"));
                    // The score window appears after ScoreCopy() has returned. Without this wait,
                    // walk() could find everything closed before the window had come up.
                    QTRY_VERIFY(!m_window->findChild<scoring::ScoringJob*>()); // the score window is up
                } else if (window == "Progress") {
                    auto& progress = dialogs::ProgressDialog::of(m_window.get());
                    progress.start(1, 3);
                    progress.step(2);
                    // start() does not block as exec() does, so the row waits here until the
                    // walker has seen and closed the window, and ends the run only then.
                    QTRY_VERIFY(!progress.isVisible()); // the walker closes it
                    progress.finish();
                } else if (window == "Characters missing") {
                    dialogs::MissingPrompt prompt(m_window.get(), QStringLiteral("Q and Z are missing."));
                    prompt.exec();
                } else {
                    shell::ShowMessageBox(m_window.get(), QStringLiteral("Something to say."), QStringLiteral("Taviq"),
                                          shell::MbYesNoCancel | shell::MbIconQuestion);
                }
            },
            &titles);
        // With no window shown there would be no faults either, and the row would pass without
        // having tested anything.
        QVERIFY2(!titles.isEmpty(), "no window was shown");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A screen reader reads the status line's hint of the highlighted command as its
    // description, without looking at the status line.
    void menuCommands_carryTheirHintAsDescription_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        // The int() casts matter: QTest checks that each value has the type of its column.
        QTest::addRow("Generate QSO") << int(shell::CmGenerateQso) << "Generate..."
                                      << "Generate one or more QSO's, write them to selected QSO file.";
        QTest::addRow("Exit") << int(shell::CmExit) << "Exit"
                              << "Exit from this application, with optional save of program settings.";
        QTest::addRow("Index shows F1 as its key") << int(shell::CmHelpIndex) << "Index"
                                                   << "Display the help topic index.";
    }

    void menuCommands_carryTheirHintAsDescription() {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QAction* action = m_window->commandAction(id);
        // Works because the action's parent is the menu it stands in; for any other parent the
        // cast would give null.
        auto* menu = qobject_cast<QMenu*>(action->parent());
        // popup() returns at once, where exec() would block until the menu closed.
        menu->popup(m_window->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAccessibleInterface* item = test::findAccessible(menu, name, QAccessible::MenuItem);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Description), hint);
        // Highlighting the command is what should move the accessible focus to it, as when a user
        // walks through the menu with the arrow keys.
        menu->setActiveAction(action);
        QVERIFY(item->state().focused);
        if (id == shell::CmHelpIndex) {
            QCOMPARE(item->text(QAccessible::Accelerator), QStringLiteral("F1"));
        }
        menu->hide();
    }

    // The checker's error is read as the dialog opens, with the line it was found in; the
    // fields keep their own texts.
    void scriptError_isReadWithItsLine() {
        // The whole topic file is this one line, so the line reported with the error can be no
        // other.
        test::writeBytes(path("TAVIQ.TOP"), "NO TOPIC HERE\r\n");
        QString description;
        QString lineField;
        // Set up before the command, which does not return until the dialog ends. The texts are
        // only stored here and compared afterwards, because a failed check inside the lambda would
        // return before endAnyway() and leave the dialog open.
        test::whenShown(QStringLiteral("ErrorDialog"), [&](QWidget* dialog) {
            description = QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Description);
            lineField = QAccessible::queryAccessibleInterface(dialog->findChild<QLabel*>("control_14"))
                            ->text(QAccessible::Name);
            test::endAnyway(dialog);
        });
        m_window->dispatchCommand(shell::CmCheckTopics);
        // Only the end is compared, which leaves the wording of the error before it free.
        QVERIFY2(description.endsWith(QStringLiteral("Error line: NO TOPIC HERE")), qPrintable(description));
        QCOMPARE(lineField, QStringLiteral("NO TOPIC HERE"));
    }

    // F1 works everywhere: in a dialog without a Help button it shows the dialog's topic, and
    // the index where there is none.
    void f1_inADialogWithoutAHelpButton_showsItsTopicOrTheIndex_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("shown");
        // The second value is the end of the help window's title, after "Taviq Help - ".
        QTest::addRow("About box") << "About"
                                   << "About Taviq";
        QTest::addRow("message box") << "Message"
                                     << "Taviq Help Index";
        QTest::addRow("progress window") << "Progress"
                                         << "Generate test sheets";
    }

    void f1_inADialogWithoutAHelpButton_showsItsTopicOrTheIndex() {
        QFETCH(QString, dialog);
        QFETCH(QString, shown);
        bool helpShown = false;
        // Sends the key to the focused control, as the keyboard would, or to the dialog itself
        // when nothing in it has the focus. Whether help is visible is noted at once, while the
        // dialog is still open. The parameter hides the row's expected title, which has the same
        // name.
        const auto pressF1 = [&helpShown](QWidget* shown) {
            QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_F1);
            helpShown = help::help_testing::window() && help::help_testing::window()->isVisible();
        };
        // The progress window does not block, so it can be driven directly; the other two run
        // their own event loop and need the timer below.
        if (dialog == "Progress") {
            auto& progress = dialogs::ProgressDialog::of(m_window.get());
            progress.start(1, 3);
            pressF1(&progress);
            progress.finish();
        } else {
            // A timer of zero fires once the dialog's own event loop runs. The captured locals are
            // still alive then, as the call below returns only after the dialog has ended.
            QTimer::singleShot(0, [&] {
                QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
                QWidget* shown = QApplication::activeModalWidget();
                pressF1(shown);
                test::endAnyway(shown);
            });
            if (dialog == "About") {
                m_window->dispatchCommand(shell::CmAbout);
            } else {
                shell::ShowMessageBox(m_window.get(), QStringLiteral("Something to say."), QStringLiteral("Taviq"),
                                      shell::MbOk | shell::MbIconInformation);
            }
        }
        QVERIFY(helpShown);
        QCOMPARE(help::help_testing::window()->windowTitle(), QStringLiteral("Taviq Help - ") + shown);
    }

    // The prompt and the message boxes are alerts: a screen reader speaks them as they come.
    void promptsAndMessages_areReadAsAlerts() {
        QString promptRole;
        QString boxText;
        // The role is kept as text, so that it can be compared after the prompt has gone.
        test::whenShown(QStringLiteral("Missing"), [&](QWidget* prompt) {
            promptRole = QString::number(QAccessible::queryAccessibleInterface(prompt)->role());
            test::endAnyway(prompt);
        });
        dialogs::MissingPrompt prompt(m_window.get(), QStringLiteral("Q and Z are missing."));
        prompt.exec();
        QCOMPARE(promptRole, QString::number(QAccessible::AlertMessage));

        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            QWidget* box = QApplication::activeModalWidget();
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            // Value and description are joined, so the message may be found in either. The space
            // after the role keeps its number from matching a longer one that starts with the same
            // digits.
            boxText = QString::number(iface->role()) + QLatin1Char(' ') + iface->text(QAccessible::Value) +
                      iface->text(QAccessible::Description);
            test::endAnyway(box);
        });
        shell::ShowMessageBox(m_window.get(), QStringLiteral("The file was not found."), QStringLiteral("Taviq"),
                              shell::MbOk | shell::MbIconStop);
        QVERIFY2(boxText.startsWith(QString::number(QAccessible::AlertMessage) + QLatin1Char(' ')),
                 qPrintable(boxText));
        QVERIFY2(boxText.contains(QStringLiteral("The file was not found.")), qPrintable(boxText));
    }
};

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class.
QTEST_MAIN(TestAccessibleWindows)
#include "test_accessible_windows.moc"
