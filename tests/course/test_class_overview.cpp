// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/class_overview.h"

#include <QTest>

using namespace taviq::course;
using taviq::copy_check::History;
using taviq::copy_check::ScoreRecord;

namespace {

// Checks how a history becomes the overview, table, CSV and sheet of a class. The records come
// from this helper, which lets a test choose time, name, accuracy, seconds of solid copy and label
// and fixes the rest; the accuracy is taken as given, not worked out from the 100 and 90.
// ClassOverview groups the records by student and keeps the last few, and ClassTable, ClassCsv and
// ClassSheet turn that result into text under a pass rule.
ScoreRecord scoring(const std::string& when, const std::string& student, double accuracy, double solid,
                    const std::string& label = "WEEK1") {
    return {when, student, "WEEK1/" + student + ".QST", 18, 5, 100, 90, accuracy, 40, solid, label, {}};
}

} // namespace

class TestClassOverview : public QObject {
    Q_OBJECT

private slots:
    void overview_keepsEachStudentsLastScorings() {
        History history;
        // Ann, ann between blanks and ANN are one student, shown as first written. The record
        // without a name is left out, though its figures are the best.
        history.Records = {scoring("2026-12-01 19:00", "Ann", 80, 30), scoring("2026-12-01 19:05", "Bob", 70, 20),
                           scoring("2026-12-08 19:00", " ann ", 85, 65), scoring("2026-12-08 19:02", "", 99, 99),
                           scoring("2026-12-15 19:00", "ANN", 90, 70)};
        const std::vector<StudentScorings> students = ClassOverview(history, 2);
        QCOMPARE(students.size(), std::size_t(2));
        QCOMPARE(students[0].Student, std::string("Ann"));
        QCOMPARE(students[0].Last.size(), std::size_t(2));
        // Of Ann's three scorings the first falls out at a limit of 2; the others stay in time
        // order, the older one first.
        QCOMPARE(students[0].Last[0].When, std::string("2026-12-08 19:00"));
        QCOMPARE(students[0].Last[1].Accuracy, 90.0);
        QCOMPARE(students[1].Last.size(), std::size_t(1));
    }

    void passRule_isAppliedInTheTableAndTheCsv() {
        History history;
        // The two values sit at the edge of the rule: 59.9 s is short of 60, and 60 itself passes.
        history.Records = {scoring("2026-12-01 19:00", "Ann", 80, 59.9),
                           scoring("2026-12-08 19:00", "Ann", 85, 60, "")};
        const std::vector<StudentScorings> students = ClassOverview(history, 3);
        const std::string table = ClassTable(students, PassRule{60});
        QVERIFY2(table.find("Pass: 1:00.0 of solid copy") == 0, table.c_str());
        QVERIFY2(table.find("not yet\n") < table.find("pass\n"), table.c_str());
        QVERIFY2(table.find("  2026-12-01 19:00 WEEK1  WEEK1/Ann.QST") != std::string::npos, table.c_str());
        // The empty label is filled with blanks to the width of WEEK1, so the sources stay in one
        // column.
        QVERIFY2(table.find("  2026-12-08 19:00        WEEK1/Ann.QST") != std::string::npos, table.c_str());
        QCOMPARE(ClassCsv(students, PassRule{60}),
                 std::string("Student,Date,Label,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed\n"
                             "Ann,2026-12-01 19:00,WEEK1,WEEK1/Ann.QST,18.0,5.0,80.0,59.9,no\n"
                             "Ann,2026-12-08 19:00,,WEEK1/Ann.QST,18.0,5.0,85.0,60.0,yes\n"));
    }

    // The sheet: a line per student with the last scoring, so that a class fits on one page.
    void sheet_showsEachStudentsLastScoringOnALine() {
        History history;
        history.Records = {scoring("2026-12-01 19:00", "Ann Smith", 80, 61), scoring("2026-12-01 19:05", "Bob", 50, 9),
                           scoring("2026-12-08 19:00", "ann smith", 95.5, 80, "WEEK2")};
        // The date is passed in, so the expected text does not change with the day. Ann's 61 s and
        // 80 s both pass, 2 of 2, and her line shows the later; Bob's 9 s do not.
        const std::string sheet = ClassSheet(ClassOverview(history, 3), PassRule{60}, "2026-12-19");
        QCOMPARE(sheet, std::string("Class scores, 2026-12-19\n"
                                    "Pass: 1:00.0 of solid copy\n\n"
                                    "Student   Date       Label wpm   Accuracy Solid   Result  Passed\n"
                                    "Ann Smith 2026-12-08 WEEK2 18/5  95.5 %   1:20.0  pass    2 of 2\n"
                                    "Bob       2026-12-01 WEEK1 18/5  50.0 %   0:09.0  not yet 0 of 1\n\n"
                                    "2 students, 1 passed at the last scoring.\n"));
    }
};

QTEST_GUILESS_MAIN(TestClassOverview)
#include "test_class_overview.moc"
