// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/copy_check.h"
#include "copy_check/copy_score.h"
#include "copy_check/marked_copy.h"
#include "copy_check/practice_choice.h"
#include "copy_check/score_report.h"
#include "keyed_text_of.h"

#include <QRegularExpression>
#include <QTest>

using namespace taviq::copy_check;
using taviq::test::keyedTextOf;

namespace {

// The worked example: a doubled L copied once, an O copied as Q, an extra K.
const KeyedText kSent = keyedTextOf("HELLO WORLD 73");
// Both texts hold 12 keyed characters, spaces not counted: the missed L and the extra K balance
// out, so comparing lengths alone would show no error.
const KeyedText kCopied = keyedTextOf("HELO WQRLD 73 K");

// Puts one tally on one line as the character, then sent/right/wrong/missed, so a whole table can
// be compared as a list of strings. An O sent twice, right once and wrong once reads "O 2/1/1/0".
QString tableRow(const CharacterTally& t) {
    return QString("%1 %2/%3/%4/%5").arg(t.Character).arg(t.Sent).arg(t.Right).arg(t.Wrong).arg(t.Missed);
}

// Refuses nothing, so when a choice made with it comes back empty, the copy itself is the reason
// and not the filter.
bool anyCharacter(char) {
    return true;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills a table;
// the slot of the same name without that ending then runs once per row and takes its columns by
// name with QFETCH. The names and types in addColumn and QFETCH must therefore agree, and the
// values of a row must follow the order of the columns.
class TestCopyScore : public QObject {
    Q_OBJECT

private slots:
    void workedExample_givesEveryFigure() {
        // The 99 is an arbitrary figure that must come back unchanged in WeightedText. It is not
        // worked out from the two texts, unlike the weight of the solid stretch below.
        const CopyScore score = ScoreCopy(kSent, kCopied, 99);
        // Each sent character is right, wrong or missed, so 10 + 1 + 1 = 12. The extra K stands
        // outside that sum and outside the accuracy, which is 10 / 12 = 83.3 %.
        QCOMPARE(score.Sent, 12);
        QCOMPARE(score.Right, 10);
        QCOMPARE(score.Wrong, 1);
        QCOMPARE(score.Missed, 1);
        QCOMPARE(score.Extra, 1);
        QCOMPARE(AccuracyText(score.Right, score.Sent), std::string("83.3"));
        QCOMPARE(score.WeightedText, std::uint64_t(99));
        // RLD73: five characters from R (index 7) to 3 (index 11).
        QCOMPARE(score.Solid.First, std::size_t(7));
        // The O copied as Q at index 6 breaks the run, so the longest stretch without an error
        // starts after it. Its time goes from the start of R at 7.0 to the end of 3 at 11.5, which
        // is 4.5 seconds and far from a minute.
        QCOMPARE(score.Solid.Characters, 5);
        QCOMPARE(score.Solid.Seconds, 11.5 - 7.0);
        // Letters weigh 1 and digits 2, so R, L, D, 7 and 3 add up to 7.
        QCOMPARE(score.Solid.Weighted, std::uint64_t(1 + 1 + 1 + 2 + 2));
        QVERIFY(!score.Solid.reachesOneMinute());

        QStringList rows;
        for (const CharacterTally& t : score.Characters) {
            rows << tableRow(t);
        }
        // The order is part of the check. O and L have one error each, but 1 of 2 is a higher rate
        // than 1 of 3, so O leads. The characters without errors follow in character code order,
        // digits before letters. K has no row because it was never sent.
        QCOMPARE(rows, QStringList({"O 2/1/1/0", "L 3/2/0/1", "3 1/1/0/0", "7 1/1/0/0", "D 1/1/0/0", "E 1/1/0/0",
                                    "H 1/1/0/0", "R 1/1/0/0", "W 1/1/0/0"}));
        // Only a wrong character makes a confusion pair. The missed L has nothing it was copied
        // as, and the extra K has nothing it was sent as.
        QCOMPARE(score.Confusions.size(), std::size_t(1));
        QCOMPARE(score.Confusions[0].Sent, 'O');
        QCOMPARE(score.Confusions[0].CopiedAs, 'Q');
        QCOMPARE(score.Confusions[0].Count, 1);
    }

    void accuracyLine_showsExtrasCountedBesideIt_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("line");
        QTest::addRow("no extra: one figure") << "CQ DE W1AW"
                                              << "CQ DE W1AX"
                                              << "Accuracy:     87.5 %";
        // Extras leave the first figure alone and join the total of the second: 8 right of 8 sent
        // is 100.0 %, and 8 of 8 + 8 is 50.0 %. Padding a copy with guesses thus shows on the
        // line.
        QTest::addRow("a clean copy padded with guesses")
            << "CQ DE W1AW"
            << "CQ DE W1AW EEEE TTTT"
            << "Accuracy:     100.0 % (50.0 % with the 8 extra characters counted as errors)";
        // 8 of 9 is 88.88..., cut to 88.8 and not rounded to 88.9. A single extra also takes the
        // singular "character".
        QTest::addRow("one extra") << "CQ DE W1AW"
                                   << "CQ DE W1AWE"
                                   << "Accuracy:     100.0 % (88.8 % with the 1 extra character counted as errors)";
    }
    void accuracyLine_showsExtrasCountedBesideIt() {
        QFETCH(QString, sent);
        QFETCH(QString, copied);
        QFETCH(QString, line);
        const CopyCheck check = CheckCopy(sent.toStdString(), copied.toStdString(), {20, 20});
        QCOMPARE(check.Error, CopyCheckError::None);
        const QStringList lines = QString::fromStdString(ScoreSummary(check, "S.QST", "C.TXT")).split('\n');
        // The whole filtered list is compared with a list of one, so a second accuracy line in the
        // summary would fail as surely as a wrong one.
        const QStringList accuracy = lines.filter(QRegularExpression("^Accuracy:"));
        QCOMPARE(accuracy, QStringList{line});
    }

    void markedCopy_bracketsEachError_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("marked");
        // The three marks are [-sent] for a missed character, [copied>sent] for a wrong one and
        // [+copied] for an extra one. In [Q>O] the copied Q therefore comes first. Of the doubled
        // L, the second is the one marked as missed.
        QTest::addRow("worked example") << "HELLO WORLD 73"
                                        << "HELO WQRLD 73 K"
                                        << "HEL[-L]O W[Q>O]RLD 73 [+K]";
        QTest::addRow("a missing word keeps the words apart") << "CQ DE W1AW"
                                                              << "CQ W1AW"
                                                              << "CQ [-DE] W1AW";
        QTest::addRow("missed words each in their bracket") << "UR RST 599 BK"
                                                            << "UR BK"
                                                            << "UR [-RST] [-599] BK";
        QTest::addRow("an empty copy") << "TU"
                                       << ""
                                       << "[-TU]";
        // The first K is matched with the one sent, and the two after it are the extras.
        QTest::addRow("extra characters in a row share a bracket") << "K"
                                                                   << "KKK"
                                                                   << "K[+KK]";
        // The sent text has no space here, yet the marked copy shows the one that was written,
        // without a bracket: word spacing is not scored as an error.
        QTest::addRow("the copy's word spaces count") << "CQDE"
                                                      << "CQ DE"
                                                      << "CQ DE";
    }
    void markedCopy_bracketsEachError() {
        QFETCH(QString, sent);
        QFETCH(QString, copied);
        QFETCH(QString, marked);
        const KeyedText s = keyedTextOf(sent.toStdString());
        const KeyedText c = keyedTextOf(copied.toStdString());
        QCOMPARE(QString::fromStdString(MarkedCopy(s, c, ScoreCopy(s, c, 0))), marked);
    }

