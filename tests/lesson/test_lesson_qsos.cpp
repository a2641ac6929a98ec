// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/lesson.h"
#include "lesson/lesson_material.h"
#include "lesson/lesson_qsos.h"
#include "support/test_paths.h"

#include <QTest>

using namespace taviq::lesson;
using taviq::common::Random;
using taviq::sender::Speeds;

namespace {

// Settings for a phrase script and the shared topics file, both from the test fixtures. X, Y and Z
// are in none of the lessons used here, so a QSO required to hold them could never pass the
// lesson's own limit.
taviq::settings::ProgramSettings scripts(const QString& phrases) {
    taviq::settings::ProgramSettings settings;
    settings.Phrases = taviq::test::fixturePath("lesson/" + phrases).toStdString();
    settings.Topics = taviq::test::fixturePath("lesson/names.top").toStdString();
    settings.SampleRate = 8000;
    // The characters a QSO must hold are no lesson's business.
    settings.CheckCharacters = taviq::common::CharSet::of("XYZ");
    return settings;
}

// Counts the blank lines, one of which closes each QSO. The search resumes 4 characters on, past
// the whole match, so three line ends in a row count once.
int qsosIn(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4)) {
        ++count;
    }
    return count;
}

} // namespace

// Each job asks for a set in one of two ways, by a number of QSOs with the length left 0, or by a
// length and tolerance with the number left 0. The value before the speeds limits the attempts.
class TestLessonQsos : public QObject {
    Q_OBJECT

private slots:
    void qsosWithCharactersOutsideTheLesson_areMadeAfresh() {
        const auto settings = scripts("half_q.phr");
        // Six QSOs are asked for, with up to 50 attempts to find one that stays within K and M.
        const LessonQsoJob job{settings, 1, LessonSet("KM", 1), "lesson 1 (K M)", 6, 0, 0, 50, Speeds{20, 20}};
        taviq::qso::ScriptFiles files;
        Random random(5);
        const LessonQsoResult result = MakeLessonQsos(job, files, random);
        QVERIFY2(result.Error.empty(), result.Error.c_str());
        QCOMPARE(result.Written, 6);
        QCOMPARE(qsosIn(result.Text), 6);
        QVERIFY(result.Text.starts_with("@20,20\r\n"));
        // The speed line at the head sends nothing, so its digits do not count as outside
        // characters.
        QVERIFY(OutsideCharacters(result.Text, LessonSet("KM", 1)).empty());
    }

    void aQsoThatCannotBeMade_saysWhichAndWhy() {
        const auto settings = scripts("always_q.phr");
        // Seven attempts are allowed, and the message must quote that number, along with the
        // lesson's label as given here.
        const LessonQsoJob job{settings, 1, LessonSet("KMU", 2), "lesson 2 (K M U)", 3, 0, 0, 7, Speeds{20, 20}};
        taviq::qso::ScriptFiles files;
        Random random(5);
        const LessonQsoResult result = MakeLessonQsos(job, files, random);
        // The first QSO already fails, so nothing is counted as written although three were asked
        // for.
        QCOMPARE(result.Written, 0);
        const QString error = QString::fromStdString(result.Error);
        QVERIFY2(error.startsWith("QSO 1 could not be made in the characters of lesson 2 (K M U) in 7 attempts"),
                 result.Error.c_str());
        // The pattern >2B gives 1 or 2 (a 0 that begins a word is sent as 1) and A or B,
        // besides the Q of the text.
        QVERIFY2(error.endsWith("held characters outside the lesson (1 2 A B Q)"), result.Error.c_str());
    }

    void aSetOfALength_endsAtAQsosEndWithinTheTolerance_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("tolerance");
        // The end must fall between 55 and 65 s, a window of 10 s that a single QSO of 14 s could
        // jump across.
        QTest::addRow("a minute, 5 s either way") << 60.0 << 5.0;
        // Here the window is 118 to 122 s, no wider than the shortest QSO, so simply adding QSOs
        // until the time is up would often miss it.
        QTest::addRow("two minutes, 2 s either way") << 120.0 << 2.0;
    }
    void aSetOfALength_endsAtAQsosEndWithinTheTolerance() {
        QFETCH(double, seconds);
        QFETCH(double, tolerance);
        const auto settings = scripts("half_q.phr");
        // At 20/10 wpm the QSOs of this file last some 4 to 14 s: the set is a choice of whole QSOs.
        const LessonQsoJob job{settings,  1,  LessonSet("KM", 1), "lesson 1 (K M)", 0, seconds,
                               tolerance, 50, Speeds{20, 10}};
        taviq::qso::ScriptFiles files;
        Random random(9);
        const LessonQsoResult result = MakeLessonQsos(job, files, random);
        QVERIFY2(result.Error.empty(), result.Error.c_str());
        // The closing blank line shows that the set was not cut off inside a QSO to meet the
        // length.
        QVERIFY(result.Text.ends_with("\r\n\r\n"));
        QCOMPARE(result.Seconds, TextSeconds(result.Text, Speeds{}, 8000));
        QVERIFY2(std::abs(result.Seconds - seconds) <= tolerance, std::to_string(result.Seconds).c_str());
    }

    void aLengthNoChoiceOfQsosMeets_saysSo() {
        const auto settings = scripts("one_qso.phr");
        // Every QSO lasts the same: no set of them ends within half a second of 100 s.
        const LessonQsoJob job{settings, 1, LessonSet("KM", 1), "lesson 1 (K M)", 0, 100, 0.5, 20, Speeds{5, 5}};
        taviq::qso::ScriptFiles files;
        Random random(9);
        const LessonQsoResult result = MakeLessonQsos(job, files, random);
        // Times are shown in whole minutes and seconds: the tolerance of 0.5 s appears as 0:01 and
        // 100 s as 1:40.
        QVERIFY2(result.Error.find("would not let the set end within 0:01 of 1:40") != std::string::npos,
                 result.Error.c_str());
        // Unlike a QSO that cannot be made at all, a missed length still reports the QSOs written
        // before it gave up.
        QVERIFY(result.Written > 0);
    }
};

QTEST_GUILESS_MAIN(TestLessonQsos)
#include "test_lesson_qsos.moc"
