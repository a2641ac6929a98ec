// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/class_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/command_table.h"
#include "support/file_bytes.h"
#include "support/pdf_reading.h"
#include "textfiles/file_dialog.h"
#include "textfiles/print_target.h"
#include "textfiles/text_printer.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace taviq;
using namespace taviq::scoring;
using taviq::test::readBytes;
using taviq::test::writeBytes;
namespace file_dialog_testing = textfiles::file_dialog_testing;

namespace {

// The solid seconds 61, 12 and 80 lie on both sides of the one-minute rule: Ann passes twice and
// Bob does not. The last line differs on purpose in three ways: the name is in lower case, there
// are two more fields, the first being the label, and it ends in LF alone. The tests expect it to
// be read like the others and counted as Ann's.
const QByteArray kHistory =
    "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,Solid seconds\r\n"
    "2026-12-01 19:00,Ann,WEEK1/Ann.QST,18.0,5.0,100,90,90.0,40,61.0\r\n"
    "2026-12-01 19:05,Bob,WEEK1/Bob.QST,18.0,5.0,100,50,50.0,10,12.0\r\n"
    "2026-12-08 19:00,ann,WEEK2/Ann.QST,18.0,8.0,100,95,95.0,60,80.0,WEEK2,\n";

// Records what is drawn and drops the positions. The page is far larger than a sheet needs, so no
// line is cut or moved to another page for lack of room. The list belongs to the test and must
// outlive the printer, which holds only a reference.
class LinePrinter final : public textfiles::PrintTarget {
public:
    explicit LinePrinter(QStringList& lines) : m_lines(lines) {}
    bool startDocument(const QString&) override { return true; }
    int fontHeight() const override { return 10; }
    int printableHeight() const override { return 100000; }
    int printableWidth() const override { return 100000; }
    int textWidth(const QString& text) const override { return 10 * static_cast<int>(text.size()); }
    void drawText(int, int, const QString& text) override { m_lines.append(text); }
    bool newPage() override { return true; }
    bool endDocument() override { return true; }

private:
    QStringList& m_lines;
};

std::filesystem::path localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A cell without an item and one with an empty text both compare equal to QString(), so the tests
// need not know which of the two the table uses for a blank.
QString cell(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestClassWindow : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so that the folder is also destroyed after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::CommandTable> m_window;

    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:
    // The history file, the file dialog's answers and the message boxes are set through free
    // functions and not through the window. They would carry over from one test to the next, so
    // they are set anew here before a window is opened.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<test::CommandTable>(localPath(path("TAVIQ.INI")));
        class_window_testing::setHistoryFile(localPath(path("scores.csv")));
        file_dialog_testing::clear();
        shell::message_box_testing::clear();
    }
    void cleanup() {
        // The window goes first, while the folder with its settings and history still exists.
        m_window.reset();
        m_dir.reset();
    }

    // The rows are grouped by student, oldest scoring first, and the name stands only in the first
    // row of a group. Columns 0 to 3 are student, date, label and source; 7 is the result under
    // the rule in force.
    void table_showsEachStudentsScoringsWithThePassRule() {
        // The added line is no scoring. It must be counted in the note without costing the three
        // good rows.
        writeBytes(path("scores.csv"), kHistory + "not a scoring\r\n");
        ClassWindow* window = ShowClassScores(*m_window);
        QTRY_VERIFY(window->isVisible());
        QTableWidget* table = window->table();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(cell(table, 0, 0), QString("Ann"));
        QCOMPARE(cell(table, 1, 0), QString()); // Ann's second scoring, under her name
        QCOMPARE(cell(table, 0, 2), QString()); // scored before the history had labels
        QCOMPARE(cell(table, 1, 2), QString("WEEK2"));
        QCOMPARE(cell(table, 1, 3), QString("WEEK2/Ann.QST"));
        QCOMPARE(cell(table, 2, 0), QString("Bob"));
        QCOMPARE(cell(table, 0, 7), QString("pass"));
        QCOMPARE(cell(table, 2, 7), QString("not yet"));
        QVERIFY2(window->noteText().contains("1 damaged line"), qPrintable(window->noteText()));
        // A rule of ten seconds passes Bob too; one scoring a student shows the last alone.
        window->findChild<QSpinBox*>("passSeconds")->setValue(10);
        // Bob's 12.0 seconds now reach the limit; the table follows the spin box without being
        // opened again.
        QCOMPARE(cell(table, 2, 7), QString("pass"));
        window->findChild<QSpinBox*>("lastScorings")->setValue(1);
        QCOMPARE(table->rowCount(), 2);
        // Ann's scoring of 2026-12-01 is the one dropped, so what is kept is the latest and not
        // the first in the file.
        QCOMPARE(cell(table, 0, 1), QString("2026-12-08 19:00"));
        // Opened again, the window is the same one, with the history read afresh.
        writeBytes(path("scores.csv"), kHistory.left(kHistory.indexOf("2026-12-01 19:05")));
        // The file was cut just before Bob's line and now holds only the heading and Ann's first
        // scoring. One row therefore proves that it was read again, since the rows held before
        // would still give two.
        QCOMPARE(ShowClassScores(*m_window), window);
        QCOMPARE(table->rowCount(), 1);
    }

    // init names a history file but does not create it. The missing file gives an empty table and
    // an explanation in the note.
    void withoutHistory_saysHowScoringsComeIn() {
        ClassWindow* window = ShowClassScores(*m_window);
        QCOMPARE(window->table()->rowCount(), 0);
        QVERIFY2(window->noteText().contains("No scoring has been recorded yet"), qPrintable(window->noteText()));
    }

