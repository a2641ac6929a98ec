// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll bars of the generation and speed dialogs (steps and bounds), the coupled speeds,
// the test format, and what OK, Cancel, Escape and the close box leave in the settings.
#include "dialogs/generation_dialog.h"
#include "dialogs/speed_dialog.h"
#include "dialogs/test_format_dialog.h"
#include "generation_window.h"
#include "shell/gui_ids.h"
#include "support/modal_answers.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::shell;
using namespace taviq::help;
using namespace taviq::dialogs;
using namespace taviq::test;

namespace {

using Keys = QList<int>;

// Sends each key straight to the given widget, whatever has the focus, and returns once the last
// one is handled, so a caller can read the new values on the next line.
void press(QWidget* widget, const Keys& keys) {
    for (int key : keys) {
        QTest::keyClick(widget, Qt::Key(key));
    }
}

// Scroll bars and number labels share the "control_<id>" name pattern, so the widget type in
// findChild does part of the matching.
QScrollBar* bar(QWidget* dialog, int id) {
    return dialog->findChild<QScrollBar*>(QStringLiteral("control_%1").arg(id));
}
// The label is read without a null check, so the id has to belong to a QLabel of this dialog.
QString number(QWidget* dialog, int id) {
    return dialog->findChild<QLabel*>(QStringLiteral("control_%1").arg(id))->text();
}

// A click on the box of a check box or radio button, left of its text.
void clickBox(QAbstractButton* button) {
    // QTest clicks the centre of a widget by default. A button stretched by its layout may have
    // neither box nor text there, and such a click would not toggle it; 6 pixels from the left
    // lands on the box.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Up and down follow the value, not the arrow: "up" lowers it and "down" raises it. The line keys
// move by 1, the page keys by 10.
const int kLineUp = Qt::Key_Left;
const int kLineDown = Qt::Key_Right;
const int kPageUp = Qt::Key_PageUp;
const int kPageDown = Qt::Key_PageDown;

} // namespace

// Rows that dispatch a command work on the settings of the fixture's window. The coupling test and
// the test of the stored format flags build the dialog themselves and load it from a local
// ProgramSettings.
class TestSettingsDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scrollBars_stepByOneAndTenWithinTheirRange_data();
    void scrollBars_stepByOneAndTenWithinTheirRange();
    void generationDialogs_openWithTheStoredSlice_data();
    void generationDialogs_openWithTheStoredSlice();
    void speed_couplesTheTwoSpeedsBothWays_data();
    void speed_couplesTheTwoSpeedsBothWays();
    void speed_okStoresSpeedsAndEmbedding();
    void format_showsTheStoredFlags_data();
    void format_showsTheStoredFlags();
    void format_okStoresTheChoice();
    void dialogs_endedWithoutOk_leaveSettingsAsTheyWere_data();
    void dialogs_endedWithoutOk_leaveSettingsAsTheyWere();
    void dialogs_okWithoutChange_marksSettingsChanged_data();
    void dialogs_okWithoutChange_marksSettingsChanged();

private:
    // Rebuilt around every row by init and cleanup, so references taken through window() and
    // settings() are good for one row only.
    std::unique_ptr<GenerationWindow> m_fixture;
    CommandTable& window() { return m_fixture->window(); }
    settings::ProgramSettings& settings() { return m_fixture->settings(); }
};

void TestSettingsDialogs::init() {
    // Qt Test calls init before each data row, not just once per function, so no row sees
    // positions or a changed mark left by an earlier one.
    m_fixture = std::make_unique<GenerationWindow>();
}

void TestSettingsDialogs::cleanup() {
    m_fixture.reset();
}

