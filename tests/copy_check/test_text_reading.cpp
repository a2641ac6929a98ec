// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/copy_check.h"
#include "copy_check/score_report.h"
#include "copy_check/text_reading.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QTest>
#include <stop_token>

using namespace taviq::copy_check;
using taviq::sender::Speeds;

namespace {

// The characters with a blank for each word space.
QString words(const KeyedText& text) {
    QString result;
    for (const KeyedCharacter& c : text.Characters) {
        // The flag belongs to the character after the space, so blanks at the end of a text leave
        // no trace here.
        if (c.WordSpaceBefore) {
            result += ' ';
        }
        result += QChar(c.Character);
    }
    return result;
}

// Carries the size along, so a zero byte inside the data does not end the view. Nothing is copied:
// a view of a temporary, such as a speed line joined to its text, holds until the statement that
// calls CheckCopy ends.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

// Follows a copy and a source from raw bytes to the report. ReadCopyText is tested by itself, then
// CheckCopy as a whole: the length of solid copy, the inputs it refuses, a stop from outside, the
// doubt about a copy of something else, and the marks that open or end a text file. Most sources
// are short texts or repeated words, so that the expected numbers can be worked out by hand.
class TestTextReading : public QObject {
    Q_OBJECT

private slots:
    void readCopyText_readsAsTheSenderWithProsignSpellings_data() {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QString>("read");
        QTest::addRow("lower case as capitals, blanks and line ends as one space")
            << QByteArray("cq  cq\r\n\r\n\tde w1aw\n") << "CQ CQ DE W1AW";
        QTest::addRow("prosign spellings in either case") << QByteArray("<AR> <sk> <Bt>") << "+ * =";
        QTest::addRow("prosign characters as they are") << QByteArray("+ * = /") << "+ * = /";
        QTest::addRow("KN stays two letters") << QByteArray("<KN>") << "KN";
        QTest::addRow("a spelling inside a word") << QByteArray("tu<ar>k") << "TU+K";
        QTest::addRow("an unknown spelling loses its brackets") << QByteArray("<HH>") << "HH";
        QTest::addRow("an open bracket at the end") << QByteArray("K <A") << "K A";
        // The dropped @note line still leaves a word space between K and R.
        QTest::addRow("@ lines are not part of the copy") << QByteArray("@20,15\r\nK\r\n@note\r\nR") << "K R";
        // E2 82 AC is the euro sign in UTF-8. Its three bytes go without a space in their place,
        // so r and t stay in one word.
        QTest::addRow("characters that are not Morse are left out") << QByteArray("r\xE2\x82\xACt #5") << "RT 5";
        // C3 BC and the single byte FC both give the capital DC, even within one text. DF, the
        // sharp s, has no capital in Latin-1 and stays as it is.
        QTest::addRow("national letters in UTF-8 or Latin-1, as Latin-1 capitals")
            << QByteArray("gr\xC3\xBC\xC3\x9F m\xFCnchen \xC9") << QString::fromLatin1("GR\xDC\xDF M\xDCNCHEN \xC9");
        // Written in brackets CH becomes the one code 0x80; the plain letters stay C and H.
        QTest::addRow("CH written as a sign is one character")
            << QByteArray("<ch> ch") << QString(QChar(0x80)) + QStringLiteral(" CH");
    }
    void readCopyText_readsAsTheSenderWithProsignSpellings() {
        QFETCH(QByteArray, copy);
        QFETCH(QString, read);
        QCOMPARE(words(ReadCopyText(view(copy))), read);
    }

    // PARIS PARIS: 2 x 31 dots of characters, 8 gaps between characters and one between
    // words. At 20/20 a dot is 0.06 s and the gaps 3 and 7 dots: 93 dots. At 20/10 the
    // Farnsworth gaps: ta = (60 x 20 - 37.2 x 10) / (10 x 20) = 4.14 s, 3ta/19 and 7ta/19.
    void solidRunSeconds_followTheSpeeds_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<double>("seconds");
        // The speed line wins over the Speeds{20, 10} that the test passes: 93 x 0.06 = 5.58 s.
        QTest::addRow("20/20 from the speed line") << QByteArray("@20,20\r\nPARIS PARIS\r\n") << 93 * 0.06;
        // 3.72 s of characters, 5.23 s of gaps between characters and 1.53 s for the word gap make
        // about 10.47 s.
        QTest::addRow("20/10 from the speed line")
            << QByteArray("@20,10\r\nPARIS PARIS\r\n") << 62 * 0.06 + 8 * 3 * 4.14 / 19 + 7 * 4.14 / 19;
        QTest::addRow("20/10 from the settings without a speed line")
            << QByteArray("PARIS\r\nPARIS") << 62 * 0.06 + 8 * 3 * 4.14 / 19 + 7 * 4.14 / 19;
    }
    void solidRunSeconds_followTheSpeeds() {
        QFETCH(QByteArray, source);
        QFETCH(double, seconds);
        const CopyCheck check = CheckCopy(view(source), "paris paris", Speeds{20, 10});
        QCOMPARE(check.Error, CopyCheckError::None);
        QCOMPARE(check.Score.Solid.Characters, 10);
        QVERIFY2(std::abs(check.Score.Solid.Seconds - seconds) < 0.001,
                 qPrintable(QString::number(check.Score.Solid.Seconds)));
    }

