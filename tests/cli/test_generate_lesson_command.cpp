// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <sndfile.h>

using namespace taviq::test;

namespace {

// "5:02" from the summary line, or nothing.
QString lengthSaid(const QByteArray& out) {
    // The comma before and the "at" after pin the match to the length. The minutes may have one
    // digit or more, the seconds need two.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(", (\\d+:\\d\\d) at ")).match(out);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Gives seconds in the form lengthSaid returns, so that the two can be compared as text. The -1 of
// soundSeconds becomes "0:-1", which the pattern there can never yield, so an unreadable sound
// file fails the comparison.
QString minutesOf(double seconds) {
    // Rounding comes before the split into minutes and seconds: 119.6 becomes 120 and then 2:00.
    // Splitting first and rounding the rest would give 1:60.
    const long whole = std::lround(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Length of a sound file in seconds, or -1 if it cannot be opened.
double soundSeconds(const QString& file) {
    // libsndfile wants the format field zero when it opens an ordinary sound file for reading,
    // hence the braces. sf_open then fills in the frames and the sample rate.
    SF_INFO info{};
    SNDFILE* sound = sf_open(QFile::encodeName(file).constData(), SFM_READ, &info);
    if (!sound) {
        return -1;
    }
    sf_close(sound);
    // info is a plain struct of the caller's, so it can still be read after sf_close. The cast
    // keeps the fraction that an integer division would drop.
    return static_cast<double>(info.frames) / info.samplerate;
}

} // namespace

// Runs generate-lesson and the commands that work with its files: audio, scores and the two checks
// with --lesson. Steps of one test share the folder, so a file one command writes is found by the
// next under its relative name. Fixed seeds make the drawn text repeatable where a test looks at
// it.
class TestGenerateLessonCommand : public QObject {
    Q_OBJECT

private:
    CommandFolder m_folder;

private slots:
    // Called before every row, so the tests that list the folder's files begin with none left from
    // an earlier row.
    void init() { m_folder.clear(); }

    void kinds_writeOnlyTheLessonsCharacters_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("summary");
        QTest::addRow("groups") << QStringList{"--kind", "groups"} << "code groups";
        QTest::addRow("words from the shipped list")
            << QStringList{"--kind", "words", "--words", distPath("TAVIQ.WRD")} << "words (drawn from";
        // Half a minute and the fixture scripts keep this row short.
        QTest::addRow("qso") << QStringList{"--kind",    "qso",
                                            "--phrases", fixturePath("lesson/half_q.phr"),
                                            "--topics",  fixturePath("lesson/names.top"),
                                            "--class",   "1",
                                            "--minutes", "0.5"}
                             << "QSOs";
    }
    void kinds_writeOnlyTheLessonsCharacters() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, summary);
        // The options common to all rows come first and the row's own follow. The seed fixes the
        // draw, so a row gives the same text in every run.
        const ProcessResult result = m_folder.run(
            QStringList{"generate-lesson", "--lesson", "1", "--speed", "20,15", "--seed", "4"} + arguments);
        QCOMPARE(result.exitCode, 0);
        // Without --output the file is named after the lesson number. Lesson 1 teaches two
        // characters, K and M.
        QVERIFY2(result.out.startsWith("LESSON1.QST: lesson 1 (K M): "), result.out.constData());
        QVERIFY2(result.out.contains(summary.toUtf8()), result.out.constData());
        const QByteArray text = readBytes(m_folder.file("LESSON1.QST"));
        QVERIFY(text.startsWith("@20,15\r\n"));
        // The first piece is the speed line checked above, which holds digits and is skipped.
        for (const QByteArray& line : text.split('\n').mid(1)) {
            // Splitting at LF leaves the CR at the end of a line, which the pattern allows for. It
            // also accepts the empty piece after the last line end.
            QVERIFY2(QRegularExpression(QStringLiteral("^[KM ]*\\r?$")).match(QString::fromLatin1(line)).hasMatch(),
                     line.constData());
        }
    }