// barId is the scroll bar that gets the keys and numberId the label beside it. Each row gives the
// value before the first key and after the last.
void TestSettingsDialogs::scrollBars_stepByOneAndTenWithinTheirRange_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<int>("barId");
    QTest::addColumn<int>("numberId");
    QTest::addColumn<int>("start");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("end");
    // QSONum 1..26, QSOClass 1..9, TestNum 1..26, TestClass 1..9, speeds 5..40.
    QTest::addRow("QSOs: line up and down") << int(CmGenerateQso) << "QSOGenerate" << 105 << 110 << 1
                                            << Keys{kLineDown, kLineDown, kLineDown, kLineUp} << 3;
    // Two pages from 1: 11, then 21.
    QTest::addRow("QSOs: pages") << int(CmGenerateQso) << "QSOGenerate" << 105 << 110 << 1 << Keys{kPageDown, kPageDown}
                                 << 21;
    // A page from 21 would give 31 and is cut to 26; the line step after it has to stay there.
    QTest::addRow("QSOs: page stops at 26")
        << int(CmGenerateQso) << "QSOGenerate" << 105 << 110 << 21 << Keys{kPageDown, kLineDown} << 26;
    // A page up from 5 would give -5 and is cut to 1, where the line step stays too.
    QTest::addRow("QSOs: stops at 1") << int(CmGenerateQso) << "QSOGenerate" << 105 << 110 << 5
                                      << Keys{kPageUp, kLineUp} << 1;
    QTest::addRow("QSO type: page stops at 9")
        << int(CmGenerateQso) << "QSOGenerate" << 106 << 107 << 3 << Keys{kPageDown} << 9;
    // The step past 9 is dropped, not saved up: 9 stays 9, then 8, then 7.
    QTest::addRow("QSO type: line down from 9")
        << int(CmGenerateQso) << "QSOGenerate" << 106 << 107 << 9 << Keys{kLineDown, kLineUp, kLineUp} << 7;
    // 4 goes to 14, then 13, then 3, so a page counts from the current value and not from a
    // multiple of ten.
    QTest::addRow("tests: pages") << int(CmGenerateTests) << "TestGenerate" << 105 << 110 << 4
                                  << Keys{kPageDown, kLineUp, kPageUp} << 3;
    QTest::addRow("tests: stops at 26") << int(CmGenerateTests) << "TestGenerate" << 105 << 110 << 25
                                        << Keys{kLineDown, kLineDown} << 26;
    QTest::addRow("test type: stops at 1")
        << int(CmGenerateTests) << "TestGenerate" << 106 << 107 << 2 << Keys{kPageUp} << 1;
    // A page from 12 would give 2 and is cut to 5, the lower bound of the speeds.
    QTest::addRow("code speed: page stops at 5") << int(CmSpeed) << "Speed" << 1004 << 1008 << 12 << Keys{kPageUp} << 5;
    QTest::addRow("character speed: page stops at 40")
        << int(CmSpeed) << "Speed" << 1005 << 1009 << 35 << Keys{kPageDown} << 40;
    QTest::addRow("character speed: lines")
        << int(CmSpeed) << "Speed" << 1005 << 1009 << 35 << Keys{kLineDown, kLineDown} << 37;
}

// Opens the dialog through its menu command, sends the keys to one bar and compares both the bar
// and its label with the expected end.
void TestSettingsDialogs::scrollBars_stepByOneAndTenWithinTheirRange() {
    QFETCH(int, command);
    QFETCH(QString, dialogName);
    QFETCH(int, barId);
    QFETCH(int, numberId);
    QFETCH(int, start);
    QFETCH(Keys, keys);
    QFETCH(int, end);
    // One start value serves whichever bar the row names, so it goes into every slider. It is
    // capped at each one's High because a start of 21 fits QSONum but not QSOClass, which ends at
    // 9.
    for (settings::SliderSetting* slider :
         {&settings().QSONum, &settings().QSOClass, &settings().TestNum, &settings().TestClass}) {
        slider->setPosition(std::int16_t(std::min<int>(start, slider->High)));
    }
    // The speeds begin at 5 while rows for other dialogs start as low as 1, hence the floor.
    // Giving both speeds the same value also keeps their coupling from moving either one when the
    // dialog opens.
    settings().CharacterSpeed.setPosition(std::int16_t(std::max(start, 5)));
    settings().CodeSpeed.setPosition(std::int16_t(std::max(start, 5)));
    // -1 lies outside every range, so the comparison at the end fails if the dialog was not shown.
    int position = -1;
    QString shown;
    // The handler has to be registered before the command is dispatched, because dispatchCommand
    // comes back only after the dialog has ended. That is also why it may capture locals by
    // reference.
    whenShown(dialogName, [&](QWidget* dialog) {
        QScrollBar* scrollBar = bar(dialog, barId);
        QCOMPARE(scrollBar->value(), start);
        press(scrollBar, keys);
        // Bar and label are read while the dialog is still open; Cancel then ends it.
        position = scrollBar->value();
        shown = number(dialog, numberId);
        endWith(dialog, "button_2");
    });
    window().dispatchCommand(command);
    QCOMPARE(position, end);
    QCOMPARE(shown, QString::number(end));
}

