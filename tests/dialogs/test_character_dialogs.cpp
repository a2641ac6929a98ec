// SPDX-License-Identifier: GPL-3.0-or-later
// Character Checking > Check for... and Action...: the character list's rows, its selection
// and count, the round trip of a set of required characters, the action's radio buttons,
// and when the commands mark the settings as changed.
#include "dialogs/character_list_box.h"
#include "dialogs/check_characters_dialog.h"
#include "dialogs/missing_characters_dialog.h"
#include "generation_window.h"
#include "shell/gui_ids.h"
#include "support/modal_answers.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::shell;
using namespace taviq::dialogs;
using namespace taviq::test;
using taviq::common::CharSet;

namespace {

// Reads the count as the user sees it, from the label's text. The label is found by its object
// name, so renaming control_312 would leave a null pointer here.
QString selectedCount(QWidget* dialog) {
    return dialog->findChild<QLabel*>("control_312")->text();
}

// The rectangle is in viewport coordinates, so the click goes to the viewport and not to the list
// itself. The row has to be scrolled into view first, or its centre lies outside the visible part.
void clickRow(CharacterListBox* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// A row's number is the count of offered characters before it, from '!' upward. For '$' the loop
// passes '!', '"' and '#', of which '"' alone is offered, which gives row 1. A character that the
// list does not offer gets the row of the next offered one, so callers pass offered characters.
int rowOf(char c) {
    int row = 0;
    for (char d = '!'; d < c; ++d) {
        row += IsCheckableCharacter(d) ? 1 : 0;
    }
    return row;
}

} // namespace

// Two kinds of test share this class. Some build a dialog directly and drive it through loadFrom,
// clicks and storeTo, with a set or a settings record of their own. The others dispatch the menu
// command on the fixture's window, which adds the step from the dialog to the settings store and
// its changed mark. Qt Test runs init and cleanup around each data row as well, so no row sees
// settings left by another.
class TestCharacterDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_areTheOfferedCharactersWithCodeAndProsignLabel_data();
    void rows_areTheOfferedCharactersWithCodeAndProsignLabel();
    void defaultSet_opensWith43RowsSelected();
    void clicks_toggleOneRowAndRecountAtEveryClick();
    void space_togglesTheCurrentRowOnly();
    void checkFor_keepsOrDropsCharactersTheListDoesNotOffer_data();
    void checkFor_keepsOrDropsCharactersTheListDoesNotOffer();
    void checkFor_noRowSelected_storesEmptySet();
    void action_showsTheFlagThatIsSet_data();
    void action_showsTheFlagThatIsSet();
    void action_okStoresExactlyTheClickedFlag_data();
    void action_okStoresExactlyTheClickedFlag();
    void action_endedOtherwise_leavesFlagsAndChangedMark_data();
    void action_endedOtherwise_leavesFlagsAndChangedMark();

private:
    // Set by init and empty again after cleanup. The two accessors below dereference it unchecked,
    // so they may be used only while a test function runs.
    std::unique_ptr<GenerationWindow> m_fixture;
    CommandTable& window() { return m_fixture->window(); }
    settings::ProgramSettings& settings() { return m_fixture->settings(); }
};

// The plain fixture is enough here: these commands name no files, so the current folder stays as
// it is and TAVIQ.INI may lie in the test's own folder.
void TestCharacterDialogs::init() {
    m_fixture = std::make_unique<GenerationWindow>();
}

// Runs after a failed test too, so the window and its temporary folder are gone before the next
// init builds new ones.
void TestCharacterDialogs::cleanup() {
    m_fixture.reset();
}

// The rows are picked around the gaps in the offered characters. Code 35 is not offered, so '$'
// (36) is row 1, and 37 and 38 are not either, so the apostrophe (39) is row 2. The rows with a
// prosign have a tab before the label; the others end in three spaces.
void TestCharacterDialogs::rows_areTheOfferedCharactersWithCodeAndProsignLabel_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addRow("double quote first") << 0 << " 34   \"   ";
    QTest::addRow("dollar") << 1 << " 36   $   ";
    QTest::addRow("apostrophe after the gap") << 2 << " 39   '   ";
    QTest::addRow("asterisk is SK") << 5 << " 42   *   \t(SK)";
    QTest::addRow("plus is AR") << 6 << " 43   +   \t(AR)";
    QTest::addRow("slash is DN") << 10 << " 47   /   \t(DN)";
    QTest::addRow("semicolon") << 22 << " 59   ;   ";
    QTest::addRow("equals is BT") << 23 << " 61   =   \t(BT)";
    QTest::addRow("question mark") << 24 << " 63   ?   ";
    QTest::addRow("A") << 25 << " 65   A   ";
    QTest::addRow("Z last") << 50 << " 90   Z   ";
}

