// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/morse_timeline.h"

#include <QTest>

using namespace taviq::sender;

namespace {

std::string words(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The blank goes between words only, so ten words have nine word gaps.
        text += (i > 0 ? " " : "") + word;
    }
    return text;
}

} // namespace

// The tests go from the total length of a timeline, through the gap lengths it is built on, to the
// place of each tone and the lookups by sample. Expected values are worked out by hand from the
// dot length, 1.2 s divided by the character speed.
class TestMorseTimeline : public QObject {
    Q_OBJECT

private slots:
    // Half a second of silence at each end; the figures are the exact times in samples.
    void totalSamples_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("samples");
        // Neither character can be sent, so only the two half seconds remain: 2 * 22050 samples.
        QTest::addRow("nothing to send: the silences") << QByteArray("#!") << 20 << 20 << 44100 << qint64(44100);
        QTest::addRow("one dot at 20 wpm: 60 ms") << QByteArray("E") << 20 << 20 << 44100 << qint64(46746);
        QTest::addRow("one dash at 20 wpm: 180 ms") << QByteArray("T") << 20 << 20 << 8000 << qint64(9440);
        QTest::addRow("character gap: 3 dots") << QByteArray("EE") << 20 << 20 << 44100 << qint64(57330);
        QTest::addRow("word gap: 7 dots") << QByteArray("E E") << 20 << 20 << 44100 << qint64(67914);
        // PARIS lasts 43 dots without the gap after it, so 43 + 7 + 43 = 93 dots of 2646 samples,
        // and 44100 for the silences.
        QTest::addRow("PARIS PARIS: 93 dots") << QByteArray("PARIS PARIS") << 20 << 20 << 44100 << qint64(290178);
        // Two dots of 2940 samples and a gap of 0.62105 s, or 27388.4 samples, with the silences
        // make 77368.4, rounded to 77368.
        QTest::addRow("Farnsworth 18/10 character gap") << QByteArray("EE") << 18 << 10 << 44100 << qint64(77368);
        QTest::addRow("Farnsworth 18/10 word gap") << QByteArray("E E") << 18 << 10 << 44100 << qint64(113886);
        QTest::addRow("ten PARIS at 20/10: a minute less the last word gap")
            << QByteArray::fromStdString(words("PARIS", 10)) << 20 << 10 << 44100 << qint64(2622836);
        // The text takes 4000 s less one word gap of 0.788 s, plus 1 s of silence. Rounding every
        // tone and gap to whole samples before adding them up would drift away from this figure.
        QTest::addRow("a thousand PARIS at 20/15: no rounding builds up")
            << QByteArray::fromStdString(words("PARIS", 1000)) << 20 << 15 << 44100 << qint64(176409331);
        // The dot at 20 wpm is 2646 samples, the word gap at 10 wpm 37044 and the second dot 5292;
        // with the silences that is 89082. The speeds of 5 given to the parser play no part, as a
        // speed line comes first.
        QTest::addRow("speed line in the middle: the gap at the new speed")
            << QByteArray("@20,20\r\nE\r\n@10,10\r\nE") << 5 << 5 << 44100 << qint64(89082);
    }
    void totalSamples() {
        QFETCH(QByteArray, text);
        QFETCH(int, character);
        QFETCH(int, code);
        QFETCH(int, rate);
        QFETCH(qint64, samples);
        const MorseTimeline timeline(ParseSendText(text.toStdString(), {character, code}), rate);
        QCOMPARE(timeline.totalSamples(), samples);
        // A text without tones has no first or last element to ask for.
        if (!timeline.elements().empty()) {
            QCOMPARE(timeline.elements().front().Start, qint64(rate / 2));
            QCOMPARE(timeline.elements().back().End, samples - rate / 2);
        }
    }

    void farnsworthGaps_followTheArrlStandard_data() {
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("dot");
        QTest::addColumn<double>("characterGap");
        QTest::addColumn<double>("wordGap");
        QTest::addRow("equal speeds: 3 and 7 dots") << 20 << 20 << 0.06 << 0.18 << 0.42;
        // The time left for gaps in a word is (60 * 18 - 37.2 * 10) / (18 * 10) = 3.9333 s. It is
        // shared out over 19 units, 3 for a character gap and 7 for a word gap.
        QTest::addRow("18/10") << 18 << 10 << 1.2 / 18 << 3 * 3.93333333333 / 19 << 7 * 3.93333333333 / 19;
        QTest::addRow("20/5") << 20 << 5 << 0.06 << 3 * 10.14 / 19 << 7 * 10.14 / 19;
        // The speeds reach the gap functions as they are, without the parser, so these functions
        // must lower the code speed to 15 themselves.
        QTest::addRow("code above character: as equal") << 15 << 25 << 0.08 << 0.24 << 0.56;
    }
    void farnsworthGaps_followTheArrlStandard() {
        QFETCH(int, character);
        QFETCH(int, code);
        QFETCH(double, dot);
        QFETCH(double, characterGap);
        QFETCH(double, wordGap);
        const Speeds speeds{character, code};
        QVERIFY(qAbs(DotSeconds(speeds) - dot) < 1e-9);
        QVERIFY(qAbs(CharacterGapSeconds(speeds) - characterGap) < 1e-9);
        QVERIFY(qAbs(WordGapSeconds(speeds) - wordGap) < 1e-9);
    }

    void elements_markEachDotAndDash() {
        // At 8000 Hz and 20 wpm a dot is 480 samples.
        const MorseTimeline timeline(ParseSendText("A N", {20, 20}), 8000);
        QList<QList<qint64>> spans;
        for (const ToneElement& element : timeline.elements()) {
            spans.append({element.Start, element.End, qint64(element.Character)});
        }
        // A starts after 4000 samples of silence: a dot of 480, a gap of 480, a dash of 1440. The
        // word gap of 7 * 480 = 3360 leads from 6400 to N at 9760.
        const QList<QList<qint64>> expected{{4000, 4480, 0}, {4960, 6400, 0}, {9760, 11200, 1}, {11680, 12160, 1}};
        QCOMPARE(spans, expected);
        QCOMPARE(timeline.characterAt(0), std::ptrdiff_t(-1));
        QCOMPARE(timeline.characterAt(4000), std::ptrdiff_t(0));
        // The gap after a character still counts as that character, up to the sample where the
        // next one starts.
        QCOMPARE(timeline.characterAt(9759), std::ptrdiff_t(0));
        QCOMPARE(timeline.characterAt(9760), std::ptrdiff_t(1));
        QCOMPARE(timeline.characterStart(1), qint64(9760));
        // End is the first sample after a tone, so 4480 is already past the first dot and gives
        // the dash that follows.
        QCOMPARE(timeline.elementAt(4480), std::size_t(1));
        // Past the last tone the result is the number of elements, which is no valid index.
        QCOMPARE(timeline.elementAt(12160), std::size_t(4));
    }
};

QTEST_GUILESS_MAIN(TestMorseTimeline)
#include "test_morse_timeline.moc"
