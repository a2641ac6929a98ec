// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/roster.h"

#include <QTest>
#include <set>

using namespace taviq::course;

// Checks the reading of a class list and what is derived from the students on it. ReadRoster takes
// a line as name, lesson and seed, the last two optional, and puts a fault into Error as text.
// StudentFileName makes a file name from a name, and StudentSeed mixes the run's seed with the
// place on the list unless the student brought a seed. The tests share no state, so their order
// does not matter.
class TestRoster : public QObject {
    Q_OBJECT

private slots:
    void roster_givesEachStudentHisLessonAndSeed() {
        const Roster roster = ReadRoster("; week 1\r\nAnn Smith\r\n\r\nBob, 3\r\n  Cy , 4 , 77 \nDee,,9\n");
        QCOMPARE(roster.Error, std::string());
        QCOMPARE(roster.Students.size(), std::size_t(4));
        QCOMPARE(roster.Students[0].Name, std::string("Ann Smith"));
        QVERIFY(!roster.Students[0].Lesson);
        QCOMPARE(*roster.Students[1].Lesson, 3);
        QCOMPARE(roster.Students[2].Name, std::string("Cy"));
        QCOMPARE(*roster.Students[2].Seed, std::uint32_t(77));
        // Dee's empty second field leaves the lesson unset and keeps the 9 in the place of the
        // seed.
        QVERIFY(!roster.Students[3].Lesson);
        QCOMPARE(*roster.Students[3].Seed, std::uint32_t(9));
        QCOMPARE(roster.Students[3].Line, 6);
    }

    void badLines_areRefusedWithTheirLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addRow("a lesson that is no number") << QByteArray("Ann\r\nBob, three\r\n") << "line 2: the lesson";
        QTest::addRow("lesson 0") << QByteArray("Bob, 0\r\n") << "line 1: the lesson";
        // 4294967296 is 2^32, one more than a std::uint32_t holds.
        QTest::addRow("a seed too big") << QByteArray("Bob, 2, 4294967296\r\n") << "line 1: the seed";
        QTest::addRow("four fields") << QByteArray("Bob, 2, 3, 4\r\n") << "no more";
        QTest::addRow("no name") << QByteArray(" , 2\r\n") << "needs a name";
        // The two file names differ in case alone and still clash. On a file system that ignores
        // case the second file would take the place of the first.
        QTest::addRow("two names that give one file")
            << QByteArray("Ann Smith\r\nann_smith\r\n")
            << "line 2: \"ann_smith\" gives the same file name as \"Ann Smith\"";
        QTest::addRow("nobody") << QByteArray("; nobody yet\r\n") << "names no student";
    }
    void badLines_areRefusedWithTheirLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const Roster roster = ReadRoster(bytes.toStdString());
        QVERIFY2(QString::fromStdString(roster.Error).contains(error), roster.Error.c_str());
    }

    void fileName_keepsNoPathOrBlank_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addRow("blank") << "Ann Smith"
                               << "Ann_Smith";
        // A run of refused characters becomes a single underscore: ../../ shrinks to one.
        QTest::addRow("a path") << "../../etc/passwd"
                                << "_etc_passwd";
        QTest::addRow("letters outside ASCII") << "Zoë"
                                               << "Zo_";
    }
    void fileName_keepsNoPathOrBlank() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(QString::fromStdString(StudentFileName(name.toStdString())), file);
    }

    void seeds_differFromStudentToStudent_andComeBackWithTheRunsSeed() {
        std::set<std::uint32_t> seeds;
        const Student student{"Ann", std::nullopt, std::nullopt, 1};
        for (std::size_t place = 0; place < 40; ++place) {
            seeds.insert(StudentSeed(student, 1234, place));
        }
        // A set drops duplicates, so 40 entries mean that no two places share a seed.
        QCOMPARE(seeds.size(), std::size_t(40));
        QCOMPARE(StudentSeed(student, 1234, 3), StudentSeed(student, 1234, 3));
        const Student own{"Bob", std::nullopt, 5, 2};
        // A seed from the list wins over the run's seed and the place.
        QCOMPARE(StudentSeed(own, 1234, 3), std::uint32_t(5));
    }
};

QTEST_GUILESS_MAIN(TestRoster)
#include "test_roster.moc"
