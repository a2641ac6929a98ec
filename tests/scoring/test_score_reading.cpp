// SPDX-License-Identifier: GPL-3.0-or-later
// The score window as a screen reader reads it: the table's rows as sentences, the marked
// copy as text that names each error, and the chart as the list of the scorings it draws.
#include "scoring/score_reading.h"
#include "scoring/score_window.h"
#include "shell/accessibility.h"
#include "support/accessible_tree.h"
#include "support/command_table.h"

#include <QAccessible>
#include <QChartView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace taviq;
using namespace taviq::scoring;

class TestScoreReading : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::CommandTable> m_window;
    // The window is found among the children of m_window and is not owned here. The QPointer turns
    // null when it is deleted, so no dangling pointer passes from one test to the next.
    QPointer<ScoreWindow> m_score;

    static std::filesystem::path localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

private slots:
    // Runs once, before init opens the first window, so the accessible interfaces are in place for
    // the windows of each test.
    void initTestCase() {
        shell::InstallAccessibility();
        QAccessible::setActive(true);
    }

    // The tests share one scoring. Of the 12 characters sent, one L is missed and one O copied as
    // Q, so 10 are right and the accuracy is 83.3 %; the K at the end is extra and does not lower
    // it. The speeds 20 and 15 come from the first line of the source.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<test::CommandTable>(localPath(m_dir->filePath("TAVIQ.INI")));
        score_window_testing::setHistoryFile(localPath(m_dir->filePath("scores.csv")));
        QFile source(m_dir->filePath("T.QST"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("@20,15\r\nHELLO WORLD 73\r\n");
        source.close();
        ScoreCopy(*m_window, source.fileName(), "helo wqrld 73 k\n", QStringLiteral("C.TXT"));
        // The assignment is part of the condition, so the search is repeated until the score
        // window appears.
        QTRY_VERIFY((m_score = m_window->findChild<ScoreWindow*>()));
        QVERIFY(QTest::qWaitForWindowExposed(m_score));
    }

    void cleanup() {
        // The window goes before the folder that holds its settings and history.
        m_window.reset();
        m_dir.reset();
    }

    // The source has nine different characters, so row 8 is the last. O with half of its 2 right
    // comes before L with 2 of 3, and those without an error follow, W at their end.
    void tableRows_readAsSentences_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("copied wrong, worst first") << 0 << "O: sent 2, right 1, wrong 1, missed 0";
        QTest::addRow("missed once") << 1 << "L: sent 3, right 2, wrong 0, missed 1";
        QTest::addRow("all right") << 8 << "W: sent 1, right 1, wrong 0, missed 0";
    }

    void tableRows_readAsSentences() {
        QFETCH(int, row);
        QFETCH(QString, sentence);
        auto* table = m_score->findChild<QTableWidget*>("characterTable");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Characters"));
        QAccessibleTableInterface* cells = iface->tableInterface();
        QVERIFY(cells);
        QAccessibleInterface* first = cells->cellAt(row, 0);
        QVERIFY(first);
        // The first cell speaks for its whole row, so a reader hears the counts without moving
        // through the columns.
        QCOMPARE(first->text(QAccessible::Name), sentence);
        // The other cells read as they show, under their column's heading.
        QCOMPARE(cells->cellAt(row, 1)->text(QAccessible::Name), table->item(row, 1)->text());
    }

    // An error stands in brackets at its place in the copy: a missed character, a wrong one with
    // what was written for it, and an extra one. The text must take the focus, or the keyboard
    // could not reach it.
    void markedCopy_readsEachErrorInWords() {
        QAccessibleInterface* copy = test::findAccessible(m_score, "Marked copy", QAccessible::StaticText);
        QVERIFY(copy);
        QVERIFY(copy->state().focusable);
        QCOMPARE(copy->text(QAccessible::Description),
                 QStringLiteral("HEL[sent L, missed]O W[sent O, copied Q]RLD 73 [extra K]"));
    }

    void chart_readsTheScoringsItDraws() {
        auto* view = m_score->findChild<QChartView*>("accuracyChart");
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(view);
        QCOMPARE(chart->role(), QAccessible::Chart);
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Accuracy of the last scorings"));
        const QString text = chart->text(QAccessible::Description);
        // Only the end is compared, because the line begins with the time of the scoring, which
        // differs from run to run.
        QVERIFY2(text.endsWith(QStringLiteral(", 20/15 wpm, 83.3 %")), qPrintable(text));
    }

    // Day i + 1 has accuracy 50 + i. Of the 25 scorings the last 20 are listed, newest first, from
    // the 25th with 74.0 back to the 6th with 55.0.
    void chartedScorings_newestFirstAndOnlyThoseDrawn() {
        std::vector<copy_check::ScoreRecord> records;
        for (int i = 0; i < 25; ++i) {
            copy_check::ScoreRecord r;
            r.When = QStringLiteral("2026-12-%1 19:50").arg(i + 1, 2, 10, QLatin1Char('0')).toStdString();
            r.CharacterSpeed = 20;
            // Only the newest scoring has equal speeds. It reads "20 wpm", where the others give
            // both speeds as "20/15 wpm".
            r.CodeSpeed = i < 24 ? 15 : 20;
            r.Accuracy = 50.0 + i;
            records.push_back(r);
        }
        const QStringList lines = ChartedScoringLines(records);
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.first(), QStringLiteral("2026-12-25 19:50, 20 wpm, 74.0 %"));
        QCOMPARE(lines[1], QStringLiteral("2026-12-24 19:50, 20/15 wpm, 73.0 %"));
        QCOMPARE(lines.last(), QStringLiteral("2026-12-06 19:50, 20/15 wpm, 55.0 %"));
        QVERIFY(ChartedScoringLines({}).isEmpty());
    }
};

QTEST_MAIN(TestScoreReading)
#include "test_score_reading.moc"
