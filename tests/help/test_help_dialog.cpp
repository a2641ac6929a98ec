// SPDX-License-Identifier: GPL-3.0-or-later
// Help dialogs: F1 wherever the focus is, and the Help button, show the dialog's topic; a
// nested help dialog answers F1 while it is open and gives it back when it closes; a message
// over a dialog answers with the dialog's topic; F1 elsewhere is left alone. Escape ends a
// help dialog with Cancel's id. F1 in an editor's text shows the editor's topic.
#include "help/help.h"
#include "help/help_dialog.h"
#include "help/help_key.h"
#include "help/help_window.h"
#include "support/modal_answers.h"
#include "test_help_lookup.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace taviq::help;
using taviq::test::HelpLookup;

namespace {

// A help dialog with the kinds of control a user may have the focus in.
class SampleDialog final : public HelpDialog {
public:
    SampleDialog(QWidget* owner, HelpContext context, const QString& name = QStringLiteral("Sample"))
        : HelpDialog(owner, name, context) {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit;
        list = new QListWidget;
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        radio = new QRadioButton(QStringLiteral("&Choice"));
        layout->addWidget(edit);
        layout->addWidget(list);
        layout->addWidget(radio);
        help = createHelpButton();
        layout->addWidget(help);
    }

    QLineEdit* edit;
    QListWidget* list;
    QRadioButton* radio;
    QPushButton* help;
};

QUrl shownTopic() {
    return help_testing::window() ? help_testing::window()->currentTopic() : QUrl();
}

// The help window comes to the front when it shows a topic; the user goes back to the dialog
// before pressing the next key.
bool activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TestHelpDialog : public QObject {
    Q_OBJECT

private:
    HelpLookup m_lookup;

private slots:
    void initTestCase() { QVERIFY(m_lookup.isOpen()); }

    void cleanup() { Help::quit(); }

    void f1_whereverTheFocusIs_showsTheDialogsTopic_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("edit field") << 0 << int(Qt::NoModifier);
        QTest::addRow("list") << 1 << int(Qt::NoModifier);
        QTest::addRow("radio button") << 2 << int(Qt::NoModifier);
        QTest::addRow("help button itself") << 3 << int(Qt::NoModifier);
        QTest::addRow("shift held") << 0 << int(Qt::ShiftModifier);
    }
    void f1_whereverTheFocusIs_showsTheDialogsTopic() {
        QFETCH(int, control);
        QFETCH(int, modifiers);
        SampleDialog dialog(nullptr, HcCheckFor);
        dialog.show();
        QWidget* controls[] = {dialog.edit, dialog.list, dialog.radio, dialog.help};
        controls[control]->setFocus();
        QTest::keyClick(controls[control], Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shownTopic(), m_lookup.context(65));
        QVERIFY(dialog.isVisible()); // help leaves the dialog open
    }

    // Every dialog context of the program, through F1 and through the Help button.
    void everyDialogContext_reachesItsTopic_data() {
        QTest::addColumn<int>("context");
        for (int context : {5, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 71, 75, 90, 95, 100, 110, 206, 207}) {
            QTest::addRow("%d", context) << context;
        }
    }
    void everyDialogContext_reachesItsTopic() {
        QFETCH(int, context);
        SampleDialog dialog(nullptr, HelpContext(context));
        dialog.show();
        QTest::keyClick(dialog.edit, Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.context(context));
        Help::quit();
        QTest::mouseClick(dialog.help, Qt::LeftButton);
        QCOMPARE(shownTopic(), m_lookup.context(context));
    }