    // The length the command says is the length of the audio taviq audio makes of the file.
    void saidLength_isTheAudiosLength() {
        const ProcessResult made =
            m_folder.run({"generate-lesson", "--lesson", "7", "--minutes", "2", "--speed", "18,5", "--seed", "2"});
        QCOMPARE(made.exitCode, 0);
        // The length is taken from the printed summary, since that is the claim under test. An
        // empty result means the summary had no length in the expected form, and the next check
        // then prints it.
        const QString said = lengthSaid(made.out);
        QVERIFY2(!said.isEmpty(), made.out.constData());
        const ProcessResult audio = m_folder.run({"audio", "LESSON7.QST", "--output", "lesson.wav"});
        QVERIFY2(audio.exitCode == 0, audio.err.constData());
        // Both sides are text in minutes and whole seconds, so a difference in fractions of a
        // second does not count unless it changes the rounded value.
        QCOMPARE(minutesOf(soundSeconds(m_folder.file("lesson.wav"))), said);
    }

    void failures_sayWhyAndWriteNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        QTest::addRow("no lesson") << QStringList{"--kind", "groups"} << 2 << QByteArray("say which lesson");
        // The order has 40 lessons, so 41 is the first number past it.
        QTest::addRow("a lesson past the order") << QStringList{"--lesson", "41"} << 2 << QByteArray("from 1 to 40");
        QTest::addRow("an unknown kind") << QStringList{"--lesson", "3", "--kind", "songs"} << 2
                                         << QByteArray("groups, words or qso");
        // Minutes and a count both set how much is made, so giving the two together is refused.
        QTest::addRow("minutes and a count")
            << QStringList{"--lesson", "3", "--minutes", "2", "--count", "2"} << 2 << QByteArray("not both");
        QTest::addRow("characters required of QSOs") << QStringList{"--lesson", "3", "--kind", "qso", "--require", "Q"}
                                                     << 2 << QByteArray("--require does not apply to a lesson");
        QTest::addRow("an action for missing characters")
            << QStringList{"--lesson", "3", "--on-missing", "warn"} << 2 << QByteArray("--on-missing does not apply");
        QTest::addRow("no minutes") << QStringList{"--lesson", "3", "--minutes", "0"} << 2 << QByteArray("--minutes");
        // This row expects 1 and not 2: the command line is in order, but the work fails once the
        // 4 attempts are used up. The low number also keeps the row short.
        QTest::addRow("QSOs that never fit the lesson")
            << QStringList{"--lesson",   "2",
                           "--kind",     "qso",
                           "--phrases",  fixturePath("lesson/always_q.phr"),
                           "--topics",   fixturePath("lesson/names.top"),
                           "--attempts", "4"}
            << 1 << QByteArray("QSO 1 could not be made in the characters of lesson 2 (K M U) in 4 attempts");
    }
    void failures_sayWhyAndWriteNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        const ProcessResult result = m_folder.run(QStringList{"generate-lesson"} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), result.err.constData());
        // init emptied the folder, so an empty list proves that the failed run left nothing
        // behind, not even a partial lesson.
        QCOMPARE(m_folder.files(), QStringList());
    }

    void changedOrder_fromTheSettingsFile_isTaught() {
        // Lesson 3 takes the first four characters of the order, so EISHTMOA must give E I S H.
        writeBytes(m_folder.file("course.ini"), "[Taviq]\r\nCheckFlags=1\r\n[Lessons]\r\nOrder=EISHTMOA\r\n");
        const ProcessResult result = m_folder.run(
            {"generate-lesson", "--settings", "course.ini", "--lesson", "3", "--minutes", "0.2", "--output", "w1.qst"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith("w1.qst: lesson 3 (E I S H): "), result.out.constData());
    }

    void roster_givesEachStudentAFileOfHisOwn() {
        // Bob's line has a lesson of its own after the comma, which goes before the --lesson 2 of
        // the command line. Ann and Cy have none and get lesson 2.
        writeBytes(m_folder.file("class.txt"), "Ann Smith\r\nBob, 3\r\nCy\r\n");
        const ProcessResult result = m_folder.run({"generate-lesson", "--students", "class.txt", "--label", "WEEK1",
                                                   "--lesson", "2", "--minutes", "0.5", "--seed", "8"});
        QCOMPARE(result.exitCode, 0);
        // The label names a folder and the student the file in it. A space in the name becomes an
        // underscore, as in Ann_Smith.QST below.
        QVERIFY2(result.out.contains("WEEK1/Bob.QST: lesson 3 (K M U R)"), result.out.constData());
        const QByteArray ann = readBytes(m_folder.file("WEEK1/Ann_Smith.QST"));
        const QByteArray cy = readBytes(m_folder.file("WEEK1/Cy.QST"));
        QVERIFY(ann.startsWith("@") && cy.startsWith("@"));
        // Ann and Cy share lesson, length and seed, so different texts show that the draw also
        // depends on the student.
        QVERIFY(ann != cy);
        // R comes in with lesson 3 (K M U R), so finding it here would mean that Bob's lesson had
        // reached the others.
        QVERIFY(!ann.contains('R') && !cy.contains('R'));
        // The same seed gives the class the same files again.
        QCOMPARE(m_folder
                     .run({"generate-lesson", "--students", "class.txt", "--label", "WEEK1", "--lesson", "2",
                           "--minutes", "0.5", "--seed", "8"})
                     .exitCode,
                 0);
        QCOMPARE(readBytes(m_folder.file("WEEK1/Ann_Smith.QST")), ann);
    }

    // With --practise, each student's groups weight that student's own characters from the
    // history, and the summary says which.
    void students_practiseTheirOwnCharacters() {
        writeBytes(m_folder.file("class.txt"), "Ann Smith\nBob\nCy\n");
        // The history spells bob in small letters while the roster has Bob, so the match must
        // ignore case. Cy has no line and is the student to compare with.
        writeBytes(m_folder.file("scores.csv"),
                   "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,"
                   "Solid seconds,Label,Practise\n"
                   "2026-12-01 10:00,Ann Smith,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK1,K\n"
                   "2026-12-01 10:05,bob,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK1,UM\n");
        const ProcessResult result =
            m_folder.run({"generate-lesson", "--students", "class.txt", "--label", "WEEK2", "--lesson", "2",
                          "--minutes", "2", "--seed", "3", "--practise", "--history", "scores.csv"});
        QVERIFY2(result.exitCode == 0, result.err.constData());
        // The summary has one line per student in the order of the roster: Ann, Bob, Cy. value()
        // gives an empty array past the end, so a short output fails a check where indexing would
        // be out of range.
        const QList<QByteArray> lines = result.out.split('\n');
        QVERIFY2(lines.value(0).startsWith("WEEK2/Ann_Smith.QST: ") && lines.value(0).endsWith("; practising K"),
                 result.out.constData());
        QVERIFY2(lines.value(1).endsWith("; practising UM"), result.out.constData());
        QVERIFY2(!lines.value(2).contains("practising"), result.out.constData());
        // Drawn twice as often: Ann's K comes out more often than Cy's, who has no history.
        const QByteArray ann = readBytes(m_folder.file("WEEK2/Ann_Smith.QST"));
        const QByteArray cy = readBytes(m_folder.file("WEEK2/Cy.QST"));
        // Compares the ratio of K to M in the two files, multiplied out so that a count of zero
        // cannot divide and unequal lengths do not matter. With 60 K and 30 M for Ann against 45
        // and 45 for Cy, 60 * 45 = 2700 is more than 45 * 30 = 1350.
        QVERIFY2(ann.count('K') * cy.count('M') > cy.count('K') * ann.count('M'), ann.constData());
    }

    void roster_faults_areUsageErrors_data() {
        QTest::addColumn<QByteArray>("roster");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        // The options shared by the rows hold no --lesson, so Bob has nothing to fall back on. The
        // message gives his line in the roster, counted from 1.
        QTest::addRow("a student without a lesson")
            << QByteArray("Ann, 2\r\nBob\r\n") << QStringList() << QByteArray("class.txt:2: Bob has no lesson");
        QTest::addRow("a lesson past the order") << QByteArray("Ann, 41\r\n") << QStringList()
                                                 << QByteArray("class.txt:1: the lesson is a number from 1 to 40");
        QTest::addRow("--output beside --students")
            << QByteArray("Ann, 2\r\n") << QStringList{"--output", "x.qst"} << QByteArray("leave --output out");
        QTest::addRow("a label that is a path")
            << QByteArray("Ann, 2\r\n") << QStringList{"--label", "../up"} << QByteArray("--label");
    }
    void roster_faults_areUsageErrors() {
        QFETCH(QByteArray, roster);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        writeBytes(m_folder.file("class.txt"), roster);
        const ProcessResult result =
            m_folder.run(QStringList{"generate-lesson", "--students", "class.txt", "--minutes", "0.5"} + arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), result.err.constData());
        // The roster is all that may remain. In the first row Ann's line is valid, yet no file is
        // made for her: one faulty line stops the whole class.
        QCOMPARE(m_folder.files(), QStringList{"class.txt"});
    }

    void scores_ofTheClass_asTableAndCsv() {
        // This history has ten columns, without the Label and Practise that the one above has, and
        // is still accepted. Its last line is broken on purpose.
        writeBytes(
            m_folder.file("scores.csv"),
            "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,Solid seconds\r\n"
            "2026-12-01 19:00,Ann,WEEK1/Ann.QST,18.0,5.0,100,90,90.0,40,61.0\r\n"
            "2026-12-01 19:05,Bob,WEEK1/Bob.QST,18.0,5.0,100,50,50.0,10,12.0\r\n"
            "not a line\r\n");
        const ProcessResult table = m_folder.run({"scores", "--class", "--history", "scores.csv"});
        QCOMPARE(table.exitCode, 0);
        QVERIFY2(table.out.contains("Ann\n  2026-12-01 19:00        WEEK1/Ann.QST"), table.out.constData());
        // A damaged line is skipped and counted on standard error. The good lines are still shown
        // and the exit code stays 0.
        QVERIFY2(table.err.contains("1 damaged line(s)"), table.err.constData());
        // The student is found whatever the case, and the output uses the spelling of the history.
        // With --pass-solid 10 Bob passes, while the sheet below, made without that option, says
        // "not yet" for the same line.
        const ProcessResult csv = m_folder.run(
            {"scores", "--student", "bob", "--history", "scores.csv", "--format", "csv", "--pass-solid", "10"});
        QCOMPARE(csv.exitCode, 0);
        // The empty field after the date is the label, which this history does not have.
        QCOMPARE(csv.out,
                 QByteArray("Student,Date,Label,Source,Character speed,Code speed,Accuracy,Solid seconds,Passed\n"
                            "Bob,2026-12-01 19:05,,WEEK1/Bob.QST,18.0,5.0,50.0,12.0,yes\n"));
        const ProcessResult sheet = m_folder.run({"scores", "--class", "--history", "scores.csv", "--format", "sheet"});
        QCOMPARE(sheet.exitCode, 0);
        QVERIFY2(sheet.out.startsWith("Class scores, 20"), sheet.out.constData());
        QVERIFY2(sheet.out.contains("\nBob     2026-12-01       18/5  50.0 %   0:12.0  not yet 0 of 1\n"),
                 sheet.out.constData());
        // Scores need to be told whose they are, by --class or --student. A history file that does
        // not exist is an error too, not an empty table.
        QCOMPARE(m_folder.run({"scores", "--history", "scores.csv"}).exitCode, 2);
        QCOMPARE(m_folder.run({"scores", "--class", "--history", "none.csv"}).exitCode, 2);
    }

    void checkPhrases_listsTheCharactersOutsideALesson() {
        const ProcessResult result =
            m_folder.run({"check-phrases", "--lesson", "1", fixturePath("lesson/always_q.phr")});
        // The script has no syntax errors, yet a character outside the lesson is enough for exit
        // code 1.
        QCOMPARE(result.exitCode, 1);
        // Without its topics file each reference counts as a topic, and only the text's Q is listed.
        QVERIFY2(result.out.startsWith("No errors detected\n"), result.out.constData());
        QVERIFY2(result.out.endsWith("always_q.phr:3: outside lesson 1: Q\n"), result.out.constData());
        QVERIFY2(result.err.contains("the patterns of the phrases are not looked at"), result.err.constData());
    }

    void checkPhrases_ofAScriptInTheLesson_saysSo() {
        // The text around the reference uses K and M alone. The letters of the name in >NAME
        // belong to the reference and are not counted as text to be sent.
        writeBytes(m_folder.file("week1.phr"), "[10:1 CALL]\r\nKM >NAME MK\r\n");
        // QFile::copy does not overwrite, so it relies on init having cleared the folder.
        QFile::copy(fixturePath("lesson/names.top"), m_folder.file("names.top"));
        writeBytes(m_folder.file("course.ini"), "[Taviq]\r\nCheckFlags=1\r\nTopics=names.top\r\n");
        const ProcessResult result =
            m_folder.run({"check-phrases", "--settings", "course.ini", "--lesson", "1", "week1.phr"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QByteArray("No errors detected\nNo character outside lesson 1 (K M)\n"));
        const ProcessResult topics = m_folder.run({"check-topics", "--lesson", "1", "names.top"});
        QCOMPARE(topics.exitCode, 1);
        QVERIFY2(topics.out.contains("names.top:3: outside lesson 1: U"), topics.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestGenerateLessonCommand)
#include "test_generate_lesson_command.moc"
