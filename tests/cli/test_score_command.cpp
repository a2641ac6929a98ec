// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace taviq::test;

namespace {

// Runs the score command as a separate process on small files and compares its exit code, its two
// output streams and the history file with the expected text. Before each test, init() puts back
// the same source and copy and removes the history, so the tests share one folder without
// depending on their order. Each test then adds the files it needs, runs the command and reads the
// results. In these tests exit code 0 stands for a finished score, 2 for refused or unreadable
// input and 1 for a history that could not be written.
const QByteArray kSource = "@20,15\r\nHELLO WORLD 73\r\n";
// Against the 12 characters sent, this copy holds one error of each sort: an L of HELLO is missed,
// the O of WORLD is copied as Q, and a K is added at the end. That leaves 10 right. It is in lower
// case and ends in a bare LF, so a passing test also shows that neither is counted as an error.
const QByteArray kCopy = "helo wqrld 73 k\n";

} // namespace

class TestScoreCommand : public QObject {
    Q_OBJECT

private:
    CommandFolder m_folder;

    // Built from the environment at each call. The tests delete, read and block the history
    // through this path, so it has to be the place where the command itself writes.
    QString historyFile() const { return qEnvironmentVariable("XDG_DATA_HOME") + "/taviq/scores.csv"; }

private slots:
    // Qt Test calls this before each test function and again before each data row. The history is
    // removed because later tests count its lines exactly, and one left by an earlier run would
    // add to them.
    void init() {
        m_folder.clear();
        QFile::remove(historyFile());
        writeBytes(m_folder.file("T.QST"), kSource);
        writeBytes(m_folder.file("C.TXT"), kCopy);
    }

