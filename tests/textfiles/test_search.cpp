// SPDX-License-Identifier: GPL-3.0-or-later
// Find, replace and Next in an editor window, through its Search dialogs and menu commands.
#include "shell/message_box.h"
#include "support/modal_answers.h"
#include "textfiles/editor_window.h"
#include "textfiles/help_edit.h"
#include "textfiles/search.h"
#include "textfiles/search_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace taviq::textfiles;
namespace mb = taviq::shell::message_box_testing;
using taviq::shell::IdCancel;
using taviq::shell::IdNo;
using taviq::shell::IdOk;
using taviq::shell::IdYes;

using Answers = QList<int>;
// Tests searching at three levels: RunSearch called directly on the editor's text area,
// SearchDialog by itself, and the window's commands with the dialog filled in from the test. A
// test that expects message boxes queues one answer for each before it starts the search.
// Afterwards it compares the recorded boxes, the text and the selection with what it expects.
Q_DECLARE_METATYPE(SearchSettings)

namespace {

// Leaves the replace fields at their defaults, so RunSearch only finds with these settings.
SearchSettings findSettings(const QString& text, bool matchCase = false) {
    SearchSettings s;
    s.FindText = text;
    s.MatchCase = matchCase;
    return s;
}

// MatchCase keeps its default, which ignores case: the row that looks for "A" replaces small
// letters.
SearchSettings replaceSettings(const QString& text, const QString& newText, bool every, bool ask) {
    SearchSettings s;
    s.FindText = text;
    s.NewText = newText;
    s.ReplaceEvery = every;
    s.AskEach = ask;
    s.ReplaceMode = true;
    return s;
}

// Takes the text as the box shows it, so a caller with a long text shortens it first: 70 letters
// are searched for, but 60 are passed here.
QString notFound(const QString& shown) {
    return QStringLiteral("\"%1\" not found.").arg(shown);
}

// Fills the Find (32530) or Replace (32531) dialog that is about to open, then presses its OK.
void answerSearchDialog(const QString& name, const QString& find, const QString& newText, bool every) {
    // Captures by value because the lambda runs once the dialog is shown, when this function has
    // returned and its arguments may be gone. Call this before runCommand, which opens the dialog.
    taviq::test::whenShown(name, [=](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("control_100")->setText(find);
        // The Search dialog has no control_102, so newText and every have no effect there. The
        // boxes for case and prompting stay as the dialog shows them.
        if (auto* replaceWith = dialog->findChild<QLineEdit*>("control_102")) {
            replaceWith->setText(newText);
            dialog->findChild<QCheckBox*>("control_103")->setChecked(every);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_1"), Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so no row sees
// the text, caret or settings of another.
class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runSearch_findsSelectsAndReplaces_data();
    void runSearch_findsSelectsAndReplaces();
    void find_goesOnFromTheSelection();
    void searchDialog_showsSettingsAndStoresThemOnlyOnOk();
    void replaceCommand_thenNextReplacesAgain();
    void nextBeforeAnyFind_reportsEmptyText();

private:
    // Owned by the test and valid only between init and cleanup.
    FileEditorWindow* m_window = nullptr;
};

// Clearing the message box record lets each test compare the boxes from zero.
void TestSearch::init() {
    mb::clear();
    m_window = OpenTextFileWindow(nullptr, "View/Edit QSO", QString(), "*.QSO", taviq::help::HcQsoEditor);
}

// Runs even after a failed QCOMPARE has left the test early, so the window is freed here and not
// at the end of each test.
void TestSearch::cleanup() {
    delete m_window;
    m_window = nullptr;
}

// Each row holds the text and caret before the search, its settings and answers, then the expected
// text, selection and messages. Positions count through the whole text with a line end as one
// character; equal start and end mean a caret with nothing selected.
void TestSearch::runSearch_findsSelectsAndReplaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // A column type must be known to Qt's meta-type system, hence the declaration near the top;
    // QList<int> needs none.
    QTest::addColumn<SearchSettings>("settings");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QStringList>("messages");

    // The caret at 1 is past the start of the first CQ, so the match is the second one, from 3 to
    // 5.
    QTest::addRow("find selects the next match")
        << "CQ CQ DE W1AW" << 1 << findSettings("CQ") << Answers{} << "CQ CQ DE W1AW" << 3 << 5 << QStringList{};
    QTest::addRow("lower-case word found in capitals inside a longer word")
        << "QTH IS BERLIN" << 0 << findSettings("erl") << Answers{} << "QTH IS BERLIN" << 8 << 11 << QStringList{};
    QTest::addRow("case-sensitive search does not find it")
        << "QTH IS BERLIN" << 0 << findSettings("erl", true) << Answers{IdOk} << "QTH IS BERLIN" << 0 << 0
        << QStringList{notFound("erl")};
    QTest::addRow("accented capitals match small letters")
        << "ZÜRICH" << 0 << findSettings("ürich") << Answers{} << "ZÜRICH" << 1 << 6 << QStringList{};
    // RST ends one line and 599 begins the next, so a search that skipped line ends would match
    // here.
    QTest::addRow("a match never spans a line end") << "UR RST\n599" << 0 << findSettings("RST599") << Answers{IdOk}
                                                    << "UR RST\n599" << 0 << 0 << QStringList{notFound("RST599")};
    // The caret is in column 1 of the first line. If that column also applied to the second line,
    // the 599 at its start, position 7, would be missed.
    QTest::addRow("later lines are searched from their start")
        << "599 UR\n599" << 1 << findSettings("599") << Answers{} << "599 UR\n599" << 7 << 10 << QStringList{};
    QTest::addRow("match in the last line without a line end")
        << "CQ\nDE DL1ABC" << 0 << findSettings("abc") << Answers{} << "CQ\nDE DL1ABC" << 9 << 12 << QStringList{};
    QTest::addRow("not found shows at most 60 characters")
        << "CQ" << 0 << findSettings(QString(70, u'x')) << Answers{IdOk} << "CQ" << 0 << 0
        << QStringList{notFound(QString(60, u'x'))};
    QTest::addRow("replace treats the next match only")
        << "aaa" << 0 << replaceSettings("a", "b", false, false) << Answers{} << "baa" << 1 << 1 << QStringList{};
    QTest::addRow("replace without a match says so") << "aaa" << 0 << replaceSettings("x", "b", false, false)
                                                     << Answers{IdOk} << "aaa" << 0 << 0 << QStringList{notFound("x")};
    // The search goes on behind the inserted text: three letters become six and the caret ends at
    // 6. Searching the new text again would find "a" without end.
    QTest::addRow("all occurrences: new text holding the old one is not found again")
        << "aaa" << 0 << replaceSettings("a", "aa", true, false) << Answers{} << "aaaaaa" << 6 << 6 << QStringList{};
    // The "a" at 0 lies before the caret and stays; those at 2, 4 and 6 are replaced, which leaves
    // the caret at 7.
    QTest::addRow("all occurrences start at the caret") << "a a\na a" << 2 << replaceSettings("A", "b", true, false)
                                                        << Answers{} << "a b\nb b" << 7 << 7 << QStringList{};
    QTest::addRow("all occurrences without a match end silently")
        << "aaa" << 0 << replaceSettings("x", "b", true, false) << Answers{} << "aaa" << 0 << 0 << QStringList{};
    const QString prompt = QStringLiteral("Replace this occurrence?");
    // The matches are at 0, 2, 4 and 6. No keeps the first, Yes replaces the second, and Cancel
    // ends the run with 4 to 5 selected, so the last is not asked about.
    QTest::addRow("prompt: No skips, Yes replaces the next, Cancel stops on its match")
        << "a a a a" << 0 << replaceSettings("a", "b", true, true) << Answers{IdNo, IdYes, IdCancel} << "a b a a" << 4
        << 5 << QStringList{prompt, prompt, prompt};
    QTest::addRow("prompt without all occurrences asks once")
        << "a a" << 0 << replaceSettings("a", "b", false, true) << Answers{IdYes} << "b a" << 1 << 1
        << QStringList{prompt};
}

void TestSearch::runSearch_findsSelectsAndReplaces() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(SearchSettings, settings);
    QFETCH(Answers, answers);
    QFETCH(QString, result);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QStringList, messages);

    HelpEdit* edit = m_window->editArea();
    edit->setPlainText(text);
    // textCursor() returns a copy; the editor's caret moves only when setTextCursor hands it back.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(caret);
    edit->setTextCursor(cursor);
    for (int answer : answers) {
        mb::queueAnswer(answer);
    }
    RunSearch(*edit, settings, m_window);

    QCOMPARE(edit->toPlainText(), result);
    QCOMPARE(edit->textCursor().selectionStart(), selectionStart);
    QCOMPARE(edit->textCursor().selectionEnd(), selectionEnd);
    QStringList shown;
    for (const auto& record : mb::shown()) {
        shown.append(record.text);
        // Any box other than the prompt must have the caption and flags of the error box.
        const bool isPrompt = record.text == QStringLiteral("Replace this occurrence?");
        QCOMPARE(record.caption, isPrompt ? QStringLiteral("Search/Replace") : QStringLiteral("Find error"));
        QCOMPARE(record.flags, isPrompt ? unsigned(taviq::shell::MbYesNoCancel | taviq::shell::MbIconQuestion)
                                        : unsigned(taviq::shell::MbOk | taviq::shell::MbIconExclamation));
    }
    // Comparing whole lists also checks the number and order of the boxes.
    QCOMPARE(shown, messages);
}

// Repeats one search: the matches start at 0, 3 and 6, and the fourth run reports a failure
// instead of starting again from the top.
void TestSearch::find_goesOnFromTheSelection() {
    HelpEdit* edit = m_window->editArea();
    edit->setPlainText("CQ CQ CQ");
    const SearchSettings settings = findSettings("cq");
    RunSearch(*edit, settings, m_window);
    QCOMPARE(edit->textCursor().selectionStart(), 0);
    RunSearch(*edit, settings, m_window);
    QCOMPARE(edit->textCursor().selectionStart(), 3);
    RunSearch(*edit, settings, m_window);
    QCOMPARE(edit->textCursor().selectionStart(), 6);
    mb::queueAnswer(IdOk);
    RunSearch(*edit, settings, m_window);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("CQ")); // the last match stays selected
}

