// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its menu bar, the command table, the Run items, the menu hints in the
// status line, the status line's place, and the close check.
#include "app/about_dialog.h"
#include "app/command_wiring.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/status_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"
#include "shell/taviq_style.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/settings_file.h"
#include "support/window_system.h"
#include "textfiles/print_target.h"
#include "textfiles/text_printer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace fs = std::filesystem;
using namespace taviq::shell;
using namespace taviq::app;

namespace {

// A printer that takes its time to accept the document: what the user did meanwhile is
// waiting in the event queue when the job ends.
class SlowPrinter final : public taviq::textfiles::PrintTarget {
public:
    // The callback is kept until endDocument(), where it plays the part of the user acting during
    // the handover.
    explicit SlowPrinter(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) {}
    bool startDocument(const QString&) override { return true; }
    int fontHeight() const override { return 10; }
    int printableHeight() const override { return 600; }
    int printableWidth() const override { return 600; }
    // At 6 units a character, a 600 unit line holds 100 characters; the test's "CQ CQ" takes 30.
    int textWidth(const QString& text) const override { return 6 * int(text.size()); }
    void drawText(int, int, const QString&) override {}
    bool newPage() override { return true; }
    bool endDocument() override {
        // Called before endDocument() returns, so whatever it posts is queued while the job is
        // still under way.
        m_meanwhile();
        return true;
    }

private:
    std::function<void()> m_meanwhile;
};

// Finds the menu through the action's parent, which holds for items created as children of their
// menu. A submenu is reached the same way, from an item inside it.
QMenu* menuOf(const QAction* action) {
    return qobject_cast<QMenu*>(action->parent());
}

// Every command of the menu bar with its hint, in menu order.
struct HintCase {
    int id;
    const char* hint;
};
// Also supplies the ids for everyMenuItem_dispatchesItsOwnId(). The Run items are absent because
// they exist only after insertRunItems() and have no hint. The texts are compared letter for
// letter with the status line.
const HintCase kHints[] = {
    {1, "Choose templates for generated test and answer sheets."},
    {2, "Choose destination file for generated QSO's."},
    {3, "Choose script files for QSO and test generation."},
    {24340, "Exit from this application, with optional save of program settings."},
    {101, "Generate one or more QSO's, write them to selected QSO file."},
    {102, "View and edit the currently selected QSO file."},
    {110, "Generate up to 26 code test sets."},
    {112, "Choose the format of generated tests."},
    {109, "Select and view a generated code test source file."},
    {107, "Select and view a generated code test question sheet."},
    {108, "Select and view a generated code test answer sheet."},
    {113, "Embed characters in code source file to control Zembrit output speed."},
    {111, "Multiple file print and delete."},
    {103, "Edit the currently selected script topics file."},
    {105, "Check the currently selected script file for errors."},
    {104, "Edit the currently selected script phrase file."},
    {106, "Check the currently selected phrase file for errors."},
    {321, "Select action to be taken if required characters are missing from code source"},
    {322, "Choose which characters must be present in code source files."},
    {201, "Edit the currently selected test sheet template."},
    {202, "Edit the currently selected answer sheet template."},
    {98, "Set up details for application to shell to."},
    {901, "Display the help topic index."},
    {902, "Display help on keyboard operations."},
    {904, "Display help on operating procedures."},
    {905, "Help on how to use the help system."},
    {999, "About this program."},
};

} // namespace