void TestSettingsDialogs::generationDialogs_openWithTheStoredSlice_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("helpContext");
    QTest::addRow("Generate QSO") << int(CmGenerateQso) << "QSOGenerate"
                                  << "Generate QSO" << 5;
    QTest::addRow("Generate tests") << int(CmGenerateTests) << "TestGenerate"
                                    << "Generate test sheets" << 40;
}

// Runs the same command twice, first on untouched settings and then on changed ones, and compares
// what the dialog shows each time.
void TestSettingsDialogs::generationDialogs_openWithTheStoredSlice() {
    QFETCH(int, command);
    QFETCH(QString, dialogName);
    QFETCH(QString, caption);
    QFETCH(int, helpContext);
    QStringList fresh;
    QStringList stored;
    whenShown(dialogName, [&](QWidget* dialog) {
        fresh = {number(dialog, 110), number(dialog, 107)};
        QCOMPARE(dialog->windowTitle(), caption);
        // The cast reaches helpContext(), which a plain QWidget does not have.
        QCOMPARE(qobject_cast<HelpDialog*>(dialog)->helpContext(), helpContext);
        endWith(dialog, "button_2");
    });
    window().dispatchCommand(command);
    // A fresh settings file: 1 and 9.
    QCOMPARE(fresh, (QStringList{"1", "9"}));

    // Both pairs are set so that one body serves both commands. 17 and 4 differ, so a dialog that
    // swapped its two bars would be noticed.
    settings().QSONum.setPosition(17);
    settings().QSOClass.setPosition(4);
    settings().TestNum.setPosition(17);
    settings().TestClass.setPosition(4);
    whenShown(dialogName, [&](QWidget* dialog) {
        // Labels first, then bars: a bar in the right place with a stale number beside it would
        // fail too.
        stored = {number(dialog, 110), number(dialog, 107), QString::number(bar(dialog, 105)->value()),
                  QString::number(bar(dialog, 106)->value())};
        endWith(dialog, "button_2");
    });
    window().dispatchCommand(command);
    QCOMPARE(stored, (QStringList{"17", "4", "17", "4"}));
}

// The rule behind the rows is that the code speed may not exceed the character speed. The bar
// being moved wins, and the other follows only when the rule would be broken.
void TestSettingsDialogs::speed_couplesTheTwoSpeedsBothWays_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("moved");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("codeAfter");
    QTest::addColumn<int>("characterAfter");
    // The code speed goes 15, 25, then five single steps to 30. The character speed waits at 20
    // until it is passed and is then carried along to 30.
    QTest::addRow("code to 30 raises character 20")
        << 15 << 20 << 1004 << Keys{kPageDown, kLineDown, kLineDown, kLineDown, kLineDown, kLineDown} << 30 << 30;
    // The character speed drops from 20 to 10, below the code speed of 15, which is pulled down to
    // 10.
    QTest::addRow("character to 10 lowers code 15") << 15 << 20 << 1005 << Keys{kPageUp} << 10 << 10;
    // 5, 15, 25 stays under 40, so the character speed has no reason to move.
    QTest::addRow("code below character leaves it") << 5 << 40 << 1004 << Keys{kPageDown, kPageDown} << 25 << 40;
    QTest::addRow("character above code leaves it") << 10 << 12 << 1005 << Keys{kPageDown} << 10 << 22;
    // Both start at 20, so the very first step down already takes the code speed along, and so do
    // the next two.
    QTest::addRow("code follows each line step") << 20 << 20 << 1005 << Keys{kLineUp, kLineUp, kLineUp} << 17 << 17;
}