void TestSearch::searchDialog_showsSettingsAndStoresThemOnlyOnOk() {
    SearchSettings settings = replaceSettings("old", "new", true, false);
    settings.MatchCase = true;
    {
        SearchDialog dialog(nullptr, SearchDialogKind::Replace, settings);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace"));
        QCOMPARE(dialog.findChild<QLineEdit*>("control_100")->text(), QStringLiteral("old"));
        QCOMPARE(dialog.findChild<QLineEdit*>("control_100")->maxLength(), 80);
        QCOMPARE(dialog.findChild<QLineEdit*>("control_102")->text(), QStringLiteral("new"));
        QCOMPARE(dialog.findChild<QCheckBox*>("control_101")->text(), QStringLiteral("Case sensitive"));
        QVERIFY(dialog.findChild<QCheckBox*>("control_101")->isChecked());
        QVERIFY(dialog.findChild<QCheckBox*>("control_103")->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox*>("control_104")->isChecked());
        // show() returns at once, unlike exec(), so the test can go on to fill in and press the
        // controls itself.
        dialog.show();
        dialog.findChild<QLineEdit*>("control_100")->setText("changed");
        dialog.findChild<QCheckBox*>("control_104")->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>("button_2"), Qt::LeftButton);
        // Cancel gives 2; OK gives 1, as checked for the Search dialog below.
        QCOMPARE(dialog.result(), 2);
    }
    // Both values were changed in the dialog before Cancel, so its edits must stay in the controls
    // until OK.
    QCOMPARE(settings.FindText, QStringLiteral("old"));
    QVERIFY(!settings.AskEach);
    {
        SearchDialog dialog(nullptr, SearchDialogKind::Find, settings);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Search"));
        QCOMPARE(dialog.findChild<QCheckBox*>("control_101")->text(), QStringLiteral("Case sensitive"));
        QVERIFY(!dialog.findChild<QLineEdit*>("control_102"));
        dialog.show();
        dialog.findChild<QLineEdit*>("control_100")->setText("CQ");
        dialog.findChild<QCheckBox*>("control_101")->setChecked(false);
        // Return in the text field has to work like pressing OK.
        QTest::keyClick(dialog.findChild<QLineEdit*>("control_100"), Qt::Key_Return);
        QCOMPARE(dialog.result(), 1);
    }
    QCOMPARE(settings.FindText, QStringLiteral("CQ"));
    QVERIFY(!settings.MatchCase);
    QCOMPARE(settings.NewText, QStringLiteral("new")); // the Search dialog leaves it alone
}

