// SPDX-License-Identifier: GPL-3.0-or-later
// The Run menu through the main window's command table: "Shell to program" with its six
// fields, the items rebuilt after OK, Cancel changing nothing, and the items starting
// their own program with its own directory or reporting the shell's error.
#include "app/command_wiring.h"
#include "app/custom_run_dialog.h"
#include "app/main_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/taviq_style.h"
#include "support/file_bytes.h"
#include "support/long_paths.h"
#include "support/modal_answers.h"
#include "support/settings_file.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace settings = taviq::settings;
namespace fs = std::filesystem;
using namespace taviq::shell;
using namespace taviq::app;
using namespace taviq::test;
namespace mb = taviq::shell::message_box_testing;

namespace {

// Opens the "Shell to program" dialog through the main window's commands, changes its fields as a
// user would, and checks the menu, the settings and the message boxes afterwards. The dialog is
// modal: dispatchCommand returns only once it is closed, so the callback that fills and answers it
// has to be registered first. Fields are found by object name, control_1001 to control_1006, as
// name, program and path of item 1 and then of item 2. Each window gets a settings file of its
// own, while the temporary folder is shared by the whole class.
QLineEdit* field(QWidget* dialog, int id) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("control_%1").arg(id));
}

// Runs `work` on the "Shell to program" dialog once it is open, then presses `button`.
void answerCustomRun(const std::function<void(QWidget*)>& work, const QString& button, bool* seen) {
    // The callback captures by value because it runs after this function has returned. seen still
    // points into the caller, so the caller's variable has to live until the dialog has closed; it
    // stays false if the dialog never opens, which the tests check.
    taviq::test::whenShown(QStringLiteral("CustomRun"), [=](QWidget* dialog) {
        *seen = true;
        work(dialog);
        taviq::test::endWith(dialog, button);
    });
}

// Types text as a keyboard would, letters beyond Latin-1 included.
void typeText(QWidget* widget, const QString& text) {
    // Each character is sent as a key press whose text carries it; the key code is left unknown
    // because the field inserts the text.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void setTexts(QWidget* dialog, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        QLineEdit* edit = field(dialog, 1001 + i);
        edit->selectAll();
        // The first typed letter replaces the selection. An empty text types nothing, so the old
        // content has to be deleted by key.
        if (texts[i].isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            typeText(edit, texts[i]);
        }
    }
}

} // namespace