    void saveAsCsv_givesTheTable_andPrint_theSheet() {
        writeBytes(path("scores.csv"), kHistory);
        ClassWindow* window = ShowClassScores(*m_window);
        // The answer has to be in place before the click, because the click itself asks for the
        // file name.
        file_dialog_testing::setNextFileName(path("CLASS.CSV"));
        QTest::mouseClick(window->findChild<QPushButton*>("saveAsCsv"), Qt::LeftButton);
        const QByteArray csv = readBytes(path("CLASS.CSV"));
        // Unlike the table, the CSV repeats the name in each of Ann's rows, in the spelling of her
        // first scoring, though the second one was recorded as ann. A scoring without a label
        // leaves an empty field, so the columns stay in line.
        QVERIFY2(csv.startsWith("Student,Date,Label,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed\n"
                                "Ann,2026-12-01 19:00,,WEEK1/Ann.QST,18.0,5.0,90.0,61.0,yes\n"
                                "Ann,2026-12-08 19:00,WEEK2,WEEK2/Ann.QST,18.0,8.0,95.0,80.0,yes\n"),
                 csv.constData());

        QStringList printed;
        // The factory refers to the local list. It is taken out again right after the click and
        // before the checks, because a failed QVERIFY2 leaves the method at once and a later print
        // would then write to a list that is gone.
        textfiles::text_printer_testing::setTargetFactory(
            [&printed] { return std::make_unique<LinePrinter>(printed); });
        QTest::mouseClick(window->findChild<QPushButton*>("print"), Qt::LeftButton);
        textfiles::text_printer_testing::setTargetFactory({});
        QVERIFY2(printed.contains("Pass: 1:00.0 of solid copy"), qPrintable(printed.join('|')));
        // On paper, the score sheet: a line per student.
        QVERIFY2(printed.contains("Bob     2026-12-01       18/5  50.0 %   0:12.0  not yet 0 of 1"),
                 qPrintable(printed.join('|')));
    }

    // A class of eight with long names on one page, each student's line whole, as a viewer's
    // tools read it.
    void saveAsPdf_givesTheScoreSheetOnOnePage() {
        if (!test::havePdfTools()) {
            QSKIP("pdftotext and pdfinfo are not installed");
        }
        QByteArray history = kHistory;
        const QStringList names{"Margaret Featherstone", "Bob", "Cy", "Dee", "Ed", "Flo", "Gus"};
        // mid(2) skips Margaret, who gets a line of her own below, and Bob, who is in kHistory
        // already. The five added here with Ann, Bob and Margaret make the class of eight.
        for (const QString& name : names.mid(2)) {
            history += "2026-12-08 19:10," + name.toUtf8() + ",WEEK2/" + name.toUtf8() +
                       ".QST,18.0,8.0,100,70,70.0,20,30.0,WEEK2,\n";
        }
        // 95.5 solid seconds pass and print as 1:35.5. The five others have 30.0, so Ann and
        // Margaret are the two who passed in the closing line.
        history += "2026-12-08 19:20,Margaret Featherstone,WEEK2/M.QST,18.0,8.0,100,99,99.0,90,95.5,WEEK2,W\n";
        writeBytes(path("scores.csv"), history);
        ClassWindow* window = ShowClassScores(*m_window);
        file_dialog_testing::setNextFileName(path("SHEET.pdf"));
        QTest::mouseClick(window->findChild<QPushButton*>("saveAsPdf"), Qt::LeftButton);
        QCOMPARE(shell::message_box_testing::shown().size(), 0);
        QCOMPARE(test::pdfInfo(path("SHEET.pdf"), "Pages"), QString("1"));
        // The columns as a viewer's tools read them, blanks between them made one.
        QStringList lines;
        // value() gives an empty result where a page or a line is absent, so a sheet that comes
        // out too short fails a comparison instead of stopping the program.
        for (const QString& line : test::pdfPagesWithoutBlankLines(path("SHEET.pdf")).value(0)) {
            lines << line.simplified();
        }
        QVERIFY2(lines.value(0).startsWith("Class scores, 20"), qPrintable(lines.join('\n')));
        QCOMPARE(lines.value(1), QString("Pass: 1:00.0 of solid copy"));
        QCOMPARE(lines.value(2), QString("Student Date Label wpm Accuracy Solid Result Passed"));
        // The sheet shows the last scoring, 80.0 seconds as 1:20.0, while "2 of 2" counts Ann's
        // earlier 61.0 seconds as passed too.
        QCOMPARE(lines.value(3), QString("Ann 2026-12-08 WEEK2 18/8 95.0 % 1:20.0 pass 2 of 2"));
        QCOMPARE(lines.value(4), QString("Bob 2026-12-01 18/5 50.0 % 0:12.0 not yet 0 of 1"));
        QVERIFY2(lines.contains("Margaret Featherstone 2026-12-08 WEEK2 18/8 99.0 % 1:35.5 pass 1 of 1"),
                 qPrintable(lines.join('\n')));
        // Three heading lines, eight students and the closing line. A name broken over two lines
        // would raise the count.
        QCOMPARE(lines.size(), 3 + 8 + 1);
        QCOMPARE(lines.last(), QString("8 students, 2 passed at the last scoring."));
    }

    // Closed at once, with the program still running: nothing is left behind or freed twice.
    void closing_freesTheWindow() {
        writeBytes(path("scores.csv"), kHistory);
        // The QPointer turns null when the window is deleted. The check waits for that, as the
        // deletion may come only once the event loop runs, and m_window stays alive meanwhile.
        QPointer<ClassWindow> window = ShowClassScores(*m_window);
        QVERIFY(window->close());
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(TestClassWindow)
#include "test_class_window.moc"
