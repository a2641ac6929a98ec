// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: button sets, icons, the id of the button pressed, Escape, the answers a test
// queues, and the application error report.
#include "shell/app_error.h"
#include "shell/message_box.h"
#include "shell/taviq_style.h"
#include "support/modal_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>

using namespace taviq::shell;

namespace {

using Buttons = QList<QMessageBox::StandardButton>;

// What a real box showed, seen from inside its modal loop.
struct Seen {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Buttons buttons;
    // Stays NoButton if the box has no default button, so the comparison in buttonSet() then
    // fails.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Starts true and turns false at the first button without an icon; the loop in answerSoon()
    // never sets it back.
    bool glyphs = true;
};

// Once the box is up, notes what it shows and then presses `press` (a key or a button).
void answerSoon(Seen* seen, std::function<void(QMessageBox*)> press) {
    // Must be called before ShowMessageBox(), which does not return until the box is answered. The
    // pointer is captured by value, so the Seen it points to has to outlive the box.
    taviq::test::whenShown(QStringLiteral("MessageBox"), [=](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        // Inside the lambda a failed check leaves just the lambda, with the failure recorded and
        // nothing pressed.
        QVERIFY(box != nullptr);
        seen->text = box->text();
        seen->caption = box->windowTitle();
        seen->icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen->buttons << box->standardButton(button);
            seen->glyphs = seen->glyphs && !button->icon().isNull();
        }
        // Sorted by enum value, as the expected list is in buttonSet(), so the order in which the
        // box lists its buttons does not matter.
        std::sort(seen->buttons.begin(), seen->buttons.end());
        if (box->defaultButton() != nullptr) {
            seen->defaultButton = box->standardButton(box->defaultButton());
        }
        press(box);
    });
}

// The box must have this button, since the result of the lookup is used unchecked.
void click(QMessageBox* box, QMessageBox::StandardButton button) {
    box->button(button)->click();
}

} // namespace

