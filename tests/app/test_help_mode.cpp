// SPDX-License-Identifier: GPL-3.0-or-later
// Help mode and F1 in the main window: Shift+F1 or F1 in a menu enters it; a command then
// shows its topic instead of running, a command without one says so and help mode stays;
// a click in the window shows the main window's topic; Escape leaves. F1 alone shows the
// index. The Help menu's commands, and the help window closing with the main window.
#include "app/command_wiring.h"
#include "app/main_window.h"
#include "app/status_window.h"
#include "help/help.h"
#include "help/help_mode.h"
#include "help/help_window.h"
#include "help/test_help_lookup.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/settings_file.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::shell;
using namespace taviq::help;
using namespace taviq::app;
using taviq::test::HelpLookup;

namespace {

// An empty URL stands for no open help window, so a caller can compare the result with an expected
// topic without checking for the window first.
QUrl shownTopic() {
    return help_testing::window() ? help_testing::window()->currentTopic() : QUrl();
}

// Works because each menu item is a child of the menu it sits in; the cast gives null for an
// action with another kind of parent, and callers use the result unchecked.
QMenu* menuOf(const QAction* action) {
    return qobject_cast<QMenu*>(action->parent());
}

// Every command id of the menu bar, the Run items included.
const QList<int> kAllCommands{1,   2,   3,   24340, 101, 121, 102, 110, 112, 109, 107, 108, 113, 111,  103, 105,
                              104, 106, 321, 322,   201, 202, 122, 98,  901, 902, 904, 905, 999, 2001, 2002};

} // namespace

// Each test row gets a fresh main window whose commands only note their id in m_ran, so an empty
// m_ran shows that help mode held the command back.
class TestHelpMode : public QObject {
    Q_OBJECT

private:
    // Source of the expected topics, which the tests compare with shownTopic().
    HelpLookup m_lookup;
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    QList<int> m_ran; // commands whose handler ran

    MainWindow& window() { return *m_window; }
    bool helpModeOn() { return window().helpMode()->isOn(); }

    // The tests enter help mode through the real key press, so the key handling is covered along
    // with the mode.
    void pressShiftF1() { QTest::keyClick(&window(), Qt::Key_F1, Qt::ShiftModifier); }

private slots:
    void initTestCase() {
        QVERIFY(m_lookup.isOpen());
        QVERIFY(m_dir.isValid());
    }

    // Runs before every data row, so neither the mode nor the noted commands carry over from the
    // row before.
    void init() {
        const std::string ini = m_dir.filePath(QStringLiteral("TAVIQ.INI")).toStdString();
        // Both names are set so that items 2001 and 2002 exist; the rows for those commands fetch
        // them through commandAction().
        taviq::test::writeSettingsFile(ini, "ItemName1=&Zembrit\r\nItemName2=&Notes\r\n");
        m_window = std::make_unique<MainWindow>(ini);
        window().insertRunItems();
        m_ran.clear();
        for (int id : kAllCommands) {
            // The id is captured by value because the loop variable is gone by the time a handler
            // runs.
            window().setCommandHandler(id, [this, id] { m_ran << id; });
        }
        window().show();
    }

    void cleanup() {
        m_window.reset();
        // Help and the message box record live outside the window, so they are reset here too;
        // commandWithoutTopic_saysSo_andHelpModeStays() counts on starting with no recorded box.
        Help::quit();
        message_box_testing::clear();
    }

    void shiftF1ThenEscape_putsTheArrowBack_andShowsNoHelp() {
        pressShiftF1();
        QVERIFY(helpModeOn());
        QCOMPARE(window().cursor().shape(), Qt::BitmapCursor); // the help cursor
        QTest::keyClick(&window(), Qt::Key_Escape);
        QVERIFY(!helpModeOn());
        QCOMPARE(window().cursor().shape(), Qt::ArrowCursor);
        QVERIFY(help_testing::window() == nullptr);
    }