// An empty set is loaded because the texts do not depend on what is selected. The count is
// compared first, so that item(row) is asked for rows known to exist.
void TestCharacterDialogs::rows_areTheOfferedCharactersWithCodeAndProsignLabel() {
    QFETCH(int, row);
    QFETCH(QString, text);
    CharSet set;
    CheckCharactersDialog dialog(nullptr);
    dialog.loadFrom(set);
    CharacterListBox* list = dialog.list();
    QCOMPARE(list->count(), kCheckableCount);
    QCOMPARE(list->item(row)->text(), text);
}

void TestCharacterDialogs::defaultSet_opensWith43RowsSelected() {
    CharSet set = settings::DefaultCheckCharacters();
    CheckCharactersDialog dialog(nullptr);
    dialog.loadFrom(set);
    QCOMPARE(selectedCount(&dialog), QStringLiteral("43"));
    QStringList unselected;
    // The selection is checked from its other side: the 8 characters left out are fewer to list
    // than the 43 selected, and together they make up the 51 rows. Rows run in code order, and so
    // does the expected list.
    for (int row = 0; row < dialog.list()->count(); ++row) {
        if (!dialog.list()->item(row)->isSelected()) {
            // The character stands at index 6 of the row text, after a space, the two-digit code
            // and three spaces, as in " 36   $   ".
            unselected.append(dialog.list()->item(row)->text().mid(6, 1));
        }
    }
    // The extra parentheses keep the commas of the braced list from being read as further
    // arguments of the macro.
    QCOMPARE(unselected, (QStringList{"\"", "$", "'", "(", ")", "-", ":", ";"}));
}

void TestCharacterDialogs::clicks_toggleOneRowAndRecountAtEveryClick() {
    CharSet set = settings::DefaultCheckCharacters();
    CheckCharactersDialog dialog(nullptr);
    dialog.loadFrom(set);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CharacterListBox* list = dialog.list();
    struct Click {
        char c;
        const char* count;
    };
    // From 43 selected rows, A goes off (42), the quote on (43), A on again (44), the hyphen on
    // (45) and the quote off (44). A list that cleared the other rows on a click would show 1
    // after the first click that selects. The first element names Click so that the type of the
    // list can be deduced.
    for (const Click& click : {Click{'A', "42"}, {'"', "43"}, {'A', "44"}, {'-', "45"}, {'"', "44"}}) {
        // Scrolling comes before the click because clickRow aims at where the row is drawn at that
        // moment.
        list->scrollToItem(list->item(rowOf(click.c)));
        clickRow(list, rowOf(click.c));
        QCOMPARE(selectedCount(&dialog), QString::fromLatin1(click.count));
    }
    // The dialog was opened with show and not through the command, so OK only ends it with a
    // result. The test itself has to call storeTo to get the set back.
    QTest::mouseClick(dialog.findChild<QPushButton*>("button_1"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(IdOk));
    dialog.storeTo(set);
    CharSet expected = settings::DefaultCheckCharacters();
    // A and the quote were clicked twice and are back as they began, so the hyphen is the one
    // difference from the default set.
    expected.insert('-');
    QCOMPARE(set.members(), expected.members());
}

void TestCharacterDialogs::space_togglesTheCurrentRowOnly() {
    CharSet set = settings::DefaultCheckCharacters();
    CheckCharactersDialog dialog(nullptr);
    dialog.loadFrom(set);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CharacterListBox* list = dialog.list();
    list->setFocus();
    // NoUpdate moves the current row without touching the selection. Without it the move could
    // itself change which rows are selected, and the key press would no longer be what is tested.
    list->setCurrentRow(rowOf('A'), QItemSelectionModel::NoUpdate);
    QVERIFY(list->item(rowOf('A'))->isSelected());
    // B is the neighbour that must stay selected through both key presses. It shows that Space
    // does not reduce the selection to the current row.
    QVERIFY(list->item(rowOf('B'))->isSelected());
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->currentRow(), rowOf('A'));
    QVERIFY(!list->item(rowOf('A'))->isSelected());
    QVERIFY(list->item(rowOf('B'))->isSelected());
    QCOMPARE(selectedCount(&dialog), QStringLiteral("42"));
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(list->item(rowOf('A'))->isSelected());
    QVERIFY(list->item(rowOf('B'))->isSelected());
    QCOMPARE(selectedCount(&dialog), QStringLiteral("43"));
}

