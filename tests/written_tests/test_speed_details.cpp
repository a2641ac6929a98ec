// SPDX-License-Identifier: GPL-3.0-or-later
#include "written_tests/speed_details.h"
#include "written_tests_support.h"

#include <QTest>

using namespace taviq::written_tests;
using taviq::test::bytesOf;

// Checks the figures in the speed details of an answer sheet and the rule that ties the two speed
// settings together. The code text is used in two ways: its bytes are weighed for the character
// count, and its sending time is worked out separately and then worded as minutes and seconds.
// WriteSpeedDetails joins both to the end of a sheet. The coupling functions take a pair of speeds
// and return a new one, so they need neither sliders nor a window.
class TestSpeedDetails : public QObject {
    Q_OBJECT

private slots:
    // The weight depends on the single byte, not on its neighbours: 1 for capitals and the dollar
    // sign, 2 for digits and the listed punctuation, 0 for the rest of the rows.
    void countCodeCharacters_weighsEachByte_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        QTest::addRow("capitals and dollar count 1") << QByteArray("CQ$Z") << 4;
        QTest::addRow("digits count 2") << QByteArray("0579") << 8;
        // Fourteen signs at 2 each.
        QTest::addRow("punctuation counts 2") << QByteArray("\"'()*+,-./:;=?") << 28;
        QTest::addRow("blanks, lower case and line ends count 0")
            << QByteArray("  cq de dl1abc\r\n\r\n") << 2; // only the digit 1
        QTest::addRow("other signs count 0") << QByteArray("@!#%&<>_[]\t") << 0;
        QTest::addRow("bytes above 127 count 0") << QByteArray("\xC4\xD6\xDC\x80\xFF") << 0;
        // The speed line gets no special treatment: '@' weighs 0, the digits 1, 8, 1, 0 and the
        // comma 2 each, and K 1, which makes 11.
        QTest::addRow("the speed line counts") << QByteArray("@18,10\r\nK") << 2 + 2 + 2 + 2 + 2 + 1;
        // The literal is split because B is a hexadecimal digit and would otherwise be read as
        // part of the escape. Both letters count, so the count goes on behind the control
        // character.
        QTest::addRow("Ctrl+Z is counted past, not an end") << QByteArray("A\x1A"
                                                                          "B")
                                                            << 2;
    }
    void countCodeCharacters_weighsEachByte() {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        // The view gets the size explicitly, so the count does not depend on a closing NUL.
        QCOMPARE(CountCodeCharacters(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))),
                 std::uint64_t(count));
    }

    // The seconds fill two places with a blank in front, and "minute" is singular for exactly 1,
    // while "seconds" stays plural even for 1.
    void estimatedTransmissionTime_roundsToWholeSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("estimate");
        QTest::addRow("two and a half minutes") << 150.0 << "2 minutes 30 seconds";
        QTest::addRow("half a minute") << 30.0 << "0 minutes 30 seconds";
        QTest::addRow("one minute, seconds in two places") << 66.0 << "1 minute  6 seconds";
        QTest::addRow("nothing to send") << 0.0 << "0 minutes  0 seconds";
        // Rounding has to come before the split into minutes: 119.6 becomes 120 and then 2 and 0.
        // Splitting first would give 1 minute and 60 seconds.
        QTest::addRow("just below two minutes is two minutes") << 119.6 << "2 minutes  0 seconds";
        QTest::addRow("one second keeps the plural") << 1.0 << "0 minutes  1 seconds";
        // A half goes up even from an even number; rounding halves to the even neighbour would
        // give 30 here.
        QTest::addRow("half a second rounds up") << 30.5 << "0 minutes 31 seconds";
        QTest::addRow("just below half a second rounds down") << 30.49 << "0 minutes 30 seconds";
        QTest::addRow("many minutes") << 168000.0 << "2800 minutes  0 seconds";
    }
    void estimatedTransmissionTime_roundsToWholeSeconds() {
        QFETCH(double, seconds);
        QFETCH(QString, estimate);
        QCOMPARE(QString::fromStdString(EstimatedTransmissionTime(seconds)), estimate);
    }

    void writeSpeedDetails_appendsTheBlock() {
        // 150 weighted characters: 80 capitals and 35 digits, which the sender sends in 80.75 s
        // at 18/12 wpm (80 dots and 35 * 9 of 1/15 s, 113 character gaps of 40/171 s, a word gap
        // of 280/513 s, half a second before and after), not the 2:30 of 30 words at 12 wpm.
        const std::string code = std::string(80, 'E') + " " + std::string(35, '5') + "\r\n\r\n";
        // Text already on the sheet must stay in front, which shows that the block is appended.
        std::string sheet = "Answers\r\n";
        WriteSpeedDetails(sheet, &code, 12, 18);
        // The 80.75 s round to 81, which is 1 minute 21 seconds. The count of 150 is the weight,
        // not the number of bytes in the text.
        QCOMPARE(bytesOf(sheet), QByteArray("Answers\r\n"
                                            "\r\n"
                                            "Zembrit speed details:\r\n"
                                            "\r\n"
                                            "Code speed\t12 wpm\r\n"
                                            "Character speed\t18 wpm\r\n"
                                            "Characters in code file\t150\r\n"
                                            "Estimated transmission time\t1 minute 21 seconds\r\n"));
    }

    // A null pointer stands for a code text that is not there. The block is still written in full,
    // with zero for both figures that depend on the text.
    void writeSpeedDetails_withoutCodeText_countsZero() {
        std::string sheet;
        WriteSpeedDetails(sheet, nullptr, 5, 5);
        QVERIFY(sheet.ends_with("Characters in code file\t0\r\nEstimated transmission time\t0 minutes  0 seconds\r\n"));
    }

    // The slider that moved gets its new value, and the other one follows only as far as needed to
    // keep code speed <= character speed. Starting from 15 and 20, code speed 30 pulls the
    // character speed to 30, while code speed 10 leaves it at 20.
    void speedCoupling_keepsCodeSpeedAtMostCharacterSpeed_data() {
        QTest::addColumn<bool>("codeSliderMoved");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("newValue");
        QTest::addColumn<int>("codeAfter");
        QTest::addColumn<int>("characterAfter");
        QTest::addRow("code speed above the character speed raises it") << true << 15 << 20 << 30 << 30 << 30;
        QTest::addRow("code speed below the character speed leaves it") << true << 15 << 20 << 10 << 10 << 20;
        QTest::addRow("code speed equal to the character speed") << true << 15 << 20 << 20 << 20 << 20;
        QTest::addRow("character speed below the code speed lowers it") << false << 15 << 20 << 10 << 10 << 10;
        QTest::addRow("character speed above the code speed leaves it") << false << 15 << 20 << 40 << 15 << 40;
    }
    void speedCoupling_keepsCodeSpeedAtMostCharacterSpeed() {
        QFETCH(bool, codeSliderMoved);
        QFETCH(int, code);
        QFETCH(int, character);
        QFETCH(int, newValue);
        QFETCH(int, codeAfter);
        QFETCH(int, characterAfter);
        const SpeedPair before{code, character};
        // Each function changes the pair from the side of its own slider; with the wrong one, the
        // new value would land in the other field.
        const SpeedPair after =
            codeSliderMoved ? CodeSpeedMoved(before, newValue) : CharacterSpeedMoved(before, newValue);
        QCOMPARE(after.Code, codeAfter);
        QCOMPARE(after.Character, characterAfter);
    }
};

QTEST_GUILESS_MAIN(TestSpeedDetails)
#include "test_speed_details.moc"