    // The commands of the table of help contexts, and the Run items added at run time.
    void commandInHelpMode_showsItsTopicInsteadOfRunning_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("context");
        // Pairs of command id and help context. Both Run items, 2001 and 2002, lead to the one
        // context 105. These 25 commands and the six without a topic make up the 31 of
        // kAllCommands.
        const QList<std::pair<int, int>> table{
            {1, 90},   {2, 100},  {3, 95},   {98, 110},   {101, 5},    {102, 10}, {103, 20}, {104, 15}, {105, 25},
            {106, 30}, {107, 50}, {108, 55}, {109, 45},   {110, 40},   {111, 60}, {112, 35}, {113, 75}, {201, 80},
            {202, 85}, {321, 70}, {322, 65}, {2001, 105}, {2002, 105}, {121, 6},  {122, 133}};
        for (const auto& [command, context] : table) {
            QTest::addRow("%d", command) << command << context;
        }
    }
    void commandInHelpMode_showsItsTopicInsteadOfRunning() {
        QFETCH(int, command);
        QFETCH(int, context);
        pressShiftF1();
        window().commandAction(command)->trigger();
        QCOMPARE(shownTopic(), m_lookup.context(context));
        QVERIFY(m_ran.isEmpty());
        // Showing a topic ends the mode, whereas a command without one leaves it on.
        QVERIFY(!helpModeOn());
        QCOMPARE(window().cursor().shape(), Qt::ArrowCursor);
    }

    void commandWithoutTopic_saysSo_andHelpModeStays_data() {
        QTest::addColumn<int>("command");
        for (int command : {24340, 901, 902, 904, 905, 999}) {
            QTest::addRow("%d", command) << command;
        }
    }
    void commandWithoutTopic_saysSo_andHelpModeStays() {
        QFETCH(int, command);
        pressShiftF1();
        // Queued before the trigger, because the box is raised and answered inside trigger().
        message_box_testing::queueAnswer(IdOk);
        window().commandAction(command)->trigger();
        QCOMPARE(message_box_testing::shown().size(), 1);
        const MessageBoxRecord& box = message_box_testing::shown().first();
        QCOMPARE(box.text, QStringLiteral("Help is not available for Help Menu Items."));
        QCOMPARE(box.caption, QStringLiteral("Taviq Help"));
        QCOMPARE(box.flags, unsigned(MbOk | MbIconExclamation));
        QVERIFY(m_ran.isEmpty()); // Exit did not close the program, About did not open
        QVERIFY(window().isVisible());
        QVERIFY(helpModeOn());
        QVERIFY(help_testing::window() == nullptr);
    }

    // The whole road with the mouse: the menu bar opens its menu in help mode, and choosing
    // "S&peed..." shows its topic without opening the speed dialog.
    void menuOpenedAndItemClicked_inHelpMode_showsItsTopic() {
        pressShiftF1();
        QAction* speed = window().commandAction(CmSpeed);
        QMenu* tests = menuOf(speed);
        QMenuBar* bar = window().menuBar();
        // actionGeometry() is relative to the menu bar, which is also what mouseClick() expects,
        // so the click lands in the middle of the menu's title.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tests->menuAction()).center());
        QTRY_VERIFY(tests->isVisible());
        // Opening a menu is not yet a command, so the mode has to outlast this click.
        QVERIFY(helpModeOn());
        // The popup is a window of its own, so its cursor is checked apart from the main window's,
        // both here and after the mode ends.
        QCOMPARE(tests->cursor().shape(), Qt::BitmapCursor);
        QTest::mouseClick(tests, Qt::LeftButton, {}, tests->actionGeometry(speed).center());
        QTRY_COMPARE(shownTopic(), m_lookup.context(75));
        QVERIFY(m_ran.isEmpty());
        QVERIFY(!helpModeOn());
        QCOMPARE(tests->cursor().shape(), Qt::ArrowCursor);
    }

    // F1 held while a menu item is highlighted: a Run item inserted at run time.
    void f1OnAHighlightedMenuItem_showsItsTopic() {
        QVERIFY(!helpModeOn());
        QAction* item = window().commandAction(CmRunItem1);
        QMenu* run = menuOf(item);
        run->popup(window().mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(run->isVisible());
        // Highlights the item without choosing it; F1 then goes to the open menu, not to the main
        // window.
        run->setActiveAction(item);
        QTest::keyClick(run, Qt::Key_F1);
        QTRY_COMPARE(shownTopic(), m_lookup.context(105));
        QVERIFY(m_ran.isEmpty());
        QVERIFY(!helpModeOn());
        // The menu has to close by itself once the topic shows, as the test never hides it.
        QTRY_VERIFY(!run->isVisible());
    }

    void clickInTheWindow_inHelpMode_showsTheMainWindowsTopic_data() {
        QTest::addColumn<bool>("onStatusLine");
        QTest::addRow("client area") << false;
        QTest::addRow("status line") << true;
    }
    void clickInTheWindow_inHelpMode_showsTheMainWindowsTopic() {
        QFETCH(bool, onStatusLine);
        pressShiftF1();
        // The cast gives both branches the common type QWidget*. With no position given, the click
        // goes to the middle of the chosen widget.
        QWidget* target = onStatusLine ? static_cast<QWidget*>(window().statusWindow()) : window().clientArea();
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(shownTopic(), m_lookup.context(300));
        QVERIFY(!helpModeOn());
        QCOMPARE(window().cursor().shape(), Qt::ArrowCursor);
    }

    void clickOutsideHelpMode_showsNoHelp() {
        QTest::mouseClick(window().clientArea(), Qt::LeftButton);
        QVERIFY(help_testing::window() == nullptr);
    }

    void f1_showsTheIndex_andLeavesHelpModeAsItWas_data() {
        QTest::addColumn<bool>("inHelpMode");
        QTest::addRow("help mode off") << false;
        QTest::addRow("help mode on") << true;
    }
    void f1_showsTheIndex_andLeavesHelpModeAsItWas() {
        QFETCH(bool, inHelpMode);
        if (inHelpMode) {
            pressShiftF1();
        }
        QTest::keyClick(window().clientArea(), Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.identifier(QStringLiteral("index")));
        // The index is not a command's topic, so F1 neither ends the mode nor starts it.
        QCOMPARE(helpModeOn(), inHelpMode);
    }

    void helpMenuCommands_showTheirPages_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QUrl>("page");
        QTest::addRow("Index") << 901 << m_lookup.identifier(QStringLiteral("index"));
        QTest::addRow("Keyboard") << 902 << m_lookup.keyword(QStringLiteral("keys"));
        // Procedures is looked up by a context number equal to its command id, the other pages by
        // identifier or keyword.
        QTest::addRow("Procedures") << 904 << m_lookup.context(904);
        QTest::addRow("Using help") << 905 << m_lookup.identifier(QStringLiteral("using-help"));
    }
    void helpMenuCommands_showTheirPages() {
        QFETCH(int, command);
        QFETCH(QUrl, page);
        // Puts the program's own handlers in place of the noting ones from init(); otherwise the
        // trigger would only add to m_ran and no page would show.
        WireCommands(window());
        window().commandAction(command)->trigger();
        QCOMPARE(shownTopic(), page);
    }

    void destroyingTheMainWindow_closesHelp() {
        Help::showContext(&window(), HcGenerateQso);
        // QPointer turns null when its object is destroyed, so the last check asks for a deleted
        // help window, not merely a hidden one.
        QPointer<HelpWindow> help = help_testing::window();
        QVERIFY(help);
        m_window.reset();
        QVERIFY(help.isNull());
    }
};

QTEST_MAIN(TestHelpMode)
#include "test_help_mode.moc"
