// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/score_record.h"
#include "copy_check/score_report.h"

#include <QTest>
#include <cstdlib>

using namespace taviq::copy_check;

// Checks the texts that a scoring leaves behind: the time in a history line, the line itself and
// the figures of the report. The time is tested as a round trip, written by HistoryTimeText and
// read back by ParseHistoryTime, and then with texts that the reader must refuse. For the figures
// a CopyCheck is filled by hand, so no copy has to be compared, and the same numbers are asked of
// the history line and of the report functions. The time text depends on the zone that
// initTestCase sets first.
class TestScoreRecord : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test function. tzset must follow setenv, for it makes the
    // C library take over the changed TZ.
    void initTestCase() {
        // A fixed zone, so that the local time of a moment is known.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    void timeText_readsBackAsTheSameMinute() {
        const std::time_t when = 1797620400 + 45; // 2026-12-18 19:00:45 UTC
        // The 45 seconds are dropped, not rounded up to 19:01.
        const std::string text = HistoryTimeText(when);
        QCOMPARE(text, std::string("2026-12-18 19:00"));
        const std::optional<HistoryTime> read = ParseHistoryTime(text);
        // QVERIFY leaves the function when it fails, so an empty optional is not read below.
        QVERIFY(read);
        QCOMPARE(read->Year, 2026);
        QCOMPARE(read->Month, 12);
        QCOMPARE(read->Day, 18);
        QCOMPARE(read->Hour, 19);
        QCOMPARE(read->Minute, 0);
    }

    void parseTime_refusesWhatIsNotTheFormat_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("seconds added") << "2026-12-18 19:50:10";
        QTest::addRow("a slash date") << "2026/12/18 19:50";
        QTest::addRow("month 13") << "2026-13-18 19:50";
        QTest::addRow("hour 24") << "2026-12-18 24:00";
        // A reader built on strtol would take +2 as 2, so the sign has a row of its own.
        QTest::addRow("a sign in a field") << "2026-+2-18 19:50";
        QTest::addRow("letters") << "2026-12-1x 19:50";
        QTest::addRow("empty") << "";
    }
    void parseTime_refusesWhatIsNotTheFormat() {
        QFETCH(QString, text);
        QVERIFY(!ParseHistoryTime(text.toStdString()));
    }

    // The history holds the figures the report shows: both cut off after the decimal.
    void record_holdsTheReportsFigures_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("right");
        QTest::addColumn<double>("solidSeconds");
        QTest::addColumn<QString>("accuracy");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("duration");
        QTest::addRow("all but one of a long copy") << 13077 << 13076 << 84.28 << "99.9"
                                                    << "84.2"
                                                    << "1:24.2";
        // 1402 of 2004 is 69.96 %, which rounding would lift to 70.0. The row name is a printf
        // format, so %% gives one percent sign.
        QTest::addRow("just short of 70 %%") << 2004 << 1402 << 59.99 << "69.9"
                                             << "59.9"
                                             << "0:59.9";
        // The double nearest to 0.3 lies just below it, so cutting off its exact digits would give
        // 0.2.
        QTest::addRow("a whole tenth stays whole") << 10 << 3 << 0.3 << "30.0"
                                                   << "0.3"
                                                   << "0:00.3";
        QTest::addRow("all right") << 7 << 7 << 60.0 << "100.0"
                                   << "60.0"
                                   << "1:00.0";
    }
    void record_holdsTheReportsFigures() {
        QFETCH(int, sent);
        QFETCH(int, right);
        QFETCH(double, solidSeconds);
        QFETCH(QString, accuracy);
        QFETCH(QString, seconds);
        QFETCH(QString, duration);
        CopyCheck check;
        check.Sent.FirstSpeeds = {20, 15};
        check.Score.Sent = sent;
        check.Score.Right = right;
        check.Score.Solid.Characters = right;
        check.Score.Solid.Seconds = solidSeconds;
        const ScoreRecord record = RecordOfScoring(check, "2026-12-19 10:00", "Ann", "T.QST");
        // %2 appears twice because the solid copy was given as many characters as were right: the
        // first row ends in 13077,13076,99.9,13076,84.2 and two empty fields.
        QCOMPARE(QString::fromStdString(HistoryLine(record)),
                 QString("2026-12-19 10:00,Ann,T.QST,20.0,15.0,%1,%2,%3,%2,%4,,\n")
                     .arg(sent)
                     .arg(right)
                     .arg(accuracy, seconds));
        QCOMPARE(QString::fromStdString(AccuracyText(right, sent)), accuracy);
        QCOMPARE(QString::fromStdString(DurationText(solidSeconds)), duration);
    }

    // The error rate per character is cut off too: 2 of 3 is 66.6, not 66.7.
    void errorRate_isCutOff() {
        const CharacterTally tally{'H', 3, 1, 1, 1};
        QCOMPARE(QString::fromStdString(ErrorRateText(tally)), QString("66.6"));
    }
};

QTEST_GUILESS_MAIN(TestScoreRecord)
#include "test_score_record.moc"