    // A button from a form file, found by its name, and a button box's Help button.
    void helpButtonsMadeElsewhere_showTheTopic_data() {
        QTest::addColumn<bool>("buttonBox");
        QTest::addRow("button_998") << false;
        QTest::addRow("button box") << true;
    }
    void helpButtonsMadeElsewhere_showTheTopic() {
        QFETCH(bool, buttonBox);
        HelpDialog dialog(nullptr, QStringLiteral("Form"), HcTestFormat);
        auto* layout = new QVBoxLayout(&dialog);
        QAbstractButton* button;
        if (buttonBox) {
            auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help);
            layout->addWidget(box);
            button = box->button(QDialogButtonBox::Help);
        } else {
            button = new QPushButton(QStringLiteral("Help"));
            button->setObjectName(QStringLiteral("button_998"));
            layout->addWidget(button);
        }
        dialog.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(shownTopic(), m_lookup.context(35));
    }

    void nestedDialog_answersF1_andGivesItBackWhenItCloses() {
        SampleDialog outer(nullptr, HcGenerateQso);
        QList<QUrl> topics;
        taviq::test::whenShown(QStringLiteral("Sample"), [&](QWidget*) {
            QTest::keyClick(outer.list, Qt::Key_F1);
            topics << shownTopic();
            SampleDialog inner(&outer, HcMissingPrompt, QStringLiteral("Inner"));
            taviq::test::whenShown(QStringLiteral("Inner"), [&](QWidget*) {
                QVERIFY(activate(&inner));
                QTest::keyClick(inner.radio, Qt::Key_F1);
                topics << shownTopic();
                inner.done(4);
            });
            inner.exec();
            QVERIFY(activate(&outer));
            QTest::keyClick(outer.edit, Qt::Key_F1);
            topics << shownTopic();
            outer.done(2);
        });
        outer.exec();
        QCOMPARE(topics, (QList<QUrl>{m_lookup.context(5), m_lookup.context(71), m_lookup.context(5)}));
    }

    // Help dialogs of two editor windows are open side by side: each answers for itself.
    void dialogsSideBySide_eachAnswerWithTheirOwnTopic() {
        SampleDialog first(nullptr, HcEditorOpen);
        SampleDialog second(nullptr, HcEditorSave);
        first.show();
        second.show();
        QTest::keyClick(first.edit, Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.context(206));
        QTest::keyClick(second.list, Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.context(207));
    }

    void messageOverADialog_answersWithTheDialogsTopic() {
        SampleDialog dialog(nullptr, HcGenerateTests);
        dialog.show();
        QMessageBox message(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Could not generate a QSO "),
                            QMessageBox::Ok, &dialog);
        message.show();
        QTest::keyClick(&message, Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.context(40));
    }

    void f1OutsideHelpDialogs_isLeftAlone() {
        QLineEdit elsewhere;
        elsewhere.show();
        {
            SampleDialog dialog(nullptr, HcPrintDelete);
            dialog.show();
            QTest::keyClick(&elsewhere, Qt::Key_F1); // another window, while the dialog is open
            QVERIFY(help_testing::window() == nullptr);
            dialog.hide();
            QTest::keyClick(dialog.edit, Qt::Key_F1); // the dialog has closed
            QVERIFY(help_testing::window() == nullptr);
        }
        QTest::keyClick(&elsewhere, Qt::Key_F1); // no help dialog at all
        QVERIFY(help_testing::window() == nullptr);
    }

    void editorText_answersWithItsOwnTopic_evenBesideAnOpenDialog() {
        QPlainTextEdit editor;
        InstallHelpKey(&editor, HcPhraseEditor);
        editor.show();
        SampleDialog dialog(nullptr, HcChooseScripts);
        dialog.show();
        QTest::keyClick(&editor, Qt::Key_F1);
        QCOMPARE(shownTopic(), m_lookup.context(15));
    }

    void editorText_shiftF1AndOtherKeys_reachTheText() {
        QPlainTextEdit editor;
        InstallHelpKey(&editor, HcPhraseEditor);
        editor.show();
        QTest::keyClick(&editor, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClicks(&editor, QStringLiteral("CQ"));
        QVERIFY(help_testing::window() == nullptr);
        QCOMPARE(editor.toPlainText(), QStringLiteral("CQ"));
    }

    void escapeAndTheCloseButton_endTheDialogWithCancelsId_data() {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Escape") << true;
        QTest::addRow("close button") << false;
    }
    void escapeAndTheCloseButton_endTheDialogWithCancelsId() {
        QFETCH(bool, escape);
        SampleDialog dialog(nullptr, HcSpeed);
        taviq::test::whenShown(QStringLiteral("Sample"), [&](QWidget*) {
            if (escape) {
                QTest::keyClick(dialog.edit, Qt::Key_Escape);
            } else {
                dialog.close();
            }
        });
        QCOMPARE(dialog.exec(), 2);
    }

    void dialog_keepsItsResourceNameAndContext() {
        HelpDialog dialog(nullptr, QStringLiteral("QSOGenerate"), HcGenerateQso);
        QCOMPARE(dialog.objectName(), QStringLiteral("QSOGenerate"));
        QCOMPARE(dialog.helpContext(), 5);
        // Modal to its owner only, so that the help window it opens takes input.
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    }
};

QTEST_MAIN(TestHelpDialog)
#include "test_help_dialog.moc"
