// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/morse_code.h"
#include "sender/send_text.h"

#include <QTest>

using namespace taviq::sender;

namespace {

// The codes of the text's characters, a blank where a word space comes before one.
QString codes(const SendText& text) {
    // The bar after each code keeps characters apart: E and T give ".|-|", where A gives ".-|".
    QString out;
    for (const SentCharacter& c : text.Characters) {
        if (c.WordSpaceBefore) {
            out += ' ';
        }
        out += QString::fromLatin1(c.Code.data(), static_cast<qsizetype>(c.Code.size())) + '|';
    }
    return out;
}

// A text handed over a few bytes at a time, as a file read in parts is.
class Pieces final : public ByteSource {
public:
    // Only a view of the text is kept, so the bytes must outlive the object. A size of 0 would
    // look like the end of the text at once.
    Pieces(std::string_view text, std::size_t size) : m_text(text), m_size(size) {}
    std::string_view nextPiece() override {
        // At the end of the text substr gives an empty view, which tells the reader that nothing
        // more comes.
        const std::string_view piece = m_text.substr(0, m_size);
        // The last piece may be shorter than m_size, and taking off more than is left would be
        // undefined.
        m_text.remove_prefix(piece.size());
        // Over the piece before, which is then no longer valid.
        m_held.assign(piece);
        // The view points into m_held, which the next call overwrites. A reader that holds on to
        // an old piece would find other bytes in it, and its result would differ from the whole
        // text's.
        return m_held;
    }

private:
    std::string_view m_text;
    std::size_t m_size;
    std::string m_held;
};

// Puts codes, offsets, speeds, errors and unsendable characters into one string, so a single
// comparison covers the whole result and a failure shows both sides.
QString described(const SendText& text) {
    QString out = codes(text) + "\n";
    for (const SentCharacter& c : text.Characters) {
        out += QString("%1@%2,%3 ").arg(c.Offset).arg(c.Speed.Character).arg(c.Speed.Code);
    }
    for (const SpeedLineError& error : text.Errors) {
        out += "\n" + QString::number(error.LineNumber) + ": " + QString::fromStdString(error.Message);
    }
    return out + "\n" + QString::fromStdString(DescribeUnsendable(text.Unsendable));
}

} // namespace

// Makes Speeds known to Qt's meta-type system, through which the test data table carries its
// values.
Q_DECLARE_METATYPE(Speeds)