    void accuracy_isCutToOneDecimal_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("text");
        QTest::addRow("two thirds") << 2 << 3 << "66.6";
        // 2999 of 3000 is 99.966... %, which rounding would turn into 100.0. Cutting keeps 100.0
        // for a copy with every sent character right.
        QTest::addRow("all but one of 3000 is not 100") << 2999 << 3000 << "99.9";
        QTest::addRow("all") << 7 << 7 << "100.0";
        QTest::addRow("none") << 0 << 7 << "0.0";
    }
    void accuracy_isCutToOneDecimal() {
        QFETCH(int, right);
        QFETCH(int, sent);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(AccuracyText(right, sent)), text);
    }

    void emptyCopy_scoresZero() {
        // With nothing copied, all 12 sent characters count as missed, and there is no solid
        // stretch, so its length and its time must both be zero.
        const CopyScore score = ScoreCopy(kSent, KeyedText{}, 0);
        QCOMPARE(score.Missed, 12);
        QCOMPARE(score.Right, 0);
        QCOMPARE(AccuracyText(score.Right, score.Sent), std::string("0.0"));
        QCOMPARE(score.Solid.Characters, 0);
        QCOMPARE(score.Solid.Seconds, 0.0);
    }

    void scoreCsv_hasOneLinePerCharacter() {
        // The sent text is H , H , and two quotes; the copy has S for each H and lacks one comma.
        // The comma and the quote are chosen because CSV must quote both: a comma becomes "," and
        // a quote is doubled inside quotes, giving four in a row.
        const KeyedText sent = keyedTextOf("H,H,\"\"");
        const KeyedText copied = keyedTextOf("S,S\"\"");
        const std::string csv = ScoreCsv(ScoreCopy(sent, copied, 0));
        // The error rate counts wrong and missed together: H is 2 of 2, the comma 1 of 2. "Copied
        // as" holds the partner and its count, as in "S 2", and stays empty for the comma, which
        // was missed and not mistaken.
        QCOMPARE(QString::fromStdString(csv), QString("Character,Sent,Right,Wrong,Missed,Error rate,Copied as\n"
                                                      "H,2,0,2,0,100.0,S 2\n"
                                                      "\",\",2,1,0,1,50.0,\n"
                                                      "\"\"\"\",2,2,0,0,0.0,\n"));
    }

    // Keyed national letters are Latin-1 codes; every text of the score is UTF-8.
    void nationalLetters_readAsTheirLettersInEveryText() {
        // Ä, Ö and Ü are single Latin-1 bytes here, and the byte 0x80 is written out as <CH>. Ö
        // and Ü are copied as plain O and U, so each must show as an error between two different
        // characters.
        const KeyedText sent = keyedTextOf("\xC4\xD6 M\xDC \x80");
        const KeyedText copied = keyedTextOf("\xC4O MU \x80");
        const CopyScore score = ScoreCopy(sent, copied, 0);
        QCOMPARE(QString::fromStdString(MarkedCopy(sent, copied, score)),
                 QString::fromUtf16(u"\u00C4[O>\u00D6] M[U>\u00DC] <CH>"));
        const QStringList table = QString::fromStdString(CharacterTable(score)).split(u'\n');
        QVERIFY(table.contains(QString::fromUtf16(u"\u00D6 copied as O: 1")));
        // The letter's row lines up with the others.
        const QString letterRow = table.filter(QRegularExpression(QString::fromUtf16(u"^\u00D6 "))).value(0);
        const QString plainRow = table.filter(QRegularExpression("^M ")).value(0);
        // The sizes are compared as QString, in characters and not bytes. Ö takes two bytes in
        // UTF-8, so a column padded by byte count would come out one character short.
        QCOMPARE(letterRow.size(), plainRow.size());
        QVERIFY(table.filter(QRegularExpression("^<CH> ")).size() == 1);
        const QString csv = QString::fromStdString(ScoreCsv(score));
        // The leading and trailing line ends in the pattern tie the match to a whole CSV line.
        QVERIFY2(csv.contains(QString::fromUtf16(u"\n\u00D6,1,0,1,0,100.0,O 1\n")), qPrintable(csv));
        QVERIFY(csv.contains(QString::fromUtf16(u"\n\u00DC,1,0,1,0,100.0,U 1\n")));
    }

    void practiseThese_takesTheWorstAndTheirPartners_data() {
        QTest::addColumn<QString>("sent");
        // Despite its name, this column lists the characters that are not offered: the test turns
        // it into a filter that refuses them. An empty text refuses none.
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("lapses");
        // O was wrong in 1 of 2 and L missed in 1 of 3, so O comes first, followed at once by its
        // partner Q, and then L, which has no partner.
        QTest::addRow("worked example: O was copied as Q") << "HELLO WORLD 73"
                                                           << "HELO WQRLD 73 K"
                                                           << ""
                                                           << "OQL" << 0;
        QTest::addRow("sent once is not enough") << "AB AB C"
                                                 << "AB AB X"
                                                 << ""
                                                 << "" << 0;
        QTest::addRow("a perfect copy chooses none") << "AA BB"
                                                     << "AA BB"
                                                     << ""
                                                     << "" << 0;
        // A and C are wrong 2 of 2 times, the others 1 of 2. A brings its partner X, C follows
        // with X already taken, then B and D fill the five places. Equal rates keep character
        // order, so E, F and G are left out.
        QTest::addRow("five, worst first, each with its partner") << "AA BB CC DD EE FF GG"
                                                                  << "XX XB XX XD XE XF XG"
                                                                  << ""
                                                                  << "AXCBD" << 0;
        QTest::addRow("a confused partner drills too") << "WWW EE"
                                                       << "VVW EE"
                                                       << ""
                                                       << "WV" << 0;
        // The refused @ also takes its partner with it: E, which it was copied as, is not chosen.
        // H and its partner S remain.
        QTest::addRow("only characters a QSO can be required to hold") << "@@ HH"
                                                                       << "EE SS"
                                                                       << "@"
                                                                       << "HS" << 0;
        // Eight T missed in a row count as one lapse and do not make T a weak character. The K
        // copied as X is still judged as usual. In the next row, three missed in a row are not a
        // lapse, and T is chosen.
        QTest::addRow("a long missed stretch is a lapse, not weak characters") << "EE TTTTTTTT EE KK"
                                                                               << "EE EE KX"
                                                                               << ""
                                                                               << "KX" << 1;
        QTest::addRow("a few missed are weak characters") << "EE TTT EE"
                                                          << "EE EE"
                                                          << ""
                                                          << "T" << 0;
    }
    void practiseThese_takesTheWorstAndTheirPartners() {
        QFETCH(QString, sent);
        QFETCH(QString, copied);
        QFETCH(QString, offered);
        QFETCH(QString, chosen);
        QFETCH(int, lapses);
        const KeyedText s = keyedTextOf(sent.toStdString());
        const KeyedText c = keyedTextOf(copied.toStdString());
        const std::string refused = offered.toStdString();
        const auto isOffered = [&refused](char ch) { return refused.find(ch) == std::string::npos; };
        const PracticeChoice choice = ChoosePractice(ScoreCopy(s, c, 0), s, c, isOffered);
        QCOMPARE(QString::fromStdString(choice.Characters), chosen);
        QCOMPARE(choice.Lapses, lapses);
        // Each row also scores its sent text against itself. With no errors nothing may be chosen,
        // even when no character is refused.
        QCOMPARE(QString::fromStdString(ChoosePractice(ScoreCopy(s, s, 0), s, s, anyCharacter).Characters), QString());
    }

    // A student's characters come from that student's last scorings, the latest weighing most.
    void studentPractice_fromTheLastScorings_data() {
        QTest::addColumn<QStringList>("chosen"); // each scoring's, oldest first
        QTest::addColumn<QString>("practise");
        QTest::addRow("no scoring") << QStringList() << "";
        QTest::addRow("one scoring") << QStringList{"WVK"} << "WVK";
        // B was chosen in both scorings, so it beats C, which is only in the latest; A, only in
        // the older one, comes last.
        QTest::addRow("chosen again comes first") << QStringList{"AB", "CB"} << "BCA";
        QTest::addRow("only the last three count") << QStringList{"Q", "A", "B", "C"} << "CBA";
        // The place within a scoring counts as well as its age: A, first in the older one, comes
        // before I, fourth in the latest.
        QTest::addRow("at most five") << QStringList{"ABCDE", "FGHIJ"} << "FGHAI";
    }
    void studentPractice_fromTheLastScorings() {
        QFETCH(QStringList, chosen);
        QFETCH(QString, practise);
        std::vector<ScoreRecord> scorings;
        for (const QString& each : chosen) {
            ScoreRecord record;
            record.Practise = each.toStdString();
            scorings.push_back(record);
        }
        QCOMPARE(QString::fromStdString(StudentPractice(scorings)), practise);
    }

    void durationText_givesMinutesAndSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addRow("under a minute") << 4.5 << "0:04.5";
        // Rounded to a tenth, 59.96 would read as a full minute. The time is cut instead, so
        // 1:00.0 appears only once sixty seconds are reached.
        QTest::addRow("just under a minute stays under it") << 59.96 << "0:59.9";
        QTest::addRow("a whole minute") << 60.0 << "1:00.0";
        QTest::addRow("over a minute") << 62.34 << "1:02.3";
    }
    void durationText_givesMinutesAndSeconds() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(DurationText(seconds)), text);
    }
};

// Runs the tests without a GUI application, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCopyScore)
#include "test_copy_score.moc"
