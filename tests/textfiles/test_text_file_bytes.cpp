// SPDX-License-Identifier: GPL-3.0-or-later
// A file loaded into an editor and saved unchanged is the same file, whatever its bytes.
#include "textfiles/text_file_bytes.h"

#include <QTest>

using namespace taviq::textfiles;

class TestTextFileBytes : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_keepsEveryByte_data();
    void roundTrip_keepsEveryByte();
    void decode_showsTheFilesLinesAsLines_data();
    void decode_showsTheFilesLinesAsLines();
    void encode_writesTheUsualLineEndForNewLines();
    void encode_writesUnknownCharactersAsQuestionMarks();
};

void TestTextFileBytes::roundTrip_keepsEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
    }
    QTest::addRow("all 256 byte values") << all;
    QTest::addRow("CR LF lines, final line end") << QByteArray("[CALL]\r\nDL1ABC\r\n\r\n");
    QTest::addRow("bare LF lines") << QByteArray("one\ntwo\n");
    QTest::addRow("bare CR lines") << QByteArray("one\rtwo\r");
    QTest::addRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\n\r\re");
    QTest::addRow("CR LF file with a stray LF and CR") << QByteArray("a\r\nb\nc\r\nd\re\r\n");
    QTest::addRow("CR before CR LF") << QByteArray("a\r\r\nb\r\n");
    QTest::addRow("Ctrl+Z and NUL kept") << QByteArray("QSO\r\n\x1a\0end", 11);
    QTest::addRow("non-breaking space and accents") << QByteArray("\xa0\xe9\xc4\xff\xdf\r\n");
    QTest::addRow("empty file") << QByteArray();
    QTest::addRow("only a line end") << QByteArray("\r\n");
}

void TestTextFileBytes::roundTrip_keepsEveryByte() {
    QFETCH(QByteArray, bytes);
    const DecodedText decoded = DecodeTextFile(bytes);
    QCOMPARE(EncodeTextFile(decoded.text, decoded.lineEnd), bytes);
}

void TestTextFileBytes::decode_showsTheFilesLinesAsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineEnd");
    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n") << int(LineEnd::CrLf);
    QTest::addRow("LF") << QByteArray("a\nb") << QStringLiteral("a\nb") << int(LineEnd::Lf);
    QTest::addRow("stray LF in a CR LF file is a sign in its line")
        << QByteArray("a\nb\r\nc\r\n") << QStringLiteral("a\u240Ab\nc\n") << int(LineEnd::CrLf);
    QTest::addRow("CR LF in a LF file keeps its CR as a sign")
        << QByteArray("a\r\nb\nc\n") << QStringLiteral("a\u240D\nb\nc\n") << int(LineEnd::Lf);
    QTest::addRow("no line end at all counts as CR LF")
        << QByteArray("abc") << QStringLiteral("abc") << int(LineEnd::CrLf);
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
    QCOMPARE(EncodeTextFile(u"a\u2029b\nc\u2028d", LineEnd::CrLf), QByteArray("a\r\nb\r\nc\r\nd"));
    QCOMPARE(EncodeTextFile(u"a\u2029b", LineEnd::Lf), QByteArray("a\nb"));
    QCOMPARE(EncodeTextFile(u"a\u2029b", LineEnd::Cr), QByteArray("a\rb"));
}

void TestTextFileBytes::encode_writesUnknownCharactersAsQuestionMarks() {
    QCOMPARE(EncodeTextFile(u"73 \u20ac\u00e9", LineEnd::CrLf), QByteArray("73 ?\xe9"));
}

QTEST_GUILESS_MAIN(TestTextFileBytes)
#include "test_text_file_bytes.moc"
