// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/copy_check.h"
#include "copy_check/sheet_answers.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QTest>

using namespace taviq::copy_check;

namespace {

// Checks the way from an answer key to a pass or a fail. ReadSheetAnswers turns the key, with a
// test sheet where one is needed, into numbered questions; CheckCopy scores a copy against the
// QSO; MarkQuestions looks for each answer in what was sent and tells whether it was copied;
// Passes and MarkingText apply a rule to the marks and the score. The first test reads its sheets
// from fixture files through this helper, while the later ones start from questions written out in
// the code. MarkQuestions is given the Sent and the Score of one and the same check.
std::string bytes(const char* name) {
    return taviq::test::readBytes(taviq::test::fixturePath(name)).toStdString();
}

// Puts each question on one line, such as 1 CALL DL1ABC, so that Qt Test can compare and print the
// lists. The two texts go into one arg call, which keeps a % in the first from being taken as a
// place for the second.
QStringList answersOf(const std::vector<SheetQuestion>& questions) {
    QStringList list;
    for (const SheetQuestion& q : questions) {
        list << QString("%1 %2 %3")
                    .arg(q.Number)
                    .arg(QString::fromStdString(q.Question), QString::fromStdString(q.Answer));
    }
    return list;
}

// The QSO of the sheets: CALL DL1ABC (sent twice), NAME HANS, WX SUNNY.
const std::string kQso = "@18,10\r\nVVV = CQ CQ DE DL1ABC DL1ABC K\r\n"
                         "R TNX FER CALL = UR RST 579 = NAME HANS = WX SUNNY\r\nHW? AR\r\n";
// The answers must stand in kQso as whole words, for the marks below depend on finding them there.
const std::vector<SheetQuestion> kQuestions{{1, "CALL", "DL1ABC"}, {2, "NAME", "HANS"}, {3, "WX", "SUNNY"}};

} // namespace

class TestSheetAnswers : public QObject {
    Q_OBJECT

private slots:
    void answers_areReadFromEitherKey_data() {
        QTest::addColumn<QString>("answerSheet");
        QTest::addColumn<QString>("testSheet");
        QTest::addColumn<QStringList>("answers");
        const QStringList all{"1 CALL DL1ABC", "2 NAME HANS", "3 WX SUNNY"};
        QTest::addRow("question and answer key") << "written_tests/merged_qa.ANS"
                                                 << "" << all;
        QTest::addRow("multiple choice key with its test sheet") << "written_tests/merged_mc_qso_speed.ANS"
                                                                 << "written_tests/merged_mc_qso_speed.TST" << all;
        QTest::addRow("multiple choice key without its test sheet") << "written_tests/merged_mc_qso_speed.ANS"
                                                                    << "" << QStringList();
        // A key and a sheet that do not belong together give an empty list, not the answers that
        // happen to fit.
        QTest::addRow("a sheet of another test's choices") << "written_tests/merged_mc_qso_speed.ANS"
                                                           << "written_tests/merged_qa.TST" << QStringList();
    }
    void answers_areReadFromEitherKey() {
        QFETCH(QString, answerSheet);
        QFETCH(QString, testSheet);
        QFETCH(QStringList, answers);
        // An empty name means that no sheet is given, so no file is read for it. The pointer from
        // constData lasts until the end of the full expression, long enough for the call but not
        // for keeping it in a variable.
        const std::string test = testSheet.isEmpty() ? std::string() : bytes(testSheet.toLatin1().constData());
        QCOMPARE(answersOf(ReadSheetAnswers(bytes(answerSheet.toLatin1().constData()), test)), answers);
    }

