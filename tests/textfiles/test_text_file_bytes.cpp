// SPDX-License-Identifier: GPL-3.0-or-later
// A file loaded into an editor and saved unchanged is the same file, whatever its bytes.
#include "textfiles/text_file_bytes.h"

#include <QFile>
#include <QTest>

using namespace taviq::textfiles;
using taviq::common::TextEncoding;

// Checks the two conversions between a file's bytes and the editor's text. DecodeTextFile yields
// the text together with its line end and encoding, and EncodeTextFile needs all three to rebuild
// the bytes. Line-end bytes that differ from the file's chosen line end travel through the text as
// visible signs, so saving can restore them. Some rows use byte literals, others read fixture
// files below the folder named by TAVIQ_TEST_DATA.
Q_DECLARE_METATYPE(TextEncoding)

namespace {
// Returns an empty array when the file can't be opened, so a caller has to tell that apart from
// real content.
QByteArray fixture(const QString& name) {
    QFile file(qEnvironmentVariable("TAVIQ_TEST_DATA") + "/textfiles/encoding/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestTextFileBytes : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_keepsEveryByte_data();
    void roundTrip_keepsEveryByte();
    void decode_showsTheFilesLinesAsLines_data();
    void decode_showsTheFilesLinesAsLines();
    void encode_writesTheUsualLineEndForNewLines();
    void encode_writesUnknownCharactersAsQuestionMarks();
    void files_showTheirLettersAndSaveBackInTheirEncoding_data();
    void files_showTheirLettersAndSaveBackInTheirEncoding();
    void editedText_keepsTheFilesEncoding_data();
    void editedText_keepsTheFilesEncoding();
    void newText_isLatin1UnlessItNeedsMore();
};

void TestTextFileBytes::roundTrip_keepsEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        // The loop counts in an int because a char could not reach 256; the cast keeps the byte
        // value, also above 127.
        all.append(static_cast<char>(i));
    }
    QTest::addRow("all 256 byte values") << all;
    QTest::addRow("CR LF lines, final line end") << QByteArray("[CALL]\r\nDL1ABC\r\n\r\n");
    QTest::addRow("bare LF lines") << QByteArray("one\ntwo\n");
    QTest::addRow("bare CR lines") << QByteArray("one\rtwo\r");
    // CR LF, LF and CR each occur at least twice, so whichever becomes the line end, the other two
    // must survive as signs.
    QTest::addRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\n\r\re");
    QTest::addRow("CR LF file with a stray LF and CR") << QByteArray("a\r\nb\nc\r\nd\re\r\n");
    // The first CR belongs to the line's content; only the second one pairs with the LF.
    QTest::addRow("CR before CR LF") << QByteArray("a\r\r\nb\r\n");
    // The explicit length keeps the bytes behind the NUL, where a plain literal would stop. It
    // counts the ten written bytes and the literal's terminator, so the data ends in a NUL too.
    QTest::addRow("Ctrl+Z and NUL kept") << QByteArray("QSO\r\n\x1a\0end", 11);
    // These bytes are not valid UTF-8, and A0 must come back as A0, not as an ordinary space.
    QTest::addRow("non-breaking space and accents") << QByteArray("\xa0\xe9\xc4\xff\xdf\r\n");
    QTest::addRow("empty file") << QByteArray();
    QTest::addRow("only a line end") << QByteArray("\r\n");
}

void TestTextFileBytes::roundTrip_keepsEveryByte() {
    QFETCH(QByteArray, bytes);
    const DecodedText decoded = DecodeTextFile(bytes);
    // Passing on the decoded line end and encoding is what makes the result exact; the text alone
    // does not tell which bytes ended its lines.
    QCOMPARE(EncodeTextFile(decoded.text, decoded.lineEnd, decoded.encoding), bytes);
}

void TestTextFileBytes::decode_showsTheFilesLinesAsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Held as int, so LineEnd needs no metatype declaration.
    QTest::addColumn<int>("lineEnd");
    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n") << int(LineEnd::CrLf);
    QTest::addRow("LF") << QByteArray("a\nb") << QStringLiteral("a\nb") << int(LineEnd::Lf);
    // Two CR LF against one LF make this a CR LF file. The lone LF becomes U+240A, and "a" and "b"
    // stay on one line.
    QTest::addRow("stray LF in a CR LF file is a sign in its line")
        << QByteArray("a\nb\r\nc\r\n") << QStringLiteral("a\u240Ab\nc\n") << int(LineEnd::CrLf);
    // Here LF is the line end, with two bare LF against one CR LF. The extra CR shows as U+240D
    // before the line break.
    QTest::addRow("CR LF in a LF file keeps its CR as a sign")
        << QByteArray("a\r\nb\nc\n") << QStringLiteral("a\u240D\nb\nc\n") << int(LineEnd::Lf);
    QTest::addRow("no line end at all counts as CR LF")
        << QByteArray("abc") << QStringLiteral("abc") << int(LineEnd::CrLf);
    // A lone E9 at the end is incomplete UTF-8, so the byte is read as Latin-1.
    QTest::addRow("byte 233 is e acute") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9") << int(LineEnd::CrLf);
}

void TestTextFileBytes::decode_showsTheFilesLinesAsLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, lineEnd);
    const DecodedText decoded = DecodeTextFile(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(int(decoded.lineEnd), lineEnd);
}