void TestCharacterDialogs::checkFor_keepsOrDropsCharactersTheListDoesNotOffer_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stored");
    // Whether the settings store must be marked as changed after the dialog ends.
    QTest::addColumn<bool>("changed");
    // Lower-case letters and # from a hand-edited settings file, with A and 5 that the list offers.
    QTest::addRow("OK drops them") << "button_1"
                                   << "5A" << true;
    QTest::addRow("Cancel keeps them") << "button_2"
                                       << "#5Aab" << false;
    QTest::addRow("Escape keeps them") << "Escape"
                                       << "#5Aab" << false;
    QTest::addRow("close box keeps them") << "close box"
                                          << "#5Aab" << false;
}

void TestCharacterDialogs::checkFor_keepsOrDropsCharactersTheListDoesNotOffer() {
    QFETCH(QString, button);
    QFETCH(QString, stored);
    QFETCH(bool, changed);
    // Written straight into the record, as if read from the file. The rows that end without OK
    // expect no changed mark, so this assignment alone must not set one.
    settings().CheckCharacters = CharSet::of("#5Aab");
    QString count;
    // The handler has to be in place before the command is dispatched, because dispatchCommand
    // does not return until the dialog has ended. The count is copied out and compared afterwards,
    // so that the dialog is ended whatever the count is.
    whenShown("CheckCharacters", [&](QWidget* dialog) {
        count = selectedCount(dialog);
        endWith(dialog, button);
    });
    window().dispatchCommand(CmCheckFor);
    // Two of the five characters, 5 and A, have a row to be selected. The others are in the set
    // but not counted.
    QCOMPARE(count, QStringLiteral("2"));
    QCOMPARE(QString::fromStdString(settings().CheckCharacters.members()), stored);
    QCOMPARE(window().settingsStore().isChanged(), changed);
}

void TestCharacterDialogs::checkFor_noRowSelected_storesEmptySet() {
    whenShown("CheckCharacters", [](QWidget* dialog) {
        auto* list = dialog->findChild<CharacterListBox*>("control_309");
        list->clearSelection();
        QCOMPARE(selectedCount(dialog), QStringLiteral("0"));
        // Return goes to the dialog and not to a button, so this also covers ending it as OK from
        // the keyboard.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    window().dispatchCommand(CmCheckFor);
    // An empty set is a valid choice: it is stored as such and not replaced by the default
    // characters.
    QVERIFY(settings().CheckCharacters.empty());
    QVERIFY(window().settingsStore().isChanged());
}

void TestCharacterDialogs::action_showsTheFlagThatIsSet_data() {
    QTest::addColumn<int>("flags"); // bit 3 show message ... bit 0 replace, as in CheckFlags
    QTest::addColumn<int>("checked");
    QTest::addRow("show message") << 8 << 305;
    QTest::addRow("no action") << 4 << 306;
    QTest::addRow("insert warning") << 2 << 307;
    QTest::addRow("replace, the default") << 1 << 308;
    // 6 is binary 0110, so both "no action" and "insert warning" are set. The order is that of the
    // buttons, and 306 comes before 307.
    QTest::addRow("several: the first shows") << 6 << 306;
    // No button has the id 0, so this row expects all four to be unchecked.
    QTest::addRow("none") << 0 << 0;
}

void TestCharacterDialogs::action_showsTheFlagThatIsSet() {
    QFETCH(int, flags);
    QFETCH(int, checked);
    settings::ProgramSettings s;
    // All four flags are assigned, so the default of a new record, replace, does not remain set
    // beside the one under test.
    s.MissingShowMessage = (flags >> 3) & 1;
    s.MissingNoAction = (flags >> 2) & 1;
    s.MissingInsertWarning = (flags >> 1) & 1;
    s.MissingReplaceQso = flags & 1;
    MissingCharactersDialog dialog(nullptr);
    dialog.loadFrom(s);
    // Each button is compared, not just the expected one, so a second checked button would fail
    // the test too.
    for (int id = 305; id <= 308; ++id) {
        QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("control_%1").arg(id))->isChecked(), id == checked);
    }
}