    void questions_areMarkedWhereTheirAnswersWereSent_data() {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("marks"); // per question: R right, W not copied right, - not sent
        QTest::addRow("a perfect copy") << QString::fromStdString(kQso) << "RRR";
        QTest::addRow("one of the two calls is enough")
            << "VVV = CQ CQ DE DL1ABX DL1ABC K R TNX FER CALL = UR RST 579 = NAME HANS = WX SUNNY HW? AR"
            << "RRR";
        // HANZ spoils NAME, and SUNNY is missing. Both answers were sent, so the mark is W and not
        // -.
        QTest::addRow("a letter wrong, an answer missed")
            << "VVV = CQ CQ DE DL1ABC DL1ABC K R TNX FER CALL = UR RST 579 = NAME HANZ = WX HW? AR"
            << "RWW";
        // Word spaces are not scored in a copy, in an answer neither.
        QTest::addRow("a blank inside an answer does not count against it")
            << "VVV = CQ CQ DE DL1 ABX DL1ABC K R TNX FER CALL = UR RST 579 = NAME HA NS = WX SUNNY HW? AR"
            << "RRR";
        QTest::addRow("the copy ends before the last answer")
            << "VVV = CQ CQ DE DL1ABC DL1ABC K R TNX FER CALL = UR RST 579 = NAME HANS = WX"
            << "RRW";
    }
    void questions_areMarkedWhereTheirAnswersWereSent() {
        QFETCH(QString, copy);
        QFETCH(QString, marks);
        const CopyCheck check = CheckCopy(kQso, copy.toStdString(), {18, 10});
        QCOMPARE(check.Error, CopyCheckError::None);
        QString found;
        for (const MarkedQuestion& m : MarkQuestions(kQuestions, check.Sent, check.Score)) {
            // Right is asked first, since a right answer was sent too; asking Sent first would
            // mark it W.
            found += m.Right ? 'R' : m.Sent ? 'W' : '-';
        }
        QCOMPARE(found, marks);
    }

    void anAnswerOnlyInsideAWord_orNotSent_isNotFound() {
        // The copy is perfect, so that nothing but the search decides: DL1ABC is a part of DL1ABCD
        // but not a word of its own, and HANS does not occur.
        const CopyCheck check = CheckCopy("@20,20\r\nCQ DE DL1ABCD K\r\n", "CQ DE DL1ABCD K", {20, 20});
        const std::vector<MarkedQuestion> marked =
            MarkQuestions({{1, "CALL", "DL1ABC"}, {2, "NAME", "HANS"}}, check.Sent, check.Score);
        QVERIFY(!marked[0].Sent && !marked[0].Right);
        QVERIFY(!marked[1].Sent && !marked[1].Right);
    }

    void passRule_takesSolidCopyQuestionsOrBoth_data() {
        QTest::addColumn<double>("solidRule"); // 0: no rule
        QTest::addColumn<int>("questionRule"); // 0: no rule
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("line");
        // The copy: one question right (CALL), and solid copy of far more than 10 s and far
        // less than 300 s (from its start to HAN).
        QTest::addRow("solid copy reached") << 10.0 << 0 << true << "Passed:       yes (the rule: 10 s of solid copy)";
        QTest::addRow("solid copy short of it")
            << 300.0 << 0 << false << "Passed:       no (the rule: 300 s of solid copy)";
        QTest::addRow("questions reached") << 0.0 << 1 << true << "Passed:       yes (the rule: 1 question right)";
        QTest::addRow("questions short") << 0.0 << 2 << false << "Passed:       no (the rule: 2 questions right)";
        // Both parts of a rule have to be met: the one right question does not make up for the
        // missing seconds.
        QTest::addRow("both, one short") << 300.0 << 1 << false
                                         << "Passed:       no (the rule: 300 s of solid copy and 1 question right)";
        QTest::addRow("both reached") << 10.0 << 1 << true
                                      << "Passed:       yes (the rule: 10 s of solid copy and 1 question right)";
    }
    void passRule_takesSolidCopyQuestionsOrBoth() {
        QFETCH(double, solidRule);
        QFETCH(int, questionRule);
        QFETCH(bool, passed);
        QFETCH(QString, line);
        // CALL is right, NAME fails on HANZ and the answer for WX is missing, which makes 1 of 3
        // in each row.
        const CopyCheck check = CheckCopy(
            kQso, "VVV = CQ CQ DE DL1ABC DL1ABC K R TNX FER CALL = UR RST 579 = NAME HANZ = WX HW? AR", {18, 10});
        const std::vector<MarkedQuestion> marked = MarkQuestions(kQuestions, check.Sent, check.Score);
        PassRule rule;
        // A 0 in the table leaves the field untouched, which is how a rule without that part is
        // made.
        if (solidRule > 0) {
            rule.SolidSeconds = solidRule;
        }
        if (questionRule > 0) {
            rule.Questions = questionRule;
        }
        QCOMPARE(Passes(rule, check.Score, marked), passed);
        const QStringList lines = QString::fromStdString(MarkingText(marked, rule, check.Score)).split('\n');
        QCOMPARE(lines.filter("Passed:"), QStringList{line});
        QVERIFY(lines.contains("Questions:    1 of 3 right in the copy"));
    }
};

QTEST_GUILESS_MAIN(TestSheetAnswers)
#include "test_sheet_answers.moc"