    // The figures follow from kSource and kCopy. Accuracy is 10 of 12, 83.3 %, and with the extra
    // K counted 10 of 13, 76.9 %. The longest run without an error is RLD73 after the wrong O: 5
    // characters, weighted 7 when a digit counts two. The table puts the highest error rate first,
    // O with 1 of 2 before L with 1 of 3, and characters with equal rates stand in character
    // order, digits before letters.
    void score_printsSummaryTableAndMarkedCopy() {
        const ProcessResult result = m_folder.run({"score", "T.QST", "C.TXT"});
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
                 QByteArray("Code source:  T.QST at 20/15 wpm\n"
                            "Copy:         C.TXT\n"
                            "Sent:         12 characters (weighted 24, as on the answer sheet: the whole file with its "
                            "speed line)\n"
                            "Right:        10\n"
                            "Wrong:        1\n"
                            "Missed:       1\n"
                            "Extra:        1\n"
                            "Accuracy:     83.3 % (76.9 % with the 1 extra character counted as errors)\n"
                            "Solid copy:   5 characters (weighted 7, these characters alone) in 0:04.7\n"
                            "One minute of solid copy: no\n"
                            "\n"
                            "Character  Sent  Right  Wrong  Missed  Error rate\n"
                            "O             2      1      1       0      50.0 %\n"
                            "L             3      2      0       1      33.3 %\n"
                            "3             1      1      0       0       0.0 %\n"
                            "7             1      1      0       0       0.0 %\n"
                            "D             1      1      0       0       0.0 %\n"
                            "E             1      1      0       0       0.0 %\n"
                            "H             1      1      0       0       0.0 %\n"
                            "R             1      1      0       0       0.0 %\n"
                            "W             1      1      0       0       0.0 %\n"
                            "\n"
                            "O copied as Q: 1\n"
                            "\n"
                            "The copy ([S>H] H copied as S, [-H] H missed, [+X] X extra):\n"
                            "HEL[-L]O W[Q>O]RLD 73 [+K]\n"));
        // Without --student or --by-file a score is only printed; it must not even create the
        // history file.
        QVERIFY(!QFile::exists(historyFile()));
    }

    // A test set as generate-tests leaves it: the code source and, beside it, its sheets.
    void questions_areMarkedFromTheSheetsBesideTheSource_withThePassRule_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("passed"); // empty: no rule, no line
        QTest::addRow("no rule") << QStringList() << "";
        // The copy gets two of the three answers right, so 2 is the highest number that passes and
        // 3 the lowest that fails.
        QTest::addRow("questions reached")
            << QStringList{"--pass-questions", "2"} << "Passed:       yes (the rule: 2 questions right)\n";
        QTest::addRow("questions short") << QStringList{"--pass-questions", "3"}
                                         << "Passed:       no (the rule: 3 questions right)\n";
        // With both rules given, both must be met: two right answers do not make up for solid copy
        // shorter than 600 s.
        QTest::addRow("both, solid copy short")
            << QStringList{"--pass-questions", "2", "--pass-solid", "600"}
            << "Passed:       no (the rule: 600 s of solid copy and 2 questions right)\n";
    }
    void questions_areMarkedFromTheSheetsBesideTheSource_withThePassRule() {
        QFETCH(QStringList, options);
        QFETCH(QString, passed);
        writeBytes(m_folder.file("SHEETA.QST"), readBytes(fixturePath("written_tests/A.TMP")));
        // The sheets are named in lower case and the source in upper case, so on a file system
        // that tells case apart the command has to match the base names without regard to it.
        writeBytes(m_folder.file("sheeta.ans"), readBytes(fixturePath("written_tests/merged_mc_qso_speed.ANS")));
        writeBytes(m_folder.file("sheeta.tst"), readBytes(fixturePath("written_tests/merged_mc_qso_speed.TST")));
        // HANZ differs from the answer HANS by one letter, which is enough to make question 2
        // wrong; the call and the weather are copied exactly.
        writeBytes(m_folder.file("ANN.TXT"),
                   "VVV = CQ CQ DE DL1ABC DL1ABC K R TNX FER CALL = UR RST 579 = NAME HANZ = WX SUNNY HW? AR\n");
        const ProcessResult result = m_folder.run(QStringList{"score", "SHEETA.QST", "ANN.TXT"} + options);
        QCOMPARE(result.err, QByteArray());
        // A copy that fails the pass rule still exits with 0: the verdict is part of the report
        // and not an error of the command.
        QCOMPARE(result.exitCode, 0);
        // Comparing the end of the output also covers the row without a rule: there passed is
        // empty, so the third question must be the last line and a "Passed:" line would fail the
        // test.
        QVERIFY2(result.out.endsWith("Questions:    2 of 3 right in the copy\n"
                                     "   1) CALL: DL1ABC - right\n"
                                     "   2) NAME: HANS - not copied right\n"
                                     "   3) WX: SUNNY - right\n" +
                                     passed.toLatin1()),
                 result.out.constData());
    }

    // init() writes T.QST without any sheet beside it, so there is no question to count and the
    // rule cannot be judged. The command refuses with 2 instead of reporting a failed copy.
    void passQuestions_withoutAnAnswerSheet_isRefused() {
        const ProcessResult result = m_folder.run({"score", "T.QST", "C.TXT", "--pass-questions", "1"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("no questions were found on an answer sheet of T.QST"), result.err.constData());
    }

    // The blank line divides TWO.QSO into two exercises of 9 and 12 characters. By default only
    // the exercise the copy tried is scored, 9 of 9. With --whole the same copy is measured
    // against all 21: 9 / 21 is 42.857 %, printed as 42.8, so the percentage is cut after one
    // decimal and not rounded up.
    void copyOfTheFirstQso_isScoredAgainstIt_unlessWhole() {
        writeBytes(m_folder.file("TWO.QSO"), "@20,20\r\nCQ DE W1AW K\r\n\r\nW1AW DE G4FON K\r\n\r\n");
        writeBytes(m_folder.file("ONE.TXT"), "CQ DE W1AW K\n");
        const ProcessResult tried = m_folder.run({"score", "TWO.QSO", "ONE.TXT"});
        QVERIFY2(tried.out.contains("Scored:       exercise 1 of 2, those the copy tried: the rest was not scored\n"
                                    "Sent:         9 characters"),
                 tried.out.constData());
        QVERIFY(tried.out.contains("Accuracy:     100.0 %\n"));
        const ProcessResult whole = m_folder.run({"score", "TWO.QSO", "ONE.TXT", "--whole"});
        QVERIFY(!whole.out.contains("Scored:"));
        QVERIFY2(whole.out.contains("Accuracy:     42.8 %\n"), whole.out.constData());
    }

    void formatCsv_printsOneLinePerCharacter() {
        const ProcessResult result = m_folder.run({"score", "--format", "csv", "T.QST", "C.TXT"});
        QCOMPARE(result.exitCode, 0);
        const QList<QByteArray> lines = result.out.split('\n');
        // value() gives an empty array for an index past the end, so output that is too short
        // fails the comparison here instead of reading outside the list.
        QCOMPARE(lines.value(0), QByteArray("Character,Sent,Right,Wrong,Missed,Error rate,Copied as"));
        QCOMPARE(lines.value(1), QByteArray("O,2,1,1,0,50.0,Q 1"));
        // The header, nine different characters in HELLO WORLD 73, and the empty piece that
        // split() leaves after the final line end.
        QCOMPARE(lines.size(), 1 + 9 + 1);
    }

    // An empty copy is a valid input with a score of zero, not an error. Missed characters that
    // stand together share one bracket, and the brackets break at the spaces between words.
    void emptyCopy_scoresZero() {
        writeBytes(m_folder.file("C.TXT"), QByteArray());
        const ProcessResult result = m_folder.run({"score", "T.QST", "C.TXT"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains("Accuracy:     0.0 %\n"));
        QVERIFY(result.out.contains("\n[-HELLO] [-WORLD] [-73]\n"));
    }

    void student_addsTheScoreToTheHistory() {
        QCOMPARE(m_folder.run({"score", "--student", "Ann Lee", "T.QST", "C.TXT"}).exitCode, 0);
        // The source serves as its own copy here, which gives a perfect score: 12 of 12 right and
        // a solid run of 12.
        QCOMPARE(m_folder.run({"score", "--student", "Ann Lee", "--label", "WEEK2", "./T.QST", "T.QST"}).exitCode, 0);
        const QList<QByteArray> lines = readBytes(historyFile()).split('\n');
        // Header, two scores and the empty piece after the last line end. This check has to come
        // before lines[1] and lines[2]: a failing QCOMPARE leaves the function, so a short list is
        // never indexed past its end.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith("Date,Student,"));
        // LF ends, the source as it was typed, then the label and what the copy says to practise.
        QVERIFY2(lines[1].endsWith(",Ann Lee,T.QST,20.0,15.0,12,10,83.3,5,4.7,,OQL"), lines[1].constData());
        // Nothing was copied wrong, so the last field, the characters to practise, is empty and
        // the row ends in a comma. In the row before, it holds OQL: O and the Q it was taken for,
        // then the missed L.
        QVERIFY2(lines[2].endsWith(",Ann Lee,./T.QST,20.0,15.0,12,12,100.0,12,10.9,WEEK2,"), lines[2].constData());
    }

    // With --by-file the student's name is the copy's file name without its ending, so ANN.TXT is
    // entered as ANN and T.QST as T. The unreadable copy in the middle gets no history row but
    // still makes the exit code 2.
    void severalCopies_areScoredEachUnderItsFilesName() {
        writeBytes(m_folder.file("ANN.TXT"), kCopy);
        const ProcessResult result = m_folder.run({"score", "--by-file", "T.QST", "ANN.TXT", "NONE.TXT", "T.QST"});
        // The copy that cannot be read is reported; the others are scored all the same.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("NONE.TXT"), result.err.constData());
        QVERIFY2(result.out.startsWith("== ANN.TXT ==\n"), result.out.constData());
        QVERIFY2(result.out.contains("\n== T.QST ==\n"), result.out.constData());
        const QList<QByteArray> lines = readBytes(historyFile()).split('\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].contains(",ANN,T.QST,20.0,15.0,12,10,83.3,"), lines[1].constData());
        QVERIFY2(lines[2].contains(",T,T.QST,20.0,15.0,12,12,100.0,"), lines[2].constData());
    }

    // The names are matched to the copies by order, the first --student to the first copy, while
    // the single --label goes into both rows.
    void severalCopies_areScoredEachUnderItsStudent() {
        writeBytes(m_folder.file("ANN.TXT"), kCopy);
        const ProcessResult result = m_folder.run(
            {"score", "T.QST", "ANN.TXT", "T.QST", "--student", "Ann Lee", "--student", "Bob", "--label", "WEEK1"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith("== ANN.TXT ==\n"), result.out.constData());
        const QList<QByteArray> lines = readBytes(historyFile()).split('\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].contains(",Ann Lee,T.QST,20.0,15.0,12,10,83.3,") && lines[1].endsWith(",WEEK1,OQL"),
                 lines[1].constData());
        QVERIFY2(lines[2].contains(",Bob,T.QST,20.0,15.0,12,12,100.0,") && lines[2].endsWith(",WEEK1,"),
                 lines[2].constData());
    }

    void badInput_isRefusedWithAMessage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addRow("one file") << QStringList{"T.QST"} << kCopy << 2 << "give the code source and the copy";
        QTest::addRow("one student for two copies") << QStringList{"--student", "Ann", "T.QST", "C.TXT", "C.TXT"}
                                                    << kCopy << 2 << "give one --student for each copy";
        QTest::addRow("a student and --by-file")
            << QStringList{"--student", "Ann", "--by-file", "T.QST", "C.TXT"} << kCopy << 2 << "leave --student out";
        QTest::addRow("a label for no student")
            << QStringList{"--label", "WEEK1", "T.QST", "C.TXT"} << kCopy << 2 << "--label goes into the history";
        QTest::addRow("an unknown format")
            << QStringList{"--format", "pdf", "T.QST", "C.TXT"} << kCopy << 2 << "the format is text or csv";
        QTest::addRow("a missing copy") << QStringList{"T.QST", "NONE.TXT"} << kCopy << 2
                                        << "Could not read NONE.TXT: No such file or directory";
        QTest::addRow("a folder") << QStringList{"T.QST", "."} << kCopy << 2 << "Could not read .: it is a folder";
        // The literal is split after \x7f because the E that follows is a hex digit and would be
        // read as part of the escape. The length 6 is given because the bytes contain NULs, at
        // which the constructor would otherwise stop.
        QTest::addRow("a binary copy") << QStringList{"T.QST", "C.TXT"}
                                       << QByteArray("\x7f"
                                                     "ELF\0\0",
                                                     6)
                                       << 2 << "C.TXT is not a text file";
        QTest::addRow("a copy far longer than the source")
            << QStringList{"T.QST", "C.TXT"} << QByteArray(200, 'E') << 2 << "far more than the 12 sent";
        QTest::addRow("an empty student's name")
            << QStringList{"--student", "", "T.QST", "C.TXT"} << kCopy << 2 << "the student's name is empty";
        QTest::addRow("a student's name of blanks")
            << QStringList{"--student", "  ", "T.QST", "C.TXT"} << kCopy << 2 << "the student's name is empty";
        // The arguments change places in this row: C.TXT, filled with characters that are not
        // sent, is the source and T.QST the copy.
        QTest::addRow("a source with nothing to send")
            << QStringList{"C.TXT", "T.QST"} << QByteArray("@@@\r\n###") << 2 << "holds no character that is sent";
    }
    void badInput_isRefusedWithAMessage() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, copy);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Replaces the copy that init() wrote, so each row decides what C.TXT holds.
        writeBytes(m_folder.file("C.TXT"), copy);
        const ProcessResult result = m_folder.run(QStringList{"score"} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        // A refusal must come before any of the report is printed; otherwise a script could take
        // half a score for a result.
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.startsWith("taviq: ") && result.err.contains(message.toUtf8()), result.err.constData());
    }

    void historyThatCannotBeWritten_isReportedAfterTheScore() {
        // A folder where the history file should be: no file can be written there.
        QVERIFY(QDir().mkpath(historyFile()));
        const ProcessResult result = m_folder.run({"score", "--student", "Ann", "T.QST", "C.TXT"});
        // The folder is taken away before the results are checked, since a failing check returns
        // at once and QFile::remove() in init() cannot delete a folder, which would then block the
        // history of later tests. rmdir() succeeds only on an empty folder, so it also shows that
        // the command left nothing inside.
        QVERIFY(QDir().rmdir(historyFile()));
        // The score itself was worked out and printed, so this is 1 and not the 2 of refused
        // input.
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.contains("Accuracy:     83.3 %"));
        QVERIFY2(result.err.contains("the score was not added to the history"), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestScoreCommand)
#include "test_score_command.moc"
