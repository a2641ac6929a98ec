// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/lesson.h"
#include "settings/settings.h"

#include <QTest>

using namespace taviq::lesson;
using taviq::common::CharSet;

namespace {

// The topic lookup handed to OutsidePhraseCharacters. It knows a single topic, spelled exactly
// NAME, and ignores its second argument, so the tests can pass nullptr there.
bool isTopicNamed(std::string_view name, const void*) {
    return name == "NAME";
}

QString listed(const std::vector<OutsideCharacter>& found) {
    QStringList parts;
    for (const OutsideCharacter& o : found) {
        parts << QStringLiteral("%1@%2").arg(QChar(o.Character)).arg(o.Line);
    }
    return parts.join(' ');
}

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row it
// added; QFETCH reads the row's values by column name, so names and types must match.
class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void kochOrder_teachesTwoCharactersFirstAndOneMoreEachLesson() {
        const std::string_view order = taviq::settings::kKochOrder;
        QCOMPARE(CheckLessonOrder(order), std::string());
        QCOMPARE(LessonCount(order), 40);
        // Lesson n teaches the first n + 1 characters: lesson 1 has 2, lesson 7 has 8, and lesson
        // 40 has all 41.
        QCOMPARE(LessonCharacters(order, 1), std::string("KM"));
        QCOMPARE(LessonCharacters(order, 7), std::string("KMURESNA"));
        QCOMPARE(LessonCharacters(order, 40).size(), std::size_t(41));
        // The set admits the blank between words although no lesson teaches it. U is third in the
        // order, so it is still outside at lesson 1.
        QVERIFY(LessonSet(order, 1).contains(' '));
        QVERIFY(!LessonSet(order, 1).contains('U'));
    }

    void order_isRefusedWithItsReason_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("reason");
        QTest::addRow("one character") << "K"
                                       << "two characters";
        // The small k counts as the K already given, and the message names it as a capital.
        QTest::addRow("a character given twice, any case") << "KMk"
                                                           << "\"K\" twice";
        QTest::addRow("a character without a code") << "KM%"
                                                    << "\"%\"";
        QTest::addRow("a blank") << "K M"
                                 << "\" \"";
    }
    void order_isRefusedWithItsReason() {
        QFETCH(QString, order);
        QFETCH(QString, reason);
        const std::string error = CheckLessonOrder(order.toStdString());
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
    }

    // EISH has four characters and the first lesson takes two of them, which leaves lessons 1 to
    // 3.
    void lessonNumber_outsideTheOrder_isRefused_data() {
        QTest::addColumn<int>("lesson");
        QTest::addColumn<bool>("taken");
        QTest::addRow("0") << 0 << false;
        QTest::addRow("1") << 1 << true;
        QTest::addRow("the last") << 3 << true;
        QTest::addRow("one past the last") << 4 << false;
    }
    void lessonNumber_outsideTheOrder_isRefused() {
        QFETCH(int, lesson);
        QFETCH(bool, taken);
        // An empty message means the number is accepted.
        QCOMPARE(CheckLessonNumber("EISH", lesson).empty(), taken);
    }

    void outsideCharacters_ofAText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("found");
        QTest::addRow("all taught, any case") << QByteArray("km mk\r\nKM\r\n") << "";
        QTest::addRow("each character once per line") << QByteArray("KQ QQ\r\nMK\r\nQ-D\n") << "Q@1 Q@3 -@3 D@3";
        QTest::addRow("speed lines send nothing") << QByteArray("@18,10\r\nKM\r\n") << "";
    }
    void outsideCharacters_ofAText() {
        QFETCH(QByteArray, text);
        QFETCH(QString, found);
        QCOMPARE(listed(OutsideCharacters(text.toStdString(), LessonSet("KM", 1))), found);
    }

    void outsideCharacters_ofAPhraseScript_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("found");
        // QRZ?, the digits and CQ DE all lie outside K and M, so an empty result shows that
        // neither line was searched.
        QTest::addRow("comments and titles send nothing") << QByteArray("; QRZ?\r\n[10:1 CQ DE]\r\nKM\r\n") << "";
        QTest::addRow("a topic is the topics file's") << QByteArray("[1:1 A]\r\nK >NAME M\r\n") << "";
        QTest::addRow("a pattern gives every character up to its own")
            << QByteArray("[1:1 A]\r\nK #2B\r\n") << "0@2 1@2 2@2 A@2 B@2";
        // NAME is taken as a topic and its letters are not reported. Q then stands for the 17
        // letters A to Q, less the taught K and M, which leaves 15.
        QTest::addRow("a topic and a pattern joined")
            << QByteArray("[1:1 A]\r\n#NAME#Q\r\n") << "A@2 B@2 C@2 D@2 E@2 F@2 G@2 H@2 I@2 J@2 L@2 N@2 O@2 P@2 Q@2";
    }
    void outsideCharacters_ofAPhraseScript() {
        QFETCH(QByteArray, script);
        QFETCH(QString, found);
        QCOMPARE(listed(OutsidePhraseCharacters(script.toStdString(), LessonSet("KM", 1), isTopicNamed, nullptr)),
                 found);
    }
};

QTEST_GUILESS_MAIN(TestLesson)
#include "test_lesson.moc"
