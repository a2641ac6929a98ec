// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/copy_check.h"
#include "copy_check/practice_choice.h"
#include "copy_check/score_report.h"

#include <QTest>

using namespace taviq::copy_check;

namespace {

// Three exercises, as a QSO file holds them: 9, 12 and 15 characters.
const std::string kSource = "@20,20\r\nCQ DE W1AW K\r\n\r\nW1AW DE G4FON K\r\n\r\nG4FON DE W1AW 73 SK\r\n\r\n";
// Counted in bytes: 8 for the speed line with its line end, 12 + 4 for the first exercise and the
// line ends after it, 15 + 4 for the second. A change to kSource needs a new count.
constexpr std::size_t kThirdExercise = 43; // the offset of its first G

} // namespace

// Fixes which exercises of a source count in a score. Two limits meet here: SourceEnd cuts the
// source where the playing stopped, and TriedOnly leaves out the exercises behind the last one the
// copy tried. The first test sets both, while the later ones rely on the default of TriedOnly,
// which scores the tried part.
class TestScoredPart : public QObject {
    Q_OBJECT

private slots:
    void aCopy_isScoredAgainstTheExercisesItTried_data() {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<bool>("triedOnly");
        QTest::addColumn<int>("sourceEnd"); // -1: the whole file was sent
        QTest::addColumn<int>("scored");    // exercises
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("right");
        QTest::addRow("the first exercise") << "CQ DE W1AW K" << true << -1 << 1 << 9 << 9;
        QTest::addRow("the first two") << "CQ DE W1AW K W1AW DE G4FON K" << true << -1 << 2 << 21 << 21;
        QTest::addRow("all three") << "CQ DE W1AW K W1AW DE G4FON K G4FON DE W1AW 73 SK" << true << -1 << 3 << 36 << 36;
        // The 12 characters of the skipped second exercise count as sent and missed: 9 + 15 = 24
        // right of 36.
        QTest::addRow("a skipped exercise between tried ones still counts")
            << "CQ DE W1AW K G4FON DE W1AW 73 SK" << true << -1 << 3 << 36 << 24;
        // The 3 does occur in the 73 of the third exercise, but one character is too little to
        // bring the later exercises into the score.
        QTest::addRow("a stray letter at the end is no try at the last")
            << "CQ DE W1AW K 3" << true << -1 << 1 << 9 << 9;
        QTest::addRow("the first exercise begun") << "CQ DE W1" << true << -1 << 1 << 9 << 6;
        // With no exercise tried there is nothing to narrow the score to, so the 36 characters of
        // the file stand, none of them right.
        QTest::addRow("nothing tried: the whole file") << "XXXX" << true << -1 << 3 << 36 << 0;
        QTest::addRow("an exam scores the whole file") << "CQ DE W1AW K" << false << -1 << 3 << 36 << 9;
        QTest::addRow("what was played, up to the third exercise")
            << "CQ DE W1AW K W1AW DE G4FON K" << false << int(kThirdExercise) << 2 << 21 << 21;
        // The limits combine: the offset leaves two exercises, and the copy tried one of these.
        QTest::addRow("played in part, tried in part") << "CQ DE W1AW K" << true << int(kThirdExercise) << 1 << 9 << 9;
    }
    void aCopy_isScoredAgainstTheExercisesItTried() {
        QFETCH(QString, copy);
        QFETCH(bool, triedOnly);
        QFETCH(int, sourceEnd);
        QFETCH(int, scored);
        QFETCH(int, sent);
        QFETCH(int, right);
        ScoredPart part;
        part.TriedOnly = triedOnly;
        if (sourceEnd >= 0) {
            part.SourceEnd = std::size_t(sourceEnd);
        }
        const CopyCheck check = CheckCopy(kSource, copy.toStdString(), {20, 20}, part);
        QCOMPARE(check.Error, CopyCheckError::None);
        // Exercises counts the whole file, even where SourceEnd leaves the third out;
        // ExercisesScored is the narrowed number.
        QCOMPARE(check.Exercises, std::size_t(3));
        QCOMPARE(check.ExercisesScored, std::size_t(scored));
        QCOMPARE(check.Score.Sent, sent);
        QCOMPARE(check.Score.Right, right);
        // TriedOnly has no part in this flag: the rows with -1 expect false whether it is set or
        // not.
        QCOMPARE(check.PlayedOnly, sourceEnd >= 0);
    }

    void theSummary_saysWhatWasScored_data() {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<int>("sourceEnd");
        QTest::addColumn<QString>("line"); // empty: none
        QTest::addRow("all tried") << "CQ DE W1AW K W1AW DE G4FON K G4FON DE W1AW 73 SK" << -1 << "";
        QTest::addRow("one tried") << "CQ DE W1AW K" << -1
                                   << "Scored:       exercise 1 of 3, those the copy tried: the rest was not scored";
        QTest::addRow("two tried") << "CQ DE W1AW K W1AW DE G4FON K" << -1
                                   << "Scored:       exercises 1 to 2 of 3, those the copy tried: the rest was not "
                                      "scored";
        // Both played exercises were tried, and the line speaks of the playing alone.
        QTest::addRow("two played") << "CQ DE W1AW K W1AW DE G4FON K" << int(kThirdExercise)
                                    << "Scored:       what was played, exercises 1 to 2 of 3";
    }
    void theSummary_saysWhatWasScored() {
        QFETCH(QString, copy);
        QFETCH(int, sourceEnd);
        QFETCH(QString, line);
        ScoredPart part;
        if (sourceEnd >= 0) {
            part.SourceEnd = std::size_t(sourceEnd);
        }
        const CopyCheck check = CheckCopy(kSource, copy.toStdString(), {20, 20}, part);
        const QStringList lines = QString::fromStdString(ScoreSummary(check, "S.QSO", "C.TXT")).split('\n');
        // The whole list is compared, so a second Scored line would fail as well as a missing or
        // an unwanted one.
        QCOMPARE(lines.filter("Scored:"), line.isEmpty() ? QStringList() : QStringList{line});
    }

    void practiseThese_comesFromTheTriedPartOnly() {
        // The first exercise copied with its W as M twice over; G, 4, F, O, N, sent twice in the
        // untried rest, were never tried.
        const CopyCheck check = CheckCopy(kSource, "CQ DE M1AM K", {20, 20});
        QCOMPARE(check.ExercisesScored, std::size_t(1));
        // The filter lets every character through, so that it cannot be what keeps G, 4, F, O or N
        // out of the choice.
        const std::string chosen =
            ChoosePractice(check.Score, check.Sent, check.Copied, [](char) { return true; }).Characters;
        QVERIFY2(chosen.find('W') != std::string::npos, chosen.c_str());
        QVERIFY2(chosen.find_first_of("G4FON") == std::string::npos, chosen.c_str());
    }
};

QTEST_GUILESS_MAIN(TestScoredPart)
#include "test_scored_part.moc"