void TestSettingsDialogs::speed_couplesTheTwoSpeedsBothWays() {
    QFETCH(int, code);
    QFETCH(int, character);
    QFETCH(int, moved);
    QFETCH(Keys, keys);
    QFETCH(int, codeAfter);
    QFETCH(int, characterAfter);
    settings::ProgramSettings s;
    s.CharacterSpeed.setPosition(std::int16_t(character));
    s.CodeSpeed.setPosition(std::int16_t(code));
    // The dialog is neither shown nor run: loadFrom fills it and the keys go directly to the bar,
    // so no handler or event loop is needed.
    SpeedDialog dialog(nullptr);
    dialog.loadFrom(s);
    QCOMPARE(number(&dialog, 1008), QString::number(code));
    QCOMPARE(number(&dialog, 1009), QString::number(character));
    press(bar(&dialog, moved), keys);
    // Both bars and both labels are checked, since the coupled bar gets no key of its own and its
    // number has to follow all the same.
    QCOMPARE(bar(&dialog, 1004)->value(), codeAfter);
    QCOMPARE(bar(&dialog, 1005)->value(), characterAfter);
    QCOMPARE(number(&dialog, 1008), QString::number(codeAfter));
    QCOMPARE(number(&dialog, 1009), QString::number(characterAfter));
}

void TestSettingsDialogs::speed_okStoresSpeedsAndEmbedding() {
    whenShown("Speed", [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Speed codes"));
        QCOMPARE(number(dialog, 1003), QStringLiteral("Place Zembrit speed codes in file"));
        auto* embed = dialog->findChild<QCheckBox*>("control_1001");
        QCOMPARE(embed->text(), QStringLiteral("Insert code in file"));
        QVERIFY(!embed->isChecked());
        // The box was just seen to be unchecked, so one click checks it, and OK has to store that
        // as 1.
        clickBox(embed);
        // The order matters. From 5 the character speed reaches 18, and the code speed then climbs
        // from 5 to 10 beneath it. The other way round, the code speed would first push the
        // character speed up to 10, and these keys would then take it to 23.
        press(bar(dialog, 1005), {kPageDown, kLineDown, kLineDown, kLineDown});            // 18
        press(bar(dialog, 1004), {kLineDown, kLineDown, kLineDown, kLineDown, kLineDown}); // 10
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_1"), Qt::LeftButton);
    });
    window().dispatchCommand(CmSpeed);
    // A setting holds its value twice, as a number and as text, and OK has to update both.
    QCOMPARE(settings().CharacterSpeed.Position, std::int16_t(18));
    QCOMPARE(settings().CharacterSpeed.Text, std::string("18"));
    QCOMPARE(settings().CodeSpeed.Position, std::int16_t(10));
    QCOMPARE(settings().CodeSpeed.Text, std::string("10"));
    QCOMPARE(settings().EmbedSpeedCodes, std::int16_t(1));
    QVERIFY(window().settingsStore().isChanged());
}

void TestSettingsDialogs::format_showsTheStoredFlags_data() {
    QTest::addColumn<int>("flags"); // TestFormatFlags: 8 QSO on answers, 4 Q&A, 2 fill in, 1 multiple choice
    // The id of the radio button that should be on, or 0 when none should be.
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("qsoOnAnswers");
    QTest::addRow("multiple choice, the default") << 1 << 103 << false;
    QTest::addRow("question and answer") << 4 << 102 << false;
    // 10 is 8 + 2: the QSO on the answer sheets together with fill in the blanks.
    QTest::addRow("fill in the blanks with the QSO") << 10 << 104 << true;
    QTest::addRow("QSO on answer sheets alone") << 8 << 0 << true;
    // 7 is 4 + 2 + 1. Radio buttons can show just one of the three, and question and answer wins.
    QTest::addRow("several formats: the first shows") << 7 << 102 << false;
}

void TestSettingsDialogs::format_showsTheStoredFlags() {
    QFETCH(int, flags);
    QFETCH(int, checked);
    QFETCH(bool, qsoOnAnswers);
    settings::ProgramSettings s;
    // Takes the number apart bit by bit: 10 gives 1, 0, 1, 0 from this line down.
    s.QsoOnAnswerSheets = (flags >> 3) & 1;
    s.FormatQuestionAnswer = (flags >> 2) & 1;
    s.FormatFillBlanks = (flags >> 1) & 1;
    s.FormatMultipleChoice = flags & 1;
    TestFormatDialog dialog(nullptr);
    dialog.loadFrom(s);
    // Checks the buttons that should be off as well. With checked at 0 no id matches, so all three
    // have to be off.
    for (int id = 102; id <= 104; ++id) {
        QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("control_%1").arg(id))->isChecked(), id == checked);
    }
    QCOMPARE(dialog.findChild<QCheckBox*>("control_109")->isChecked(), qsoOnAnswers);
}

