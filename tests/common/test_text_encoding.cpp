// SPDX-License-Identifier: GPL-3.0-or-later
// Which encoding a text file is read in: UTF-8 only where the bytes can be nothing else.
#include "common/text_encoding.h"

#include <QTest>

using namespace taviq::common;

// Checks the choice between Latin-1 and UTF-8 on hand-picked byte strings, then compares the UTF-8
// validity check with Qt's decoder over a systematic sweep of short sequences. This line registers
// the enum with Qt's metatype system, which carries it through the test table as a column type.
Q_DECLARE_METATYPE(TextEncoding)

class TestTextEncoding : public QObject {
    Q_OBJECT

private slots:
    void detect_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addRow("empty") << QByteArray() << TextEncoding::Latin1;
        // Pure ASCII reads the same in both encodings, and Latin-1 is the answer expected for it.
        QTest::addRow("plain ASCII") << QByteArray("CQ CQ DE DL1ABC\r\n") << TextEncoding::Latin1;
        QTest::addRow("Latin-1 letters") << QByteArray("Zo\xEB M\xFCller \xC4\r\n") << TextEncoding::Latin1;
        QTest::addRow("UTF-8 letters") << QByteArray("Zo\xC3\xAB M\xC3\xBCller \xC3\x84\r\n") << TextEncoding::Utf8;
        QTest::addRow("UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBFQSO\r\n") << TextEncoding::Utf8;
        QTest::addRow("three and four byte sequences")
            << QByteArray("\xE2\x82\xAC 5 \xF0\x9F\x93\xBB") << TextEncoding::Utf8;
        // One invalid byte decides for the whole text, even after a valid UTF-8 letter.
        QTest::addRow("UTF-8 with one Latin-1 byte") << QByteArray("Zo\xC3\xAB und Zo\xEB") << TextEncoding::Latin1;
        QTest::addRow("sequence cut at the end") << QByteArray("Zo\xC3") << TextEncoding::Latin1;
        QTest::addRow("stray continuation byte") << QByteArray("73 \xA9") << TextEncoding::Latin1;
        // C0 AF would decode to 2F, the slash, which must be written as one byte.
        QTest::addRow("overlong slash") << QByteArray("\xC0\xAF") << TextEncoding::Latin1;
        QTest::addRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << TextEncoding::Latin1;
        QTest::addRow("surrogate") << QByteArray("\xED\xA0\x80") << TextEncoding::Latin1;
        // These bytes would decode to U+110000, one past the last code point.
        QTest::addRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << TextEncoding::Latin1;
        QTest::addRow("lead byte F5") << QByteArray("\xF5\x80\x80\x80") << TextEncoding::Latin1;
        // The explicit length keeps the bytes after the NUL, at which the literal would otherwise
        // end.
        QTest::addRow("NUL and controls, ASCII") << QByteArray("a\0\x1a\x7f", 4) << TextEncoding::Latin1;
    }
    void detect() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QCOMPARE(DetectTextEncoding(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
                 encoding);
    }

    // Every two-byte lead followed by every second byte: valid exactly where Unicode says.
    void validUtf8_agreesWithQtsDecoder() {
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            for (int next = 0; next <= 0xFF; ++next) {
                // The two fixed continuation bytes complete longer sequences: E2 82 is cut short
                // at length 2, valid at 3 and followed by a stray byte at 4.
                const char pair[] = {static_cast<char>(lead), static_cast<char>(next), '\x80', '\x80'};
                for (std::size_t length = 2; length <= 4; ++length) {
                    const QByteArray bytes(pair, static_cast<qsizetype>(length));
                    const QString decoded = QString::fromUtf8(bytes);
                    // U+FFFD marks a decoding error here; its own encoding, EF BF BD, cannot occur
                    // because the third byte is 80.
                    const bool clean = !decoded.contains(QChar::ReplacementCharacter);
                    QVERIFY2(IsValidUtf8({pair, length}) == clean, bytes.toHex().constData());
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "test_text_encoding.moc"