// Each test builds its own window, mostly on a settings file of its own. What outlives a window,
// namely the message box record, the printing flag and the printer factory, is put back in
// cleanup().
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileCount = 0;

    // A settings file of its own for each window; `ini` is written first when given.
    fs::path settingsFile(const std::string& ini = {}) {
        // The counter goes up before use, so the first file is TAVIQ1.INI and the next TAVIQ2.INI;
        // settings saved by one test cannot reach another.
        const fs::path path = fs::path(m_dir.path().toStdString()) / ("TAVIQ" + std::to_string(++m_fileCount) + ".INI");
        // With no text given the file is not created here, and the window starts without one;
        // closeCheck() then finds the defaults in it once the window is built.
        if (!ini.empty()) {
            taviq::test::writeSettingsFile(path, ini);
        }
        return path;
    }

    static QStringList runMenuTexts(const MainWindow& window) {
        QStringList texts;
        // Starts from the Path item, which stays in the menu when both Run items are missing. Text
        // and stored id are joined, as in "&Path... = 98", so one comparison covers wording, id
        // and order.
        for (QAction* action : menuOf(window.commandAction(CmRunPath))->actions()) {
            texts << QStringLiteral("%1 = %2").arg(action->text()).arg(action->data().toInt());
        }
        return texts;
    }

    // Answers the About box that setupWindow shows, noting what was on screen meanwhile.
    static void closeAboutBoxSoon(bool* mainWindowWasHidden, QString* caption) {
        // Has to be arranged before the box opens, because the call that opens it does not return
        // until the box is ended. The lambda copies the two pointers, so the caller's variables
        // must still exist when the box shows.
        taviq::test::whenShown(QStringLiteral("About"), [=](QWidget* about) {
            *caption = about->windowTitle();
            *mainWindowWasHidden = !about->parentWidget()->isVisible();
            // Ends the box last, after the caption and the owner's visibility have been read.
            taviq::test::endWith(about, QStringLiteral("control_1"));
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        ApplyTaviqLook(*qApp);
    }

    void cleanup() {
        message_box_testing::clear();
        // A printing flag left on by one row would make the next window refuse to close.
        SetPrintingActive(false);
        // The factory set by the printing test refers to a window local to that test, so it must
        // not stay in place after it.
        taviq::textfiles::text_printer_testing::setTargetFactory(nullptr);
    }

    void helpIndex_showsF1WithoutBindingIt() {
        MainWindow window(settingsFile());
        QAction* index = window.commandAction(CmHelpIndex);
        // Qt shows the text after the tab in the menu's shortcut column without binding any key.
        QVERIFY(index->text().endsWith(QStringLiteral("\tF1")));
        // F1 is answered as a key by the help system, not by the menu item.
        QVERIFY(index->shortcut().isEmpty());
    }

    void everyMenuItem_dispatchesItsOwnId() {
        MainWindow window(settingsFile("ItemName1=One\r\nItemName2=Two\r\n"));
        // Items 2001 and 2002 have no action before this call, and the loop below needs one for
        // every id.
        window.insertRunItems();
        QList<int> ran;
        QList<int> ids;
        for (const HintCase& c : kHints) {
            ids << c.id;
        }
        ids << CmRunItem1 << CmRunItem2;
        for (int id : ids) {
            // All handlers are set before the first trigger, so an item that sends a wrong id is
            // noted under that id instead of passing silently.
            window.setCommandHandler(id, [&ran, id] { ran << id; });
        }
        for (int id : ids) {
            QAction* action = window.commandAction(id);
            QVERIFY2(action != nullptr, qPrintable(QString::number(id)));
            QCOMPARE(action->objectName(), QStringLiteral("command_%1").arg(id));
            action->trigger();
        }
        // Comparing the whole list also catches a command that runs twice or not at all.
        QCOMPARE(ran, ids);
    }

    // A menu item that no module carries out would do nothing when chosen.
    void everyMenuCommand_reachesAHandlerOnceWired() {
        MainWindow window(settingsFile("ItemName1=One\r\nItemName2=Two\r\n"));
        // Wired before the Run items are inserted, so their handlers must not depend on the items
        // being there already.
        WireCommands(window);
        window.insertRunItems();
        QStringList dead;
        for (const MenuEntry& entry : MainMenuEntries()) {
            // Only entries with both a text and an id count as commands here.
            if (entry.text != nullptr && entry.id != 0 && !window.hasCommandHandler(entry.id)) {
                // Collects the texts instead of stopping at the first, so that one failure names
                // every item without a handler.
                dead << QString::fromLatin1(entry.text);
            }
        }
        // The Run items are added at run time, so they are checked through their actions. The
        // casts give the list the single element type int.
        for (int id : {int(CmRunItem1), int(CmRunItem2)}) {
            QVERIFY(window.commandAction(id) != nullptr);
            if (!window.hasCommandHandler(id)) {
                dead << window.commandAction(id)->text();
            }
        }
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QStringLiteral(", "))));
    }

    void dispatch_ofAnIdWithoutHandler_doesNothing() {
        MainWindow window(settingsFile());
        int calls = 0;
        window.setCommandHandler(CmSpeed, [&] { ++calls; });
        window.dispatchCommand(CmGenerateQso);
        // Neither this id nor the one before it has a handler in this window, and both calls must
        // return quietly.
        window.dispatchCommand(12345);
        QCOMPARE(calls, 0);
        // Shows that the handler was in place all along, so the count of 0 above means it was not
        // called by mistake.
        window.dispatchCommand(CmSpeed);
        QCOMPARE(calls, 1);
    }

    void runItems_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("expected");
        // An empty text means settingsFile() writes no file, so the names come from the defaults
        // and only Path remains.
        QTest::addRow("neither name") << "" << QStringList{"&Path... = 98"};
        QTest::addRow("only item 1") << "ItemName1=&Zembrit\r\n" << QStringList{"&Zembrit = 2001", "&Path... = 98"};
        // Item 2 keeps its id 2002 even when it stands first in the menu; ids do not shift with
        // position.
        QTest::addRow("only item 2") << "ItemName2=Notes\r\n" << QStringList{"Notes = 2002", "&Path... = 98"};
        QTest::addRow("both") << "ItemName1=One\r\nItemName2=Two\r\n"
                              << QStringList{"One = 2001", "Two = 2002", "&Path... = 98"};
    }

    void runItems() {
        QFETCH(QString, ini);
        QFETCH(QStringList, expected);
        MainWindow window(settingsFile(ini.toStdString()));
        bool hidden = false;
        QString caption;
        closeAboutBoxSoon(&hidden, &caption);
        // Goes through setupWindow() instead of insertRunItems(), to show that the start itself
        // adds the items. The About box it opens is closed by the helper, whose two results are
        // not needed here.
        window.setupWindow();
        QCOMPARE(runMenuTexts(window), expected);
    }

    void removeMenuItem_takesTheItemOutAndIgnoresAMissingOne() {
        MainWindow window(settingsFile("ItemName1=One\r\nItemName2=Two\r\n"));
        window.insertRunItems();
        window.removeMenuItem(CmRunItem1);
        QCOMPARE(runMenuTexts(window), (QStringList{"Two = 2002", "&Path... = 98"}));
        QCOMPARE(window.commandAction(CmRunItem1), nullptr);
        // The item is already gone, so this second removal has to leave the menu alone.
        window.removeMenuItem(CmRunItem1);
        window.removeMenuItem(CmRunItem2);
        QCOMPARE(runMenuTexts(window), QStringList{"&Path... = 98"});
        // Rebuilt after the Run texts changed, the items come back in their places.
        window.settingsStore().settings().ItemName1 = "Again";
        // Reads the names afresh: item 1 comes back with its new text, item 2 with its old one,
        // and both stand before Path again.
        window.insertRunItems();
        QCOMPARE(runMenuTexts(window), (QStringList{"Again = 2001", "Two = 2002", "&Path... = 98"}));
    }

    void setupWindow_showsTheAboutBoxBeforeTheWindowAndSetsTheCaption() {
        MainWindow window(settingsFile());
        QCOMPARE(window.windowTitle(), QStringLiteral("Taviq"));
        // Starts false, so the check below also fails if the box never appeared.
        bool hidden = false;
        QString caption;
        closeAboutBoxSoon(&hidden, &caption);
        window.setupWindow();
        QVERIFY(hidden);
        QCOMPARE(caption, QStringLiteral("Taviq 0.00"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Taviq 0.00"));
        // setupWindow() leaves showing the window to its caller.
        QVERIFY(!window.isVisible());
    }

    void aboutCommand_showsTheAboutBoxAgain() {
        MainWindow window(settingsFile());
        WireCommands(window);
        window.show();
        // Starts true, so the check passes only if the box was seen while its owner was on screen.
        bool ownerHidden = true;
        QString caption;
        closeAboutBoxSoon(&ownerHidden, &caption);
        window.commandAction(CmAbout)->trigger();
        QVERIFY(!ownerHidden);
        QCOMPARE(caption, QStringLiteral("Taviq 0.00"));
    }

    void menuHint_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("hint");
        for (const HintCase& c : kHints) {
            QTest::addRow("%d", c.id) << c.id << QString::fromLatin1(c.hint);
        }
    }

    // Highlighting the item shows its hint; closing the menu brings the notice back.
    void menuHint() {
        QFETCH(int, id);
        QFETCH(QString, hint);
        MainWindow window(settingsFile());
        window.show();
        QAction* action = window.commandAction(id);
        QMenu* menu = menuOf(action);
        menu->popup(window.mapToGlobal(QPoint(20, 20)));
        // The menu has to be on screen before an item is highlighted, as it would be for a user.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(action);
        QCOMPARE(window.statusWindow()->statusText(), hint);
        menu->hide();
        // An empty status text is the state in which the status line shows its notice.
        QCOMPARE(window.statusWindow()->statusText(), QString());
    }

    void menuHint_byKeyboard_followsTheHighlightedItem() {
        MainWindow window(settingsFile());
        window.show();
        // The Alt key press below needs an active window to open the menu.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        auto* file = menuOf(window.commandAction(CmExit));
        QTRY_VERIFY(file->isVisible());
        // Down from the first item passes the separator and lands on Exit.
        QTest::keyClick(file, Qt::Key_Down);
        // Opening by keyboard highlights the first item, so the three presses go from 1 to 2, from
        // 2 to 3 and from 3 to Exit; the separator takes none.
        QTest::keyClick(file, Qt::Key_Down);
        QTest::keyClick(file, Qt::Key_Down);
        QCOMPARE(file->activeAction(), window.commandAction(CmExit));
        QCOMPARE(window.statusWindow()->statusText(),
                 QStringLiteral("Exit from this application, with optional save of program settings."));
        // Over to the next popup: its first item is highlighted, and its hint shows.
        QTest::keyClick(file, Qt::Key_Right);
        auto* qso = menuOf(window.commandAction(CmGenerateQso));
        QTRY_VERIFY(qso->isVisible());
        // The old popup has to be gone before the text is read, so that its closing is shown not
        // to wipe the hint of the new one.
        QTRY_VERIFY(!file->isVisible());
        QCOMPARE(qso->activeAction(), window.commandAction(CmGenerateQso));
        QCOMPARE(window.statusWindow()->statusText(),
                 QStringLiteral("Generate one or more QSO's, write them to selected QSO file."));
        QTest::keyClick(qso, Qt::Key_Escape);
        QTRY_VERIFY(!qso->isVisible());
        QCOMPARE(window.statusWindow()->statusText(), QString());
    }

    void menuHint_ofRunItemsAndPopups_isTheNotice() {
        MainWindow window(settingsFile("ItemName1=One\r\n"));
        window.insertRunItems();
        window.show();
        QAction* path = window.commandAction(CmRunPath);
        QMenu* run = menuOf(path);
        run->popup(window.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(run));
        run->setActiveAction(path);
        // Path has a hint, so the status line holds a text first; moving to the Run item must then
        // clear it, not leave the old hint standing.
        QVERIFY(!window.statusWindow()->statusText().isEmpty());
        run->setActiveAction(window.commandAction(CmRunItem1));
        QCOMPARE(window.statusWindow()->statusText(), QString());
        run->hide();

        QMenu* tests = menuOf(window.commandAction(CmGenerateTests));
        // This menu is a submenu of the tests menu, so its own menuAction() is an item that can be
        // highlighted there, one that opens a popup and has no hint.
        QMenu* viewEdit = menuOf(window.commandAction(CmViewCode));
        tests->popup(window.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(tests));
        tests->setActiveAction(window.commandAction(CmGenerateTests));
        QVERIFY(!window.statusWindow()->statusText().isEmpty());
        tests->setActiveAction(viewEdit->menuAction());
        QCOMPARE(window.statusWindow()->statusText(), QString());
        tests->hide();
    }

    void statusLine_staysFlushWithTheBottomEdge_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("small") << QSize(320, 200);
        QTest::addRow("wide") << QSize(1200, 300);
        QTest::addRow("tall") << QSize(400, 900);
    }

    void statusLine_staysFlushWithTheBottomEdge() {
        QFETCH(QSize, size);
        MainWindow window(settingsFile());
        window.show();
        // Resized after being shown, so the status line has to follow a change and not just start
        // in the right place.
        window.resize(size);
        // The window system may apply the new size a little later, hence the wait before anything
        // is measured.
        QTRY_COMPARE(window.size(), size);
        const StatusWindow* status = window.statusWindow();
        // For a client area of 320 by 180 and a line height of 20, the expected rectangle starts
        // at (-1, 160) and is 322 wide and 21 high: the left, right and bottom border lines each
        // fall one pixel outside.
        const QSize client = window.clientArea()->size();
        QCOMPARE(status->parentWidget(), window.clientArea());
        // Only its top border line lies inside the client area.
        QCOMPARE(status->geometry(),
                 QRect(-1, client.height() - status->lineHeight(), client.width() + 2, status->lineHeight() + 1));
        QVERIFY(status->isVisible());
    }

    void statusLine_paintsASunkenFrameAndClipsItsText() {
        MainWindow window(settingsFile());
        window.resize(200, 200);
        window.show();
        StatusWindow* status = window.statusWindow();
        // The longest text the status line keeps, in a wide letter and a narrow window, so that it
        // is sure to need clipping.
        status->setStatusText(QString(80, QLatin1Char('W')));
        const QImage image = status->grab().toImage();
        // Column of the frame's right edge, 4 pixels in from the last column: 197 in an image 202
        // wide. The bottom edge is found likewise, 3 pixels up from the last row.
        const int right = image.width() - 1 - 4;
        const int bottom = image.height() - 1 - 3;
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(192, 192, 192));
        // Dark grey on the left and top edges, white on the right and bottom ones: that is what
        // makes the frame look sunken. The points are kept off the corners where two edges of
        // different colour meet.
        QCOMPARE(QColor(image.pixel(4, bottom - 1)), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(right - 10, 2)), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(right, bottom - 1)), QColor(255, 255, 255));
        QCOMPARE(QColor(image.pixel(right - 10, bottom)), QColor(255, 255, 255));
        // The text runs far past the right edge, yet nothing is drawn over or beyond the frame.
        for (int y = 0; y < image.height(); ++y) {
            // Begins one column before the right edge, so text touching the frame from inside is
            // caught as well.
            for (int x = right - 1; x < image.width(); ++x) {
                QVERIFY2(QColor(image.pixel(x, y)) != QColor(Qt::black),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    void setStatusText_keepsTheFirst80Characters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // The last character differs from the rest, so a text cut one short or one too late is
        // told apart from the right one.
        const QString eighty = QString(79, QLatin1Char('x')) + QLatin1Char('y');
        QTest::addRow("short") << "Hint."
                               << "Hint.";
        QTest::addRow("exactly 80") << eighty << eighty;
        QTest::addRow("longer") << eighty + QStringLiteral("zzz") << eighty;
        QTest::addRow("empty") << ""
                               << "";
        // The character at the end lies outside the basic plane and takes two QChar units, making
        // 81 in all. A cut at 80 would split the pair, so the whole character goes and 79 remain.
        QTest::addRow("never half a character")
            << QString(79, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9D\x84\x9E") << QString(79, QLatin1Char('x'));
    }

    void setStatusText_keepsTheFirst80Characters() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        StatusWindow status(nullptr, QStringLiteral("Taviq 0.00"));
        // Without an earlier text the empty row would pass even if setting an empty text did
        // nothing.
        status.setStatusText(QStringLiteral("something before"));
        status.setStatusText(text);
        QCOMPARE(status.statusText(), kept);
        // The notice is kept apart from the status text, so setting one leaves the other as it
        // was.
        QVERIFY(status.notice().startsWith(QStringLiteral("Taviq 0.00 ")));
    }

    void closeCheck_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("printing");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        // The setting is altered in this row too, but never marked as changed, so the window
        // closes without asking and the file keeps its old value.
        QTest::addRow("nothing confirmed") << false << false << 0 << true << false;
        QTest::addRow("changed, Yes") << true << false << int(IdYes) << true << true;
        QTest::addRow("changed, No") << true << false << int(IdNo) << true << false;
        QTest::addRow("changed, Cancel") << true << false << int(IdCancel) << false << false;
        // Printing refuses the close before any question is reached, whether or not there are
        // changes.
        QTest::addRow("printing") << false << true << 0 << false << false;
        QTest::addRow("printing, changed") << true << true << 0 << false << false;
    }

    // The window's close button, Alt+F4 and Exit all end in the same close event.
    void closeCheck() {
        QFETCH(bool, changed);
        QFETCH(bool, printing);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        const fs::path file = settingsFile();
        MainWindow window(file);
        WireCommands(window);
        // Read only after the window is built, because settingsFile() writes nothing here and the
        // defaults come from the window.
        const QByteArray firstFile = taviq::test::readBytes(file);
        QVERIFY(firstFile.contains("QSONum=1\r\n"));
        window.show();
        // Done in every row, but on its own it raises no question; setChanged() does that. The
        // value 7 then tells a saved file from the first one, which has 1.
        window.settingsStore().settings().QSONum.setPosition(7);
        if (changed) {
            window.settingsStore().setChanged();
        }
        SetPrintingActive(printing);
        // Queued before Exit is triggered, since the question is answered inside that call. A row
        // with 0 queues nothing.
        if (answer != 0) {
            message_box_testing::queueAnswer(answer);
        }

        window.commandAction(CmExit)->trigger();

        QCOMPARE(window.isVisible(), !closes);
        const auto& shown = message_box_testing::shown();
        QCOMPARE(shown.size(), answer != 0 ? 1 : 0);
        if (answer != 0) {
            QCOMPARE(shown[0].text, QStringLiteral("Program settings have changed, save them?"));
            QCOMPARE(shown[0].caption, QStringLiteral("Taviq 0.00"));
            QCOMPARE(shown[0].flags, unsigned(MbYesNoCancel | MbIconQuestion));
        }
        const QByteArray after = taviq::test::readBytes(file);
        QCOMPARE(after.contains("QSONum=7\r\n"), saved);
        if (!saved) {
            // The whole file is compared, so a partial or rewritten save is noticed even where
            // QSONum stayed the same.
            QCOMPARE(after, firstFile);
        }
    }

    void closeRequestWhileTheSaveQuestionShows_doesNothing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        // The answers are QMessageBox buttons, not Id values, because no answer is queued here and
        // a real box opens and has to be clicked.
        QTest::addRow("then Cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::addRow("then Yes") << int(QMessageBox::Yes) << true << true;
        QTest::addRow("then No") << int(QMessageBox::No) << true << false;
    }

    // Exit, and while the question shows, the close box: only the answer decides.
    void closeRequestWhileTheSaveQuestionShows_doesNothing() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        const fs::path file = settingsFile();
        MainWindow window(file);
        WireCommands(window);
        const QByteArray firstFile = taviq::test::readBytes(file);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.settingsStore().settings().QSONum.setPosition(7);
        window.settingsStore().setChanged();
        // Stays false if the question never opens, so the check after the trigger covers that case
        // too.
        bool stayedDuringQuestion = false;
        // Runs while the question is open and Exit has not yet returned, the only time a second
        // close request can meet it.
        taviq::test::whenShown("MessageBox", [&](QWidget* box) {
            taviq::test::closeFromWindowSystem(&window);
            // Delivers the close request now, while the box is still open; otherwise it might
            // arrive only after the answer.
            QCoreApplication::processEvents();
            stayedDuringQuestion = taviq::test::isOnScreen(&window) && box->isVisible();
            // Clicked last, as this ends the question and lets the trigger below return.
            static_cast<QMessageBox*>(box)->button(QMessageBox::StandardButton(answer))->click();
        });

        window.commandAction(CmExit)->trigger();

        QVERIFY(stayedDuringQuestion);
        QCOMPARE(taviq::test::isOnScreen(&window), !closes);
        const QByteArray after = taviq::test::readBytes(file);
        QCOMPARE(after.contains("QSONum=7\r\n"), saved);
        if (!saved) {
            QCOMPARE(after, firstFile);
        }
    }

    // A close request while another dialog of the program is open does nothing at all.
    void closeRequestWhileADialogIsOpen_doesNothing() {
        MainWindow window(settingsFile());
        WireCommands(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With changes pending, a request that got through would raise the save question, so the
        // empty record below shows that it was dropped early.
        window.settingsStore().setChanged();
        bool stayed = false;
        taviq::test::whenShown("About", [&](QWidget* about) {
            taviq::test::closeFromWindowSystem(&window);
            QCoreApplication::processEvents();
            stayed = taviq::test::isOnScreen(&window);
            // Ends the About box; without it dispatchCommand() would not come back.
            about->close();
        });
        window.dispatchCommand(CmAbout);
        QVERIFY(stayed);
        QVERIFY(message_box_testing::shown().isEmpty());
        QVERIFY(taviq::test::isOnScreen(&window));
    }

    // Exit and the close box, chosen while the document was still being handed over, are
    // answered when the job ends as they were during it: nothing happens.
    void exitChosenWhilePrinting_doesNothingWhenTheJobEnds() {
        MainWindow window(settingsFile());
        WireCommands(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Makes a close request that is carried out visible, as it would have to ask about saving.
        window.settingsStore().setChanged();
        taviq::textfiles::text_printer_testing::setTargetFactory([&window] {
            // The factory hands a new printer to the job, and its callback makes both requests
            // when the document ends.
            return std::make_unique<SlowPrinter>([&window] {
                // A queued call runs only when events are next processed, so Exit is not carried
                // out inside endDocument().
                QMetaObject::invokeMethod(
                    &window, [&window] { window.dispatchCommand(CmExit); }, Qt::QueuedConnection);
                // Sent to the window's native handle, the way a click on the close box arrives.
                // The event queue takes over the event and deletes it.
                QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
            });
        });
        // Should the question come after all, once for each request.
        message_box_testing::queueAnswer(IdNo);
        message_box_testing::queueAnswer(IdNo);

        QVERIFY(taviq::textfiles::BeginPrintJob(&window, QStringLiteral("a file")));
        taviq::textfiles::PrintLine(QStringLiteral("CQ CQ"));
        // Ends the document, which runs the callback and leaves both requests behind.
        taviq::textfiles::EndPrintJob();
        // Gives any request still waiting after the job its chance to act, so the checks below are
        // not made too early.
        QCoreApplication::processEvents();

        QVERIFY(taviq::test::isOnScreen(&window));
        QVERIFY(message_box_testing::shown().isEmpty());
    }

    void closeCheck_afterCancel_asksAgain() {
        MainWindow window(settingsFile());
        window.show();
        window.settingsStore().settings().QSONum.setPosition(5); // a setting that differs from the file
        window.settingsStore().setChanged();
        message_box_testing::queueAnswer(IdCancel);
        // Cancel refuses the close and leaves the changes marked, which is why the next attempt
        // asks again.
        QVERIFY(!window.close());
        message_box_testing::queueAnswer(IdNo);
        QVERIFY(window.close());
        // One box for each attempt to close.
        QCOMPARE(message_box_testing::shown().size(), 2);
    }

    void closeCheck_whenSavingFails_tellsAndKeepsRunning() {
        // A settings file whose folder cannot be made: its parent is a plain file.
        const fs::path blocker = fs::path(m_dir.path().toStdString()) / "not-a-folder";
        // A plain file stands where the settings folder would have to be, so neither the folder
        // nor the file below it can be created.
        taviq::test::writeBytes(blocker, "x");
        MainWindow window(blocker / "TAVIQ.INI");
        window.show();
        window.settingsStore().settings().QSONum.setPosition(5); // a setting that differs from the file
        window.settingsStore().setChanged();
        // Answers are used in order: Yes to the save question, then Ok to the message that saving
        // failed.
        message_box_testing::queueAnswer(IdYes);
        message_box_testing::queueAnswer(IdOk);
        // A failed save counts as a refusal, so the unsaved settings are not lost with the window.
        QVERIFY(!window.close());
        const auto& shown = message_box_testing::shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].text.startsWith(QStringLiteral("Program settings could not be saved.")));
        QCOMPARE(shown[1].caption, QStringLiteral("Error"));
        QCOMPARE(shown[1].flags, unsigned(MbOk | MbIconStop));
        QVERIFY(window.isVisible());
    }

    void endOfSession_asksTheCloseCheckOnce() {
        MainWindow window(settingsFile());
        window.show();
        window.settingsStore().settings().QSONum.setPosition(5); // a setting that differs from the file
        window.settingsStore().setChanged();
        message_box_testing::queueAnswer(IdCancel);
        // False tells the caller that the session must not end, because the user chose Cancel.
        QVERIFY(!window.queryEndSession());
        QVERIFY(window.isVisible());
        message_box_testing::queueAnswer(IdNo);
        // With No the window is already closed when this returns.
        QVERIFY(window.queryEndSession());
        QVERIFY(!window.isVisible());
        // Two calls, two questions: the closing done inside the second call does not ask once
        // more.
        QCOMPARE(message_box_testing::shown().size(), 2);
    }

    // Maximised at the start; un-maximised, it fits inside the screen with room to spare.
    void unmaximised_fitsInsideTheScreen() {
        MainWindow window(settingsFile());
        window.showAtStart();
        // The maximised state may be reached only after some events, so it is waited for.
        QTRY_VERIFY(window.isMaximized());
        window.showNormal();
        const QRect available = window.screen()->availableGeometry();
        // Three quarters of the free screen area each way: 1920 by 1040 gives 1440 by 780.
        QTRY_COMPARE(window.geometry().size(), available.size() * 3 / 4);
        // Checked with the frame, so the title bar and borders have to fit on the screen as well.
        QVERIFY(available.contains(window.frameGeometry()));
        QCOMPARE(window.geometry().center(), available.center());
    }

    void bringToFront_restoresAMinimisedWindow() {
        MainWindow window(settingsFile());
        // Maximised before it is minimised, so the test can tell a true restore from one that
        // falls back to the normal size.
        window.showMaximized();
        window.showMinimized();
        QVERIFY(window.isMinimized());
        window.bringToFront();
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isMaximized());
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