// Two ways of answering are used. The tests with answerSoon() or whenShown() open a real box and
// act from inside its modal loop, while those with queueAnswer() get their answer without pressing
// anything and then read the record of what was asked. The test in which the answer ends the
// program runs it in a child process, through the second branch of main().
class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyTaviqLook(*qApp); }
    // Runs after every test and every data row, failed ones included. The tests that read shown()
    // compare its exact size, so nothing may be left over from an earlier one.
    void cleanup() { message_box_testing::clear(); }

    void buttonSet_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("pressed"); // the standard button clicked
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("icon");
        using B = QMessageBox::StandardButton;
        // The first button in each list is also the expected default. Over all the rows the ids
        // are 1 for OK, 2 for Cancel, 3 for Abort, 4 for Retry, 5 for Ignore, 6 for Yes and 7 for
        // No.
        QTest::addRow("OK") << unsigned(MbOk | MbIconStop) << Buttons{B::Ok} << int(B::Ok) << 1
                            << int(QMessageBox::Critical);
        QTest::addRow("OK Cancel: Cancel") << unsigned(MbOkCancel | MbIconQuestion) << Buttons{B::Ok, B::Cancel}
                                           << int(B::Cancel) << 2 << int(QMessageBox::Question);
        QTest::addRow("Abort Retry Ignore: Abort")
            << unsigned(MbAbortRetryIgnore | MbIconExclamation) << Buttons{B::Abort, B::Retry, B::Ignore}
            << int(B::Abort) << 3 << int(QMessageBox::Warning);
        // No icon flag is given here, so the box must have no icon, unlike the same button set in
        // the rows around it.
        QTest::addRow("Abort Retry Ignore: Retry")
            << unsigned(MbAbortRetryIgnore) << Buttons{B::Abort, B::Retry, B::Ignore} << int(B::Retry) << 4
            << int(QMessageBox::NoIcon);
        QTest::addRow("Abort Retry Ignore: Ignore")
            << unsigned(MbAbortRetryIgnore | MbIconInformation) << Buttons{B::Abort, B::Retry, B::Ignore}
            << int(B::Ignore) << 5 << int(QMessageBox::Information);
        QTest::addRow("Yes No Cancel: Yes")
            << unsigned(MbYesNoCancel | MbIconQuestion) << Buttons{B::Yes, B::No, B::Cancel} << int(B::Yes) << 6
            << int(QMessageBox::Question);
        QTest::addRow("Yes No Cancel: No") << unsigned(MbYesNoCancel) << Buttons{B::Yes, B::No, B::Cancel} << int(B::No)
                                           << 7 << int(QMessageBox::NoIcon);
        QTest::addRow("Yes No: No") << unsigned(MbYesNo | MbIconStop) << Buttons{B::Yes, B::No} << int(B::No) << 7
                                    << int(QMessageBox::Critical);
        QTest::addRow("Retry Cancel: Retry") << unsigned(MbRetryCancel) << Buttons{B::Retry, B::Cancel} << int(B::Retry)
                                             << 4 << int(QMessageBox::NoIcon);
    }

    void buttonSet() {
        QFETCH(unsigned, flags);
        QFETCH(Buttons, buttons);
        QFETCH(int, pressed);
        QFETCH(int, id);
        QFETCH(int, icon);
        Seen seen;
        answerSoon(&seen, [pressed](QMessageBox* box) { click(box, QMessageBox::StandardButton(pressed)); });
        QCOMPARE(ShowMessageBox(nullptr, QStringLiteral("The text."), QStringLiteral("The caption"), flags), id);
        // Sorts a copy, because the original order is still needed below: its first entry is the
        // expected default button.
        Buttons sorted = buttons;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(seen.buttons, sorted);
        QCOMPARE(seen.text, QStringLiteral("The text."));
        QCOMPARE(seen.caption, QStringLiteral("The caption"));
        QCOMPARE(int(seen.icon), icon);
        // The first button is the default one, as in every box of the program.
        QCOMPARE(seen.defaultButton, buttons.first());
        QVERIFY2(seen.glyphs, "every button carries its glyph");
    }

    void escape_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("id");
        // With a single OK button Escape counts as pressing it and gives 1; the sets with a Cancel
        // button give its id, 2.
        QTest::addRow("OK") << unsigned(MbOk) << 1;
        QTest::addRow("OK Cancel") << unsigned(MbOkCancel) << 2;
        QTest::addRow("Yes No Cancel") << unsigned(MbYesNoCancel) << 2;
        QTest::addRow("Retry Cancel") << unsigned(MbRetryCancel) << 2;
    }

    void escape() {
        QFETCH(unsigned, flags);
        QFETCH(int, id);
        Seen seen;
        answerSoon(&seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(ShowMessageBox(nullptr, QStringLiteral("Escape?"), QStringLiteral("Taviq 0.00"), flags), id);
    }

    // Without a Cancel button a box must be answered: Escape and closing the window do nothing.
    void escape_withoutCancel_isIgnored_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("id");
        QTest::addRow("Yes No") << unsigned(MbYesNo) << int(QMessageBox::Yes) << 6;
        QTest::addRow("Abort Retry Ignore") << unsigned(MbAbortRetryIgnore) << int(QMessageBox::Ignore) << 5;
    }

    void escape_withoutCancel_isIgnored() {
        QFETCH(unsigned, flags);
        QFETCH(int, answer);
        QFETCH(int, id);
        bool stillOpen = false;
        Seen seen;
        // stillOpen can be captured by reference because the lambda runs while ShowMessageBox() is
        // still waiting in this function.
        answerSoon(&seen, [&stillOpen, answer](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            // Lets events that the key and close() have posted take effect, so that a box closing
            // with a delay is noticed too.
            QApplication::processEvents();
            stillOpen = box->isVisible();
            // Only a real answer ends the modal loop; without this click the call below would not
            // return.
            click(box, QMessageBox::StandardButton(answer));
        });
        QCOMPARE(ShowMessageBox(nullptr, QStringLiteral("Answer me."), QStringLiteral("Taviq 0.00"), flags), id);
        QVERIFY(stillOpen);
    }

    // A short text leaves room for the whole caption; a 60-character one stays on one line.
    void textAndCaption_showWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("short text") << QStringLiteral("\"xqj\" not found.");
        // The pattern has 21 characters, so three of them put 63 between the quotes and make a
        // text of 76 in all.
        QTest::addRow("sixty characters")
            << QStringLiteral("\"%1\" not found.").arg(QStringLiteral("CQ CQ DE W1AW W1AW K ").repeated(3));
    }

    void textAndCaption_showWhole() {
        QFETCH(QString, text);
        int lines = 0;
        int boxWidth = 0;
        int captionWidth = 0;
        taviq::test::whenShown(QStringLiteral("MessageBox"), [&](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            QVERIFY(box != nullptr);
            // This is the object name Qt itself gives to the label that holds a message box's
            // text.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // The division drops a remainder smaller than a line: a label 20 pixels high with a
            // line spacing of 16 is one line, and one of 32 is two.
            lines = label->height() / label->fontMetrics().lineSpacing();
            boxWidth = box->width();
            captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            click(box, QMessageBox::Ok);
        });
        ShowMessageBox(nullptr, text, QStringLiteral("Find error"), MbOk | MbIconExclamation);
        QCOMPARE(lines, 1);
        // The caption is measured in the box's font, not in that of the title bar, and the 100
        // pixels are room beyond the bare text.
        QVERIFY2(boxWidth >= captionWidth + 100, qPrintable(QStringLiteral("%1 %2").arg(boxWidth).arg(captionWidth)));
    }

    void queuedAnswers_areTakenInOrderAndRecorded() {
        // Nobody presses a button in this test, so both calls return only because an answer is
        // waiting. The two answers differ, which makes a wrong order show.
        message_box_testing::queueAnswer(IdNo);
        message_box_testing::queueAnswer(IdOk);
        QCOMPARE(ShowMessageBox(nullptr, QStringLiteral("First"), QStringLiteral("Taviq 0.00"), MbYesNoCancel),
                 int(IdNo));
        QCOMPARE(ShowMessageBox(nullptr, QStringLiteral("Second"), QStringLiteral("Error"), MbOk | MbIconStop),
                 int(IdOk));
        const auto& shown = message_box_testing::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QStringLiteral("First"));
        QCOMPARE(shown[0].flags, unsigned(MbYesNoCancel));
        QCOMPARE(shown[1].caption, QStringLiteral("Error"));
        QCOMPARE(shown[1].flags, unsigned(MbOk | MbIconStop));
    }

    void reportAppError_yes_goesOn() {
        // The answer is queued first, since the report asks at once. Yes lets ReportAppError()
        // return, and that is what allows the checks below to run at all.
        message_box_testing::queueAnswer(IdYes);
        ReportAppError(ErrorCreatingChild);
        const auto& shown = message_box_testing::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Error code = -4. Continue?"));
        QCOMPARE(shown[0].caption, QStringLiteral("Application Error"));
        QCOMPARE(shown[0].flags, unsigned(MbYesNo | MbIconStop));
    }

    void reportAppError_no_endsTheProgramWithTheCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("exitStatus");
        // A process hands on only the low eight bits of its exit code, so -1 arrives as 255, -2 as
        // 254 and -5 as 256 - 5 = 251.
        QTest::addRow("creating a window") << -1 << 255;
        QTest::addRow("memory") << -2 << 254;
        QTest::addRow("main window") << -5 << 251;
    }

    void reportAppError_no_endsTheProgramWithTheCode() {
        QFETCH(int, code);
        QFETCH(int, exitStatus);
        QProcess child;
        // Starts this same test program again, because an answer of No ends the process that gives
        // it and would take the whole test run along.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--answer-no"), QString::number(code)});
        QVERIFY(child.waitForFinished(20000));
        // Rules out a crash, after which the exit code would mean nothing.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitStatus);
        // The child writes to a pipe, where stdout is held back until it is flushed. The line
        // arrives only if the report ends the program in a way that still flushes it, as exit()
        // does and abort() need not.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("before\n"));
    }
};

// With --answer-no CODE the test program is the child of the test above: it answers No to
// the error report, which must end it with CODE before it reaches its own end.
int main(int argc, char** argv) {
    // Has to come before qExec(), which would otherwise read the two arguments as its own.
    if (argc == 3 && std::strcmp(argv[1], "--answer-no") == 0) {
        QApplication app(argc, argv);
        message_box_testing::queueAnswer(IdNo);
        std::fputs("before\n", stdout); // still buffered when the report ends the program
        ReportAppError(std::atoi(argv[2]));
        // Reached only if the report returns in spite of the No. 100 is none of the expected
        // statuses, so the parent's comparison then fails.
        return 100;
    }
    QApplication app(argc, argv);
    TestMessageBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_message_box.moc"
