// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/exercise_marks.h"
#include "sender/morse_code.h"
#include "sender/morse_timeline.h"

#include <QTest>

using namespace taviq::sender;

namespace {

// The characters as letters again: a blank for a word space, "[5s]" for a pause before one.
QString spelled(const std::vector<SentCharacter>& characters) {
    // The "=" at the end lets a BT mark be spelled; a code that none of these characters has comes
    // out as "?", so a wrong mark shows up in the compared text.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789=";
    QString text;
    for (const SentCharacter& c : characters) {
        // The word space is written ahead of the pause, so a pause of 5 s before C reads "AB
        // [5s]CD".
        text += c.WordSpaceBefore ? " " : "";
        if (c.PauseBefore > 0) {
            text += QString("[%1s]").arg(c.PauseBefore);
        }
        const auto letter = std::find_if(letters.begin(), letters.end(),
                                         [&](char l) { return MorseCode(static_cast<unsigned char>(l)) == c.Code; });
        text += letter == letters.end() ? QChar('?') : QChar(*letter);
    }
    return text;
}

std::vector<SentCharacter> charactersOf(const char* text) {
    return ParseSendText(text, {20, 20}).Characters;
}

} // namespace

// The tests check two steps in turn: ParseSendText flags the character that begins an exercise,
// and MarkExercises puts numbers, BT signs and pauses at those flags. The last test carries the
// result on into MorseTimeline, to see the pauses as samples.
class TestExerciseMarks : public QObject {
    Q_OBJECT

private slots:
    void anEmptyLine_beginsAnExercise_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("starts"); // the characters that begin an exercise after the first
        // The single line end before C begins nothing, and the empty line at the end has no
        // character after it to flag.
        QTest::addRow("two QSOs of a file") << QByteArray("AB\r\nC\r\n\r\nDE\r\n\r\n") << "D";
        QTest::addRow("a line of blanks is empty") << QByteArray("A\n \t \nB") << "B";
        QTest::addRow("several empty lines make one break") << QByteArray("A\n\n\n\nB\n\nC") << "BC";
        QTest::addRow("a bare CR ends a line too") << QByteArray("A\r\rB") << "B";
        QTest::addRow("a note line is no empty line") << QByteArray("A\r\n@Not in this QSO: Q \r\nB") << "";
        // The first exercise needs no flag, so the empty lines before A leave the result empty.
        QTest::addRow("an empty line before the first character") << QByteArray("@20,20\r\n\r\n\r\nAB") << "";
        QTest::addRow("a QSO with its warning, then the next")
            << QByteArray("AB\r\n@Not in this QSO: Q \r\n\r\nC") << "C";
    }
    void anEmptyLine_beginsAnExercise() {
        QFETCH(QByteArray, text);
        QFETCH(QString, starts);
        QString found;
        for (const SentCharacter& c : ParseSendText(text.toStdString(), {20, 20}).Characters) {
            if (c.ExerciseStart) {
                // Offset counts bytes in the text, so it leads straight back to the flagged
                // letter.
                found += QChar(text[static_cast<qsizetype>(c.Offset)]);
            }
        }
        QCOMPARE(found, starts);
    }

    void marks_comeBetweenTheExercises_data() {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("sent");
        QTest::addRow("off: the text alone") << false << false << 0 << "AB CD EF";
        QTest::addRow("numbered") << true << false << 0 << "1 AB 2 CD 3 EF";
        QTest::addRow("BT between, not after the last") << false << true << 0 << "AB = CD = EF";
        QTest::addRow("a pause between") << false << false << 5 << "AB [5s]CD [5s]EF";
        // With numbering on, the pause belongs to the number, which is the first thing sent of the
        // next exercise; without it the pause falls on the exercise's own first letter.
        QTest::addRow("all: BT, the pause, the next number") << true << true << 3 << "1 AB = [3s]2 CD = [3s]3 EF";
    }
    void marks_comeBetweenTheExercises() {
        QFETCH(bool, numbered);
        QFETCH(bool, sign);
        QFETCH(int, pause);
        QFETCH(QString, sent);
        const std::vector<SentCharacter> text = charactersOf("AB\r\n\r\nCD\r\n\r\nEF\r\n");
        const std::vector<SentCharacter> marked = MarkExercises(text, {numbered, sign, pause});
        QCOMPARE(spelled(marked), sent);
        // A mark stands where the exercise it comes before begins: at C (6) or E (12).
        QList<std::size_t> offsets;
        for (const SentCharacter& c : marked) {
            offsets << c.Offset;
        }
        const QList<std::size_t> textOffsets{0, 1, 6, 7, 12, 13};
        // Equal neighbours still count as sorted, which matters because a mark shares its offset
        // with the letter after it: in "= 2 CD" the sign, the number and C all stand at 6.
        QVERIFY(std::is_sorted(offsets.begin(), offsets.end()));
        QVERIFY(std::all_of(offsets.begin(), offsets.end(), [&](std::size_t o) { return textOffsets.contains(o); }));
    }

    void tenExercisesAndMore_areNumberedInFull() {
        std::string text;
        for (int i = 0; i < 12; ++i) {
            // The twelfth empty line has nothing after it, so there are 12 exercises and not 13.
            text += "E\r\n\r\n";
        }
        const QString sent = spelled(MarkExercises(ParseSendText(text, {20, 20}).Characters, {true, false, 0}));
        // A number of two digits is two characters with a word space before the first only. If
        // just the last digit were sent, the end would read "0 E 1 E 2 E".
        QVERIFY2(sent.endsWith(" 10 E 11 E 12 E"), qPrintable(sent));
    }

    void aPause_lengthensTheTimelineByItsSeconds() {
        const SendText text{charactersOf("AB\r\n\r\nCD\r\n\r\nEF\r\n"), {}, {}};
        SendText paused = text;
        paused.Characters = MarkExercises(text.Characters, {false, false, 7});
        const MorseTimeline plain(text, 8000);
        const MorseTimeline marked(paused, 8000);
        // Three exercises have two breaks between them: 2 * 7 s * 8000 = 112000 samples more.
        QCOMPARE(marked.totalSamples() - plain.totalSamples(), std::int64_t(2 * 7 * 8000));
        // Each tone keeps its character: the third exercise's first tone is E's, 14 s later.
        QCOMPARE(marked.elements().size(), plain.elements().size());
        // Both pauses come before the last tone, so it moves by the full 14 s, while the number of
        // tones stays the same.
        QCOMPARE(marked.elements().back().Start - plain.elements().back().Start, std::int64_t(14 * 8000));
    }
};

QTEST_GUILESS_MAIN(TestExerciseMarks)
#include "test_exercise_marks.moc"