void TestCharacterDialogs::action_okStoresExactlyTheClickedFlag_data() {
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("text");
    // In the order show message, no action, insert warning, replace, which is the order the test
    // reads them in.
    QTest::addColumn<QList<int>>("flags");
    QTest::addRow("305") << 305 << "Display error message." << QList<int>{1, 0, 0, 0};
    QTest::addRow("306") << 306 << "Take no action." << QList<int>{0, 1, 0, 0};
    QTest::addRow("307") << 307 << "Insert warning in generated code." << QList<int>{0, 0, 1, 0};
    QTest::addRow("308") << 308 << "Discard QSO, produce a replacement." << QList<int>{0, 0, 0, 1};
    // Radio 0 means that no button is clicked. OK then stores the default again, and the store
    // still counts as changed.
    QTest::addRow("unchanged default still marks a change") << 0 << "" << QList<int>{0, 0, 0, 1};
}

void TestCharacterDialogs::action_okStoresExactlyTheClickedFlag() {
    QFETCH(int, radio);
    QFETCH(QString, text);
    QFETCH(QList<int>, flags);
    // With the default replace flag this makes two flags set. In row 306 the dialog already opens
    // on that button, and OK must still clear replace, which gives 0, 1, 0, 0. The row without a
    // click leaves the record at its default.
    if (radio != 0) {
        // Several flags from a hand-edited file: the dialog leaves one.
        settings().MissingNoAction = 1;
    }
    whenShown("MissingCharacters", [&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Character checking"));
        if (radio != 0) {
            auto* button = dialog->findChild<QRadioButton*>(QStringLiteral("control_%1").arg(radio));
            QCOMPARE(button->text(), text);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_1"), Qt::LeftButton);
    });
    window().dispatchCommand(CmMissingAction);
    const settings::ProgramSettings& s = settings();
    QCOMPARE((QList<int>{s.MissingShowMessage, s.MissingNoAction, s.MissingInsertWarning, s.MissingReplaceQso}), flags);
    QVERIFY(window().settingsStore().isChanged());
}

void TestCharacterDialogs::action_endedOtherwise_leavesFlagsAndChangedMark_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("Cancel") << "button_2";
    QTest::addRow("Escape") << "Escape";
    QTest::addRow("close box") << "close box";
}

void TestCharacterDialogs::action_endedOtherwise_leavesFlagsAndChangedMark() {
    QFETCH(QString, how);
    int result = 0;
    whenShown("MissingCharacters", [&](QWidget* dialog) {
        // A different button is chosen first, so that there is something to lose. If the dialog
        // stored its state on these ways out, the show message flag would be 1 below.
        QTest::mouseClick(dialog->findChild<QRadioButton*>("control_305"), Qt::LeftButton);
        // The result is caught from the signal because the command gives the test no access to the
        // dialog after it has ended. It starts at 0, so a dialog that never finished would fail
        // the comparison with 2.
        connect(qobject_cast<QDialog*>(dialog), &QDialog::finished, this, [&result](int r) { result = r; });
        endWith(dialog, how);
    });
    window().dispatchCommand(CmMissingAction);
    QCOMPARE(result, 2);
    // The casts give both sides of the comparison the same type.
    QCOMPARE(settings().MissingShowMessage, std::int16_t(0));
    QCOMPARE(settings().MissingReplaceQso, std::int16_t(1));
    QVERIFY(!window().settingsStore().isChanged());
}

QTEST_MAIN(TestCharacterDialogs)
#include "test_character_dialogs.moc"