void TestSettingsDialogs::format_okStoresTheChoice() {
    whenShown("TestFormat", [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Format for Written Tests"));
        auto* fill = dialog->findChild<QRadioButton*>("control_104");
        QCOMPARE(fill->text(), QStringLiteral("Fill in the Blanks."));
        // Multiple choice is on in fresh settings, so this click also has to switch it off; the
        // stored 0 for it is checked below.
        clickBox(fill);
        clickBox(dialog->findChild<QCheckBox*>("control_109"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_1"), Qt::LeftButton);
    });
    window().dispatchCommand(CmTestFormat);
    const settings::ProgramSettings& s = settings();
    // The extra parentheses are needed because the preprocessor would split the braced lists at
    // their commas and hand QCOMPARE too many arguments.
    QCOMPARE((QList<int>{s.FormatQuestionAnswer, s.FormatMultipleChoice, s.FormatFillBlanks, s.QsoOnAnswerSheets}),
             (QList<int>{0, 0, 1, 1}));
    QVERIFY(window().settingsStore().isChanged());
}

// Four dialogs times three ways to end them gives twelve rows, named like "Speed, Escape".
void TestSettingsDialogs::dialogs_endedWithoutOk_leaveSettingsAsTheyWere_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("how");
    const struct {
        int command;
        const char* name;
    } dialogs[] = {{CmSpeed, "Speed"},
                   {CmTestFormat, "TestFormat"},
                   {CmGenerateQso, "QSOGenerate"},
                   {CmGenerateTests, "TestGenerate"}};
    for (const auto& d : dialogs) {
        for (const char* how : {"button_2", "Escape", "close box"}) {
            QTest::addRow("%s, %s", d.name, how) << d.command << d.name << how;
        }
    }
}

// Every control changed, then the dialog ended without OK or GO!.
void TestSettingsDialogs::dialogs_endedWithoutOk_leaveSettingsAsTheyWere() {
    QFETCH(int, command);
    QFETCH(QString, dialogName);
    QFETCH(QString, how);
    // Makes the fixture's folder the current one, so that a file written under a relative name
    // would turn up in the listing at the end.
    QDir::setCurrent(m_fixture->folder());
    // A copy, not a reference: settings() returns the live object, which would always equal
    // itself.
    const settings::ProgramSettings before = settings();
    whenShown(dialogName, [&](QWidget* dialog) {
        for (QScrollBar* scrollBar : dialog->findChildren<QScrollBar*>()) {
            // Eleven up, or as far as the range allows.
            press(scrollBar, {kPageDown, kLineDown});
        }
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            // Push buttons are button objects too, and clicking one such as Cancel would end the
            // dialog before endWith does.
            if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)) {
                clickBox(button);
            }
        }
        endWith(dialog, how);
    });
    window().dispatchCommand(command);
    // Three separate traces are ruled out: a changed value, a changed mark without a changed
    // value, and a file besides the settings file.
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
    QVERIFY(QDir(m_fixture->folder()).entryList(QDir::Files) == QStringList{"TAVIQ.INI"});
}

void TestSettingsDialogs::dialogs_okWithoutChange_marksSettingsChanged_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialogName");
    QTest::addRow("Speed") << int(CmSpeed) << "Speed";
    QTest::addRow("Format") << int(CmTestFormat) << "TestFormat";
    QTest::addRow("Check for") << int(CmCheckFor) << "CheckCharacters";
    QTest::addRow("Action") << int(CmMissingAction) << "MissingCharacters";
}

// OK counts as a change even when the values stay equal, so the store is marked while the settings
// still compare the same as before.
void TestSettingsDialogs::dialogs_okWithoutChange_marksSettingsChanged() {
    QFETCH(int, command);
    QFETCH(QString, dialogName);
    const settings::ProgramSettings before = settings();
    // Return goes to the dialog itself, where QDialog turns it into a click on the default button.
    whenShown(dialogName, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    window().dispatchCommand(command);
    QVERIFY(settings() == before);
    QVERIFY(window().settingsStore().isChanged());
}

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TestSettingsDialogs)
#include "test_settings_dialogs.moc"