void TestTextFileBytes::encode_writesTheUsualLineEndForNewLines() {
    // An editor document separates its lines with U+2029.
    QCOMPARE(EncodeTextFile(u"a\u2029b\nc\u2028d", LineEnd::CrLf, TextEncoding::Latin1),
             QByteArray("a\r\nb\r\nc\r\nd"));
    // U+2029, a plain newline and U+2028 all become CR LF in UTF-8 as well, while the letter
    // before them takes two bytes, C3 A4.
    QCOMPARE(EncodeTextFile(u"\u00e4\u2029b\nc\u2028d", LineEnd::CrLf, TextEncoding::Utf8),
             QByteArray("\xc3\xa4\r\nb\r\nc\r\nd"));
    QCOMPARE(EncodeTextFile(u"a\u2029b", LineEnd::Lf, TextEncoding::Latin1), QByteArray("a\nb"));
    QCOMPARE(EncodeTextFile(u"a\u2029b", LineEnd::Cr, TextEncoding::Utf8), QByteArray("a\rb"));
}

void TestTextFileBytes::encode_writesUnknownCharactersAsQuestionMarks() {
    // The euro sign has no Latin-1 byte and becomes a single question mark; U+00E9 has one and is
    // kept as E9.
    QCOMPARE(EncodeTextFile(u"73 \u20ac\u00e9", LineEnd::CrLf, TextEncoding::Latin1), QByteArray("73 ?\xe9"));
}

// The two ZOE files expect the same text from different bytes, so only the encoding column tells
// them apart.
void TestTextFileBytes::files_showTheirLettersAndSaveBackInTheirEncoding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addRow("Latin-1 template") << "ZOE_LATIN1.TPL"
                                      << QString::fromUtf16(u"Name: Zo\u00EB M\u00FCller\nCall: DL1ABC\n")
                                      << TextEncoding::Latin1;
    QTest::addRow("UTF-8 template") << "ZOE_UTF8.TPL"
                                    << QString::fromUtf16(u"Name: Zo\u00EB M\u00FCller\nCall: DL1ABC\n")
                                    << TextEncoding::Utf8;
    QTest::addRow("UTF-8 script with national letters")
        << "GRUSS.PHR" << QString::fromUtf16(u"[10:1 GRUSS]\nGR\u00DC\u00DF AUS K\u00D6LN\n") << TextEncoding::Utf8;
    // The mark stays in the text as its first character, so saving writes it again without a
    // separate flag.
    QTest::addRow("UTF-8 QSO file with a byte order mark, LF lines")
        << "BOM.QSO" << QChar(QChar::ByteOrderMark) + QString::fromUtf16(u"73 DE \u00C5SA\n") << TextEncoding::Utf8;
    // One invalid byte decides for the whole file: the valid pair C3 AB then shows as two
    // characters, and the single EB as the intended letter.
    QTest::addRow("UTF-8 with one Latin-1 byte is Latin-1")
        << "MIXED.TXT" << QString::fromUtf16(u"Zo\u00C3\u00AB und Zo\u00EB\n") << TextEncoding::Latin1;
    // Its ␍ could not be told from the stray CR on saving.
    QTest::addRow("UTF-8 holding the sign of a stray CR is read byte by byte")
        << "SIGNS.TXT" << QString::fromUtf16(u"Zo\u00C3\u00AB \u00E2\u0090\u008D\nx\u240Dy\n") << TextEncoding::Latin1;
}

void TestTextFileBytes::files_showTheirLettersAndSaveBackInTheirEncoding() {
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    const QByteArray bytes = fixture(file);
    // Reports a missing or unreadable fixture here, before it can look like a decoding error.
    QVERIFY(!bytes.isEmpty());
    const DecodedText decoded = DecodeTextFile(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(EncodeTextFile(decoded.text, decoded.lineEnd, decoded.encoding), bytes);
}

void TestTextFileBytes::editedText_keepsTheFilesEncoding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("saved");
    // The literal is split after \xC4 because a hex escape takes in every hex digit that follows,
    // and "1ABC" consists of them.
    QTest::addRow("Latin-1 stays Latin-1") << "ZOE_LATIN1.TPL"
                                           << QByteArray("Name: Zo\xEB M\xFCller\r\nCall: DL\xC4"
                                                         "1ABC\r\n");
    QTest::addRow("UTF-8 stays UTF-8") << "ZOE_UTF8.TPL"
                                       << QByteArray("Name: Zo\xC3\xAB M\xC3\xBCller\r\nCall: DL\xC3\x84"
                                                     "1ABC\r\n");
}

void TestTextFileBytes::editedText_keepsTheFilesEncoding() {
    QFETCH(QString, file);
    QFETCH(QByteArray, saved);
    DecodedText decoded = DecodeTextFile(fixture(file));
    decoded.text.replace(QString::fromUtf16(u"DL1"), QString::fromUtf16(u"DL\u00C41"));
    QCOMPARE(EncodeTextFile(decoded.text, decoded.lineEnd, decoded.encoding), saved);
}

void TestTextFileBytes::newText_isLatin1UnlessItNeedsMore() {
    // U+2029 and U+240D lie outside Latin-1 but don't force UTF-8: they stand for a line end and a
    // stray CR, which are written as plain bytes.
    QCOMPARE(EncodingForNewText(u"Zo\u00EB\u2029\u240D"), TextEncoding::Latin1);
    // In Latin-1 the euro sign would be saved as a question mark, so this text needs UTF-8.
    QCOMPARE(EncodingForNewText(u"73 \u20AC"), TextEncoding::Utf8);
}

// Starts without a GUI application, as the conversions use no widgets.
QTEST_GUILESS_MAIN(TestTextFileBytes)
#include "test_text_file_bytes.moc"