class TestSendText : public QObject {
    Q_OBJECT

private slots:
    void characters_haveTheirCodes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("letters either case") << QByteArray("Ab") << ".-|-...|";
        QTest::addRow("digits") << QByteArray("09") << "-----|----.|";
        QTest::addRow("prosigns: AR SK BT DN") << QByteArray("+*=/") << ".-.-.|...-.-|-...-|-..-.|";
        QTest::addRow("punctuation") << QByteArray(".,?-()\"':;$")
                                     << ".-.-.-|--..--|..--..|-....-|-.--.|-.--.-|.-..-.|"
                                        ".----.|---...|-.-.-.|...-..-|";
        QTest::addRow("@ inside a line") << QByteArray("A@B") << ".-|.--.-.|-...|";
        // Blanks before the first character and after the last leave no trace, and a run of them
        // in between, line ends included, counts once.
        QTest::addRow("blanks, tabs and line ends: one word space") << QByteArray("  E \t\r\n\r\n  T  \n") << ".| -|";
        // The "#" is dropped without splitting the word: no blank stands before the T.
        QTest::addRow("an unsendable character is no space") << QByteArray("E#T") << ".|-|";
        QTest::addRow("Ctrl+Z ends the text") << QByteArray("E\x1AT") << ".|";
        QTest::addRow("national letters in UTF-8")
            << QByteArray("\xC3\x84\xC3\xB6\xC3\x9C\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xB1\xC3\x87\xC3\x9F")
            << ".-.-|---.|..--|..-..|.-..-|.--.-|--.--|-.-..|...--..|";
        // A byte such as 0xDC before an S cannot begin a UTF-8 character, so it is read by itself
        // as Latin-1. CH inside the word goes out as C and H.
        QTest::addRow("national letters in Latin-1") << QByteArray("GR\xDCSSE M\xFCNCHEN \xC5\xF8\xE6\xD0\xFE")
                                                     << "--.|.-.|..--|...|...|.| --|..--|-.|-.-.|....|.|-.| "
                                                        ".--.-|---.|.-.-|..--.|.--..|";
        // In brackets CH is one sign of four dashes, in either case; without them it is two
        // letters.
        QTest::addRow("CH as a sign only in brackets") << QByteArray("<CH> <ch>CH") << "----| ----|-.-.|....|";
        QTest::addRow("a bracket alone is not sent") << QByteArray("<C>") << "-.-.|";
    }
    void characters_haveTheirCodes() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(codes(ParseSendText(text.toStdString(), {20, 20})), expected);
    }

    void everyCode_isDotsAndDashes() {
        // The counter is an int because an unsigned char would wrap round at 255 and the loop
        // would not end.
        for (int c = 0; c < 256; ++c) {
            const std::string_view code = MorseCode(static_cast<unsigned char>(c));
            // An empty code passes too, so bytes that have no code need no exception here.
            QVERIFY(code.find_first_not_of(".-") == std::string_view::npos);
            QCOMPARE(code.size() <= 7, true);
        }
    }

    void speedLines_setTheSpeedsFromThereOn_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<Speeds>>("speeds"); // of each character
        QTest::addColumn<QString>("errors");
        QTest::addRow("none: the given speeds") << QByteArray("EE") << QList<Speeds>{{18, 10}, {18, 10}} << "";
        QTest::addRow("at the top") << QByteArray("@25,15\r\nE") << QList<Speeds>{{25, 15}} << "";
        QTest::addRow("in the middle") << QByteArray("E\r\n@30,30\r\nE\r\n@12,8\r\nE")
                                       << QList<Speeds>{{18, 10}, {30, 30}, {12, 8}} << "";
        // The code speed is lowered to the character speed and no error is reported.
        QTest::addRow("code above character counts as character")
            << QByteArray("@20,35\r\nE") << QList<Speeds>{{20, 20}} << "";
        QTest::addRow("blanks around the numbers") << QByteArray("@ 22 , 11 \r\nE") << QList<Speeds>{{22, 11}} << "";
        // The two bad lines leave 18,10 in force for the second E, while 60,5 shows that both
        // limits are themselves allowed.
        QTest::addRow("out of range: reported, skipped")
            << QByteArray("E\n@61,20\n@4,4\nE\n@60,5\nE") << QList<Speeds>{{18, 10}, {18, 10}, {60, 5}}
            << "2: speeds go from 5 to 60 words per minute (@61,20)\n3: speeds go from 5 to 60 words per minute "
               "(@4,4)\n";
        // With this many blanks the line is longer than a speed line may be, so it neither sets
        // 20,15 nor reports an error.
        QTest::addRow("an @ line too long to be a speed line: a note")
            << (QByteArray("@20") + QByteArray(int(SendTextReader::kLongestSpeedLine), ' ') + ",15\nE")
            << QList<Speeds>{{18, 10}} << "";
        // A comma and a number do not make "@note, 5" a speed line; without a number first it is
        // taken for a note.
        QTest::addRow("other @ lines: skipped silently")
            << QByteArray("E\r\n@Not in this QSO: K Q \r\n@note, 5\r\n@\r\nT") << QList<Speeds>{{18, 10}, {18, 10}}
            << "";
        const QString form = "give the character speed and the code speed in words per minute, as in 18,10";
        // Each of these begins with a number and then goes wrong, so it is reported as a mistyped
        // speed line and the speeds stay at 18,10.
        QTest::addRow("nearly speed lines: reported, skipped")
            << QByteArray("E\r\n@10,5 slow part\r\n@15.5,10\r\n@20;15\r\n@18\r\nT") << QList<Speeds>{{18, 10}, {18, 10}}
            << "2: " + form + " (@10,5 slow part)\n3: " + form + " (@15.5,10)\n4: " + form + " (@20;15)\n5: " + form +
                   " (@18)\n";
        QTest::addRow("CR alone ends a line")
            << QByteArray("@20,20\rAB\r@25,15\rCD\r") << QList<Speeds>{{20, 20}, {20, 20}, {25, 15}, {25, 15}} << "";
    }
    void speedLines_setTheSpeedsFromThereOn() {
        QFETCH(QByteArray, text);
        QFETCH(QList<Speeds>, speeds);
        QFETCH(QString, errors);
        const SendText sent = ParseSendText(text.toStdString(), {18, 10});
        // The count is compared first, since the loop indexes the characters by the number of
        // expected speeds.
        QCOMPARE(sent.Characters.size(), std::size_t(speeds.size()));
        for (qsizetype i = 0; i < speeds.size(); ++i) {
            QCOMPARE(sent.Characters[std::size_t(i)].Speed.Character, speeds[i].Character);
            QCOMPARE(sent.Characters[std::size_t(i)].Speed.Code, speeds[i].Code);
        }
        QString reported;
        for (const SpeedLineError& error : sent.Errors) {
            reported += QString::number(error.LineNumber) + ": " + QString::fromStdString(error.Message) + "\n";
        }
        QCOMPARE(reported, errors);
        QVERIFY(sent.Unsendable.empty());
    }

    void fixedSpeeds_overrideEverySpeedLine() {
        // The fixed speeds win over both the given 18,10 and the line @25,15, and 30,40 is lowered
        // to 30,30. The @ lines are still not sent, and @99,1 gives no error although it is out of
        // range.
        const SendText sent = ParseSendText("@25,15\r\nE\r\n@99,1\r\nT", {18, 10}, Speeds{30, 40});
        QCOMPARE(sent.Characters.size(), std::size_t(2));
        QVERIFY(sent.Characters[0].Speed == (Speeds{30, 30}));
        QVERIFY(sent.Characters[1].Speed == (Speeds{30, 30}));
        QVERIFY(sent.Errors.empty());
    }

    void unsendableCharacters_areCountedOnceEach() {
        // Five different characters come out in the order of their first appearance. The euro sign
        // has three bytes but counts as one character; the control character and the stray 0xFF
        // are named by their hex value.
        const SendText sent = ParseSendText("AB#C!#\xE2\x82\xAC\x07 #\xFF\xE2\x82\xAC", {20, 20});
        QCOMPARE(codes(sent), ".-|-...|-.-.|");
        QCOMPARE(sent.Unsendable.size(), std::size_t(5));
        QCOMPARE(DescribeUnsendable(sent.Unsendable),
                 std::string("\"#\" (3 times), \"!\" (1 time), \"\xE2\x82\xAC\" (2 "
                             "times), 0x07 (1 time), 0xFF (1 time)"));
    }

    void lettersBeyondLatin1_areNamedNotSentAsOthers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("unsendable");
        // Their first bytes alone are Latin-1's Å, Ä and Ð, which are sent.
        QTest::addRow("Polish L with stroke")
            << QByteArray("\xC3\x9C \xC5\x81") << "..--|" << QByteArray("\"\xC5\x81\" (1 time)");
        // Both bytes together make one character, so two of them are counted as 2 and not as 4
        // bytes.
        QTest::addRow("Esperanto G with circumflex")
            << QByteArray("E\xC4\x9C\xC4\x9C") << ".|" << QByteArray("\"\xC4\x9C\" (2 times)");
        QTest::addRow("Cyrillic") << QByteArray("\xD0\x9F\xD0\xA0") << ""
                                  << QByteArray("\"\xD0\x9F\" (1 time), \"\xD0\xA0\" (1 time)");
        // 0xC5 is followed by 0xD0, 0xD0 by a blank and 0xC4 by nothing. None of these is a UTF-8
        // continuation, so all three are sent as Latin-1 letters.
        QTest::addRow("Latin-1 letters before other bytes")
            << QByteArray("\xC5\xD0 \xC4") << ".--.-|..--.| .-.-|" << QByteArray();
    }
    void lettersBeyondLatin1_areNamedNotSentAsOthers() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QFETCH(QByteArray, unsendable);
        const SendText sent = ParseSendText(text.toStdString(), {20, 20});
        QCOMPARE(codes(sent), expected);
        QCOMPARE(DescribeUnsendable(sent.Unsendable), unsendable.toStdString());
    }

    void aTextInPieces_readsAsTheWholeText_data() {
        QTest::addColumn<QByteArray>("text");
        // The last speed line has neither a line end nor a character after it, so the reader meets
        // the end of the text while still inside an @ line.
        QTest::addRow("speed lines, errors and line ends")
            << QByteArray("@20,15\r\nCQ CQ\r\n@ 25 , 12 \r\nDE G4ABC\n@99,10\r\n@note, 5\rK\r\n@30,20");
        // Besides whole characters there are ones broken off by a line end, by a letter and by the
        // end of the text. The literal is split because a B or C right after a hex escape would be
        // read as part of it.
        QTest::addRow("UTF-8 and stray bytes") << QByteArray("A\xC3\xA9"
                                                             "B\xE2\x82\xAC"
                                                             "C\xF0\x9F\x98\x80"
                                                             "D\xC3\n\xA9"
                                                             "G\xC5\x81\xC5"
                                                             "E\xE2\x82"
                                                             "F\xFF\xC3");
        // The @99,1 after Ctrl+Z would be an error anywhere else; here it must not be reported,
        // whichever piece it arrives in.
        QTest::addRow("Ctrl+Z ends the text") << QByteArray("E\r\n@25,25\r\nT\x1A"
                                                            "A\r\n@99,1\r\nB");
        // The first note is far longer than any piece. The second, with its @, has exactly
        // kLongestSpeedLine bytes, and the real speed line after it must still take effect.
        QTest::addRow("a long note") << (QByteArray("E\n@") + QByteArray(9000, 'x') + "\nT\n@" +
                                         QByteArray(int(SendTextReader::kLongestSpeedLine) - 1, ' ') + "\n@40,40\nI");
    }
    void aTextInPieces_readsAsTheWholeText() {
        QFETCH(QByteArray, text);
        const std::string bytes = text.toStdString();
        const QString expected = described(ParseSendText(bytes, {18, 10}));
        // Size 1 cuts every CR LF and every UTF-8 character apart; 64 holds several lines in one
        // piece.
        for (std::size_t size : {1, 2, 3, 5, 64}) {
            Pieces pieces(bytes, size);
            SendTextReader reader(pieces, {18, 10});
            SendText read;
            // The reader hands over errors while it reads, so the callback has to be set before
            // the first next, and read has to outlive the reading.
            reader.onError([&read](SpeedLineError error) { read.Errors.push_back(std::move(error)); });
            for (SentCharacter c; reader.next(c);) {
                read.Characters.push_back(c);
            }
            // Asking again after the end must still give false. The added character is only a
            // place to write to and is taken off again before the comparison.
            QVERIFY(!reader.next(read.Characters.emplace_back()));
            read.Characters.pop_back();
            // The counts are complete only when the whole text has been read, so they are fetched
            // last.
            read.Unsendable = reader.unsendable();
            QCOMPARE(described(read), expected);
        }
    }

    void parseSpeeds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("code");
        QTest::addRow("plain") << "18,10" << true << 18 << 10;
        QTest::addRow("limits") << "60,5" << true << 60 << 5;
        QTest::addRow("code above character") << "15,25" << true << 15 << 15;
        QTest::addRow("too fast") << "61,10" << false << 0 << 0;
        QTest::addRow("one number") << "18" << false << 0 << 0;
        QTest::addRow("sign") << "-18,10" << false << 0 << 0;
        // This number does not fit an int, so it has to be refused and not wrapped into some speed
        // in range.
        QTest::addRow("huge") << "99999999999999,10" << false << 0 << 0;
    }
    void parseSpeeds() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        Speeds speeds{0, 0};
        // ParseSpeeds returns the error message, and an empty one means that the speeds were read.
        QCOMPARE(ParseSpeeds(text.toStdString(), speeds).empty(), valid);
        // The zeros in the rows that fail only fill the columns; what a failed call leaves in
        // speeds is not checked.
        if (valid) {
            QFETCH(int, character);
            QFETCH(int, code);
            QCOMPARE(speeds.Character, character);
            QCOMPARE(speeds.Code, code);
        }
    }
};

QTEST_GUILESS_MAIN(TestSendText)
#include "test_send_text.moc"
