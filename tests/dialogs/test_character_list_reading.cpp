// SPDX-License-Identifier: GPL-3.0-or-later
// The Check for... list as a screen reader reads it: the list by its label, each row as its
// character with its code and whether it is ticked, and a tick given through the reader's
// toggle action is the row's selection.
#include "dialogs/character_list_box.h"
#include "dialogs/check_characters_dialog.h"
#include "settings/settings.h"
#include "shell/accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

using namespace taviq::dialogs;
using taviq::common::CharSet;

namespace {

// Counts the offered characters below c, which is the row of c as the list is in code order. A is
// row 25 and C is row 27.
int rowOf(char c) {
    int row = 0;
    for (char d = '!'; d < c; ++d) {
        row += IsCheckableCharacter(d) ? 1 : 0;
    }
    return row;
}

// The list is read as a table of one column, so the row number is the same as in the widget. The
// result may be null and is asked for anew at each use, so that the state read is the current one.
// The list must offer a table interface, which is not checked here.
QAccessibleInterface* rowInterface(CharacterListBox* list, char c) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    return iface->tableInterface()->cellAt(rowOf(c), 0);
}

} // namespace

// The tests look at the dialog from the reader's side, through QAccessible interfaces, and compare
// that with the widget's own selection, count label and stored set. The dialogs are built
// directly, without the command window, so no settings file is involved.
class TestCharacterListReading : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, since the interfaces asked for later depend on what is
    // installed here. No screen reader is attached to a test run, so accessibility is switched on
    // by hand.
    void initTestCase() {
        taviq::shell::InstallAccessibility();
        QAccessible::setActive(true);
    }

    // The name is not a text of the list but comes from the label beside it, so the test fails if
    // the two lose their connection. No characters are loaded, as neither role nor name needs
    // them.
    void list_isNamedByItsLabel() {
        CheckCharactersDialog dialog(nullptr);
        dialog.show();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dialog.list());
        QCOMPARE(iface->role(), QAccessible::List);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Check for characters..."));
    }

    // The reader gets the parts of a row separately. The widget's text " 43   +   \t(AR)" is read
    // as the name "+ (AR)" and the description "code 43", without the padding and the tab.
    void rows_readCharacterCodeAndTick_data() {
        QTest::addColumn<char>("c");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ticked");
        QTest::addRow("a letter of the default set") << 'A' << "A"
                                                     << "code 65" << true;
        QTest::addRow("left out of the default set") << '"' << "\""
                                                     << "code 34" << false;
        QTest::addRow("a prosign with its label") << '+' << "+ (AR)"
                                                  << "code 43" << true;
        QTest::addRow("the last row") << 'Z' << "Z"
                                      << "code 90" << true;
    }

    void rows_readCharacterCodeAndTick() {
        QFETCH(char, c);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, ticked);
        CheckCharactersDialog dialog(nullptr);
        dialog.loadFrom(taviq::settings::DefaultCheckCharacters());
        // The dialog is not shown here: names, codes and ticks can be read from it all the same.
        QAccessibleInterface* row = rowInterface(dialog.list(), c);
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), name);
        QCOMPARE(row->text(QAccessible::Description), code);
        QVERIFY(row->state().checkable);
        // The state is a bit field, so it is converted to bool to match the type of the expected
        // value.
        QCOMPARE(bool(row->state().checked), ticked);
    }

    void tick_followsClicksAndTheReadersToggle() {
        CheckCharactersDialog dialog(nullptr);
        // The steps are A and B at first, then C clicked on (3 selected), then A toggled off (2
        // selected), which leaves B and C.
        dialog.loadFrom(CharSet::of("AB"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CharacterListBox* list = dialog.list();
        auto* count = dialog.findChild<QLabel*>("control_312");

        // Selected by a click: read as ticked.
        list->scrollToItem(list->item(rowOf('C')));
        // The click goes to the viewport, whose coordinates visualItemRect uses, after the row has
        // been scrolled into view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(rowOf('C'))).center());
        QVERIFY(rowInterface(list, 'C')->state().checked);
        QCOMPARE(count->text(), QStringLiteral("3"));

        // Unticked through the reader: deselected, counted, and stored so.
        QAccessibleActionInterface* actions = rowInterface(list, 'A')->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        // This goes the opposite way to the click: the reader's action must change the widget's
        // selection, and with it the label and what storeTo writes.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!list->item(rowOf('A'))->isSelected());
        // The interface is fetched again, to read the tick as a reader would after the action.
        QVERIFY(!rowInterface(list, 'A')->state().checked);
        QCOMPARE(count->text(), QStringLiteral("2"));
        CharSet stored;
        dialog.storeTo(stored);
        QCOMPARE(QString::fromStdString(stored.members()), QStringLiteral("BC"));
    }
};

QTEST_MAIN(TestCharacterListReading)
#include "test_character_list_reading.moc"