void TestSearch::replaceCommand_thenNextReplacesAgain() {
    HelpEdit* edit = m_window->editArea();
    edit->setPlainText("RST 579 RST 579");
    // Only one occurrence is replaced, which leaves the second 579 for Next.
    answerSearchDialog("32531", "579", "599", false);
    m_window->runCommand(EdReplace);
    QCOMPARE(edit->toPlainText(), QStringLiteral("RST 599 RST 579"));
    QVERIFY(m_window->searchSettings().ReplaceMode);
    // Next reuses the stored settings without a dialog. The caret is at 7, behind the first 599,
    // so it replaces the 579 at 12.
    m_window->runCommand(EdNext);
    QCOMPARE(edit->toPlainText(), QStringLiteral("RST 599 RST 599"));

    // After Find, Next only finds again.
    edit->moveCursor(QTextCursor::Start);
    answerSearchDialog("32530", "rst", QString(), false);
    m_window->runCommand(EdFind);
    QVERIFY(!m_window->searchSettings().ReplaceMode);
    QCOMPARE(edit->textCursor().selectionStart(), 0);
    m_window->runCommand(EdNext);
    QCOMPARE(edit->textCursor().selectionStart(), 8);
    QCOMPARE(edit->toPlainText(), QStringLiteral("RST 599 RST 599"));
    // Covers both halves of the test: no prompt and no error may have appeared.
    QVERIFY(mb::shown().isEmpty());
}

void TestSearch::nextBeforeAnyFind_reportsEmptyText() {
    m_window->editArea()->setPlainText("CQ");
    mb::queueAnswer(IdOk);
    m_window->runCommand(EdNext);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QStringLiteral("\"\" not found."));
    QCOMPARE(mb::shown()[0].caption, QStringLiteral("Find error"));
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestSearch)
#include "test_search.moc"