    // 60 s at 20/20 is 1000 dots: twenty PARIS words reach one minute only with the
    // word gap after the last, which is not part of the run.
    void oneMinuteOfSolidCopy_isReachedAtSixtySeconds() {
        // PARIS with its word gap is 50 dots. Twenty words end after 1000 - 7 = 993 dots, 59.58 s;
        // twenty-one after 1050 - 7 = 1043 dots, 62.58 s.
        const QByteArray twenty = QByteArray("PARIS ").repeated(20);
        const QByteArray twentyOne = QByteArray("PARIS ").repeated(21);
        const CopyCheck shortOfIt = CheckCopy(view("@20,20\r\n" + twenty), view(twenty), Speeds{});
        const CopyCheck reached = CheckCopy(view("@20,20\r\n" + twentyOne), view(twentyOne), Speeds{});
        QVERIFY(std::abs(shortOfIt.Score.Solid.Seconds - (1000 - 7) * 0.06) < 0.001);
        QVERIFY(!shortOfIt.Score.Solid.reachesOneMinute());
        QVERIFY(reached.Score.Solid.reachesOneMinute());
    }

    void checkCopy_refusesWhatCannotBeCompared_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<int>("error");
        // The length is given because the text would otherwise end at its zero byte.
        QTest::addRow("a binary source") << QByteArray("CQ\0DE", 5) << QByteArray("CQ")
                                         << int(CopyCheckError::SourceNotText);
        // The literal is split after 7f because E is a hex digit and would be read into the
        // escape. The 8 counts the zero byte at the end.
        QTest::addRow("a binary copy") << QByteArray("CQ")
                                       << QByteArray("\x7f"
                                                     "ELF\x02\x01\x01\x00",
                                                     8)
                                       << int(CopyCheckError::CopyNotText);
        QTest::addRow("control characters throughout")
            << QByteArray("CQ") << QByteArray("\x01\x02\x03\x04K") << int(CopyCheckError::CopyNotText);
        QTest::addRow("a source with nothing to send")
            << QByteArray("@20,15\r\n#%&\r\n") << QByteArray("K") << int(CopyCheckError::NothingSent);
        // For a source of one character the limit lies between 52 and 53: this row and the next
        // hold it from both sides.
        QTest::addRow("a copy far longer than the source")
            << QByteArray("K") << QByteArray(53, 'E') << int(CopyCheckError::CopyTooLong);
        QTest::addRow("a copy twice as long, with room to spare, is scored")
            << QByteArray("K") << QByteArray(52, 'E') << int(CopyCheckError::None);
        // The length is not the reason for the refusal: the next row has the same source and is
        // scored, with 5 characters wrong and 5 missing.
        QTest::addRow("long and unrelated: too many differences to compare")
            << QByteArray("E ").repeated(40000) << QByteArray("T ").repeated(40000)
            << int(CopyCheckError::TooDifferent);
        QTest::addRow("as long, with a few differences, is scored")
            << QByteArray("E ").repeated(40000) << QByteArray("E ").repeated(39990) + "TTTTT"
            << int(CopyCheckError::None);
        QTest::addRow("an empty copy is scored") << QByteArray("K") << QByteArray() << int(CopyCheckError::None);
    }
    void checkCopy_refusesWhatCannotBeCompared() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, copy);
        QFETCH(int, error);
        const CopyCheck check = CheckCopy(view(source), view(copy), Speeds{});
        QCOMPARE(int(check.Error), error);
        // The text for the user is empty exactly when there is no error, so each error in the
        // table must have a text.
        QCOMPARE(CopyCheckErrorText(check, "T.QST", "C.TXT").empty(), error == int(CopyCheckError::None));
    }

    void checkCopy_askedToStop_isNoScore() {
        std::stop_source stop;
        // Requested before the call, so the result does not depend on how fast the comparison
        // runs.
        stop.request_stop();
        const CopyCheck check = CheckCopy("HELLO WORLD", "HELO WORLD", Speeds{}, {}, stop.get_token());
        QCOMPARE(check.Error, CopyCheckError::Stopped);
        // Nine of the ten letters agree, yet no part of a score is handed out.
        QCOMPARE(check.Score.Right, 0);
        QVERIFY(!CopyCheckErrorText(check, "T.QST", "C.TXT").empty());
    }

    // A copy of another test set, or random letters, is said not to follow the source; a poor
    // copy of the source itself, or one too short to judge, is not.
    void checkCopy_saysWhenTheCopyDoesNotFollowTheSource_data() {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<bool>("unrelated");
        const QByteArray source = taviq::test::readBytes(taviq::test::fixturePath("copy_check/TEMPLATA.QST"));
        QByteArray poor = source;
        poor.remove(80, 150); // a stretch left out
        // Each sixth byte of what remains becomes E if it is a letter. Blanks, digits and line
        // ends stay, so the words keep their shape.
        for (qsizetype i = 0; i < poor.size(); i += 6) {
            if (QChar(poor[i]).isLetter()) {
                poor[i] = 'E';
            }
        }
        QByteArray random;
        std::uint32_t state = 27;
        for (int i = 0; i < 500; ++i) {
            // A fixed start value gives the same letters on each run, and unsigned arithmetic
            // wraps without undefined behaviour. The upper bits are used, as the lowest bits of
            // such a generator repeat after a few steps.
            state = state * 1103515245u + 12345u;
            random += i % 6 == 5 ? ' ' : char('A' + (state >> 16) % 26);
        }
        QTest::addRow("a poor copy of the source") << poor << false;
        QTest::addRow("the copy of another test set")
            << taviq::test::readBytes(taviq::test::fixturePath("copy_check/TEMPLATB.QST")) << true;
        QTest::addRow("random letters") << random << true;
        QTest::addRow("too short to judge") << QByteArray("XYZ QRM") << false;
    }
    void checkCopy_saysWhenTheCopyDoesNotFollowTheSource() {
        QFETCH(QByteArray, copy);
        QFETCH(bool, unrelated);
        const QByteArray source = taviq::test::readBytes(taviq::test::fixturePath("copy_check/TEMPLATA.QST"));
        const CopyCheck check = CheckCopy(view(source), view(copy), Speeds{20, 15});
        // A copy found unrelated is still scored: the finding is a flag and a line in the summary,
        // not an error.
        QCOMPARE(check.Error, CopyCheckError::None);
        const std::string summary = ScoreSummary(check, "TEMPLATA.QST", "C.TXT");
        QCOMPARE(summary.find("This copy does not look like a copy of TEMPLATA.QST.\n") != std::string::npos,
                 unrelated);
        QCOMPARE(check.Score.LooksUnrelated, unrelated);
    }

    // A byte-order mark is no character of the copy; a Ctrl+Z that ends the copy before more
    // of it is named with its line.
    void checkCopy_skipsAByteOrderMarkAndSaysWhereACtrlZCutTheCopy_data() {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("cutAtLine");
        QTest::addRow("a byte-order mark") << QByteArray("\xEF\xBB\xBFHELLO WORLD") << 10 << 0;
        QTest::addRow("a Ctrl+Z with more after it") << QByteArray("HELLO\r\nWO\x1aRLD") << 7 << 2;
        // Just a line end follows the Ctrl+Z here, so no text was cut off and the line stays 0.
        QTest::addRow("a Ctrl+Z at the end") << QByteArray("HELLO WORLD\r\n\x1a\r\n") << 10 << 0;
    }
    void checkCopy_skipsAByteOrderMarkAndSaysWhereACtrlZCutTheCopy() {
        QFETCH(QByteArray, copy);
        QFETCH(int, right);
        QFETCH(int, cutAtLine);
        const CopyCheck check = CheckCopy("HELLO WORLD", view(copy), Speeds{});
        QCOMPARE(check.Error, CopyCheckError::None);
        QCOMPARE(check.Score.Right, right);
        // Neither the byte-order mark nor the Ctrl+Z may turn up among the characters that could
        // not be sent.
        QVERIFY(check.Copied.Unsendable.empty());
        QCOMPARE(check.CopyCutAtLine, std::size_t(cutAtLine));
        const std::string summary = ScoreSummary(check, "T.QST", "C.TXT");
        QCOMPARE(summary.find("The copy ends at a Ctrl+Z on line " + std::to_string(cutAtLine) +
                              ": what follows it was not scored.") != std::string::npos,
                 cutAtLine > 0);
        QVERIFY(summary.find("Left out") == std::string::npos);
    }

    // The weighted count is the answer sheet's: every byte of the file, the speed line too.
    void weightedText_countsTheWholeFile() {
        const CopyCheck check = CheckCopy("@18,10\r\nCQ 5\r\n", "CQ 5", Speeds{});
        // 10 for the speed line, 1 each for C and Q and 2 for the 5 make 14. The solid run has no
        // share in the speed line and stays at 4.
        QCOMPARE(check.Score.WeightedText, std::uint64_t(10 + 1 + 1 + 2));
        QCOMPARE(check.Score.Solid.Weighted, std::uint64_t(1 + 1 + 2));
    }
};

QTEST_GUILESS_MAIN(TestTextReading)
#include "test_text_reading.moc"