class TestRunMenu : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Counted up before use, so the files are TAVIQ1.INI, TAVIQ2.INI and so on, and no window
    // reads what an earlier one left.
    int m_fileCount = 0;

    // A main window on a settings file of its own holding the given Run keys.
    std::unique_ptr<MainWindow> makeWindow(const std::string& runKeys) {
        const fs::path file = fs::path(m_dir.path().toStdString()) / ("TAVIQ" + std::to_string(++m_fileCount) + ".INI");
        taviq::test::writeSettingsFile(file, runKeys);
        auto window = std::make_unique<MainWindow>(file);
        WireCommands(*window);
        window->insertRunItems();
        return window;
    }

    // Finds the Run menu as the parent of its Path... action, which has to be a QMenu, and joins
    // each action's text with the id in its data: item 1 named One gives "One = 2001".
    static QStringList runMenuTexts(const MainWindow& window) {
        QStringList texts;
        for (QAction* action : qobject_cast<QMenu*>(window.commandAction(CmRunPath)->parent())->actions()) {
            texts << QStringLiteral("%1 = %2").arg(action->text()).arg(action->data().toInt());
        }
        return texts;
    }

    // Lists the settings in the order of fields 1001 to 1006, so the result compares directly with
    // the texts typed by setTexts().
    static QStringList runTexts(const settings::ProgramSettings& s) {
        return {QString::fromStdString(s.ItemName1), QString::fromStdString(s.RunName1),
                QString::fromStdString(s.RunPath1),  QString::fromStdString(s.ItemName2),
                QString::fromStdString(s.RunName2),  QString::fromStdString(s.RunPath2)};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        ApplyTaviqLook(*qApp);
    }

    void cleanup() { mb::clear(); }

    // The callback only gathers values; the comparisons follow after the dialog is closed, since a
    // failing QCOMPARE inside the lambda would leave the lambda and not the test.
    void dialog_showsTheSixTextsInTwoGroups() {
        auto window = makeWindow("ItemName1=&Zembrit\r\nRunName1=zembrit\r\nRunPath1=/opt/zembrit\r\n"
                                 "ItemName2=Notes\r\nRunName2=notes.txt\r\nRunPath2=/home/op\r\n");
        bool seen = false;
        QStringList shown;
        QStringList labels;
        QList<int> lengths;
        QString caption;
        int groups = 0;
        answerCustomRun(
            [&](QWidget* dialog) {
                caption = dialog->windowTitle();
                groups = int(dialog->findChildren<QGroupBox*>().size());
                for (int id = 1001; id <= 1006; ++id) {
                    shown << field(dialog, id)->text();
                    lengths << field(dialog, id)->maxLength();
                    // The label is matched through its buddy, so the list follows the field ids
                    // and not the order in which the labels were created.
                    for (QLabel* label : dialog->findChildren<QLabel*>()) {
                        if (label->buddy() == field(dialog, id)) {
                            labels << label->text();
                        }
                    }
                }
            },
            "button_2", &seen);
        window->dispatchCommand(CmRunPath);
        QVERIFY(seen);
        QCOMPARE(caption, QStringLiteral("Shell to program"));
        QCOMPARE(groups, 2);
        QCOMPARE(shown, (QStringList{"&Zembrit", "zembrit", "/opt/zembrit", "Notes", "notes.txt", "/home/op"}));
        QCOMPARE(labels, (QStringList{"Name for menu item1:", "Program name1:", "Path to program1:",
                                      "Name for menu item2:", "Program name2:", "Path to program2:"}));
        QCOMPARE(lengths, QList<int>(6, 4095));
    }

    // Every field takes a path as long as the system takes, and no more than the settings file keeps.
    void fields_takeTextsUpTo4095Bytes_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        for (const int length : kLongPathLengths) {
            const QString path = LongPath("/home/op", length, "zembrit");
            QTest::addRow("a path of %d bytes", length) << path << path;
        }
        QTest::addRow("plain letters past the limit") << QString(5000, u'a') << QString(4095, u'a');
    }

    void fields_takeTextsUpTo4095Bytes() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        CustomRunDialog dialog(nullptr);
        for (int id = 1001; id <= 1006; ++id) {
            QLineEdit* edit = field(&dialog, id);
            edit->setFocus();
            edit->insert(pasted); // as a paste
            QCOMPARE(edit->text(), kept);
        }
    }

    void fields_countBytes_notLetters() {
        CustomRunDialog dialog(nullptr);
        QLineEdit* edit = field(&dialog, 1003);
        edit->setFocus();
        // Letter by letter: the 2,048th accented letter would make 4,096 bytes.
        for (int i = 0; i < 2100; ++i) {
            edit->insert(QStringLiteral("\u00e9"));
        }
        // 2,047 letters of two UTF-8 bytes make 4,094 bytes; the one byte left cannot hold
        // another. A limit counted in letters would have let all 2,100 through.
        QCOMPARE(edit->text(), QString(2047, u'\u00e9'));
    }

    void ok_rebuildsTheItemsFromTheNewTexts_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("menu");
        // The program names a and b are given but no item names, and no item appears: the menu
        // name alone decides. Path... stays in each case.
        QTest::addRow("neither name") << QStringList{"", "a", "", "", "b", ""} << QStringList{"&Path... = 98"};
        QTest::addRow("only item 1") << QStringList{"&Zembrit", "zembrit", "/opt", "", "", ""}
                                     << QStringList{"&Zembrit = 2001", "&Path... = 98"};
        // Item 2 keeps its id 2002 when it is the only one; it does not move up to 2001.
        QTest::addRow("only item 2") << QStringList{"", "", "", "&Notes", "notes.txt", "/home"}
                                     << QStringList{"&Notes = 2002", "&Path... = 98"};
        QTest::addRow("both") << QStringList{"One", "one", "", "Two", "two", ""}
                              << QStringList{"One = 2001", "Two = 2002", "&Path... = 98"};
        QTest::addRow("unchanged") << QStringList{"Old1", "prog1", "/p1", "Old2", "prog2", "/p2"}
                                   << QStringList{"Old1 = 2001", "Old2 = 2002", "&Path... = 98"};
    }

    void ok_rebuildsTheItemsFromTheNewTexts() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, menu);
        // Both items exist at the start, so rows with fewer names also show that old items are
        // removed.
        auto window = makeWindow("ItemName1=Old1\r\nRunName1=prog1\r\nRunPath1=/p1\r\n"
                                 "ItemName2=Old2\r\nRunName2=prog2\r\nRunPath2=/p2\r\n");
        bool seen = false;
        answerCustomRun([&](QWidget* dialog) { setTexts(dialog, texts); }, "button_1", &seen);
        window->dispatchCommand(CmRunPath);
        QVERIFY(seen);
        QCOMPARE(runMenuTexts(*window), menu);
        QCOMPARE(runTexts(window->settingsStore().settings()), texts);
        // Holds for the unchanged row as well: OK marks the settings as changed even when the six
        // texts are the same.
        QVERIFY(window->settingsStore().isChanged());
        // The rebuilt items are in the command table's sight: they can be found by id.
        QCOMPARE(window->commandAction(CmRunItem1) != nullptr, !texts[0].isEmpty());
        QCOMPARE(window->commandAction(CmRunItem2) != nullptr, !texts[3].isEmpty());
    }

    void cancel_changesNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addRow("Cancel") << "button_2";
        QTest::addRow("Escape") << "";
    }

    void cancel_changesNothing() {
        QFETCH(QString, button);
        auto window = makeWindow("ItemName1=Old1\r\nRunName1=prog1\r\n");
        bool seen = false;
        taviq::test::whenShown(QStringLiteral("CustomRun"), [&](QWidget* dialog) {
            seen = true;
            // If applied, these texts would remove item 1 and add item 2, so a leak past Cancel
            // would show in the menu as well as in the settings.
            setTexts(dialog, {"", "x", "y", "New2", "z", "w"});
            taviq::test::endWith(dialog, button.isEmpty() ? QStringLiteral("Escape") : button);
        });
        window->dispatchCommand(CmRunPath);
        QVERIFY(seen);
        QCOMPARE(runMenuTexts(*window), (QStringList{"Old1 = 2001", "&Path... = 98"}));
        QCOMPARE(runTexts(window->settingsStore().settings()), (QStringList{"Old1", "prog1", "", "", "", ""}));
        QVERIFY(!window->settingsStore().isChanged());
    }

    void item_withMissingProgram_reportsShellError2() {
        auto window =
            makeWindow("ItemName1=Zembrit\r\nRunName1=zembrit.exe\r\nRunPath1=" + m_dir.path().toStdString() + "\r\n");
        mb::queueAnswer(IdOk);
        window->commandAction(CmRunItem1)->trigger();
        QCOMPARE(mb::shown().size(), 1);
        QVERIFY2(mb::shown()[0].text.startsWith(
                     QStringLiteral("Could not open executable, shell error 2\n\n\"zembrit.exe\"")),
                 qPrintable(mb::shown()[0].text));
        QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
    }

    // Each item starts its own program in its own directory.
    void items_startTheirOwnProgram_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::addRow("item 1") << int(CmRunItem1) << "one";
        QTest::addRow("item 2") << int(CmRunItem2) << "two";
    }

    void items_startTheirOwnProgram() {
        QFETCH(int, id);
        QFETCH(QString, expected);
        const QString record = m_dir.filePath("record.txt");
        // The folder is shared by both rows, so the first row's record would end the second row's
        // wait at once with the wrong name.
        QFile::remove(record);
        for (const QString name : {"one", "two"}) {
            QDir().mkpath(m_dir.filePath(name));
            const QString script = m_dir.filePath(name + "/start.sh");
            // Both scripts have the same name and write the name of the folder they run in, so the
            // record tells which path was used. The text goes to a .part file and is renamed, so
            // the record exists only once it is complete.
            taviq::test::writeBytes(script, "#!/bin/sh\nbasename \"$(pwd)\" > '" + QFile::encodeName(record) +
                                                ".part' && mv '" + QFile::encodeName(record) + ".part' '" +
                                                QFile::encodeName(record) + "'\n");
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const std::string dir = m_dir.path().toStdString();
        auto window = makeWindow("ItemName1=One\r\nRunName1=start.sh\r\nRunPath1=" + dir + "/one\r\n" +
                                 "ItemName2=Two\r\nRunName2=start.sh\r\nRunPath2=" + dir + "/two\r\n");
        window->commandAction(id)->trigger();
        // The started program runs on its own, so the test polls for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(QString::fromUtf8(taviq::test::readBytes(record)).trimmed(), expected);
        QVERIFY(mb::shown().isEmpty());
    }
};

QTEST_MAIN(TestRunMenu)
#include "test_run_menu.moc"
