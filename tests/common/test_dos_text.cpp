// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/dos_text.h"

#include <QTest>

using taviq::common::DosText;

// Tests how DosText splits bytes into lines and how ToUpperAscii changes case. A DosText holds its
// whole text and a current position: readLine() returns the line there and moves on, atEnd() tells
// when to stop, and position() with seek() allows going back. The tests build the text in memory,
// apart from the last one, which tries to open paths that cannot be read.
Q_DECLARE_METATYPE(std::string)

class TestDosText : public QObject {
    Q_OBJECT

private slots:
    void readLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("CR LF") << QByteArray("AB\r\nCD\r\n") << QStringList{"AB", "CD"};
        QTest::addRow("bare LF") << QByteArray("AB\nCD\n") << QStringList{"AB", "CD"};
        QTest::addRow("bare CR") << QByteArray("AB\rCD") << QStringList{"AB", "CD"};
        // CR LF counts as one line end only in that order. Here the LF ends AB and the CR then
        // ends an empty line.
        QTest::addRow("LF CR is two ends") << QByteArray("AB\n\rCD") << QStringList{"AB", "", "CD"};
        QTest::addRow("no final line end") << QByteArray("AB\r\nCD") << QStringList{"AB", "CD"};
        // The literal is split after \x1A because C and D are hex digits and would be taken into
        // the escape. As Ctrl+Z stands right after a line end, atEnd() must be true there already,
        // or an extra empty line would appear.
        QTest::addRow("Ctrl+Z ends the text") << QByteArray("AB\r\n\x1A"
                                                            "CD\r\n")
                                              << QStringList{"AB"};
        QTest::addRow("Ctrl+Z inside a line") << QByteArray("AB\x1A"
                                                            "CD")
                                              << QStringList{"AB"};
        QTest::addRow("empty lines") << QByteArray("\r\n\r\nX") << QStringList{"", "", "X"};
    }
    void readLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        DosText text(bytes.toStdString());
        QStringList got;
        while (!text.atEnd()) {
            // The limit of 255 is far above the length of these lines, so none is cut and only the
            // splitting is tested.
            got << QString::fromStdString(text.readLine(255));
        }
        QCOMPARE(got, lines);
    }

    // With a limit of 80, a line of 100 characters gives its first 80, while full receives the
    // uncut length of 100, from which a caller can tell that 20 were dropped. They do not come
    // back as a line of their own: the next read starts at NEXT.
    void longLine_isCutAndTheRestSkipped() {
        DosText text(std::string(100, 'x') + "\r\nNEXT");
        std::size_t full = 0;
        QCOMPARE(text.readLine(80, &full), std::string(80, 'x'));
        QCOMPARE(full, std::size_t(100));
        QCOMPARE(text.readLine(80), std::string("NEXT"));
    }

    void seek_returnsToAByteOffset() {
        DosText text("[1:1 A]\r\nONE\r\nTWO\r\n");
        text.readLine(80);
        const auto afterHeader = text.position();
        text.readLine(80);
        text.readLine(80);
        QVERIFY(text.atEnd());
        // Seeking back has to work after the end was reached, so atEnd() must not stay true once
        // the position changes.
        text.seek(afterHeader);
        QCOMPARE(text.readLine(80), std::string("ONE"));
        QCOMPARE(text.readLine(80), std::string("TWO"));
        QCOMPARE(text.readLine(80), std::string()); // past the end every line reads empty
    }

    void upperCasing_changesOnlyAtoZ() {
        std::string s = "abz AZ 09 \xE4\xF6 {}";
        taviq::common::ToUpperAscii(s);
        QCOMPARE(s, std::string("ABZ AZ 09 \xE4\xF6 {}"));
        // Every byte value, at every place in a group of eight bytes.
        for (std::size_t shift = 0; shift < 8; ++shift) {
            std::string all(shift, '-');
            std::string expected = all;
            // The counter is an int because an unsigned char would wrap from 255 to 0 and never
            // reach 256.
            for (int c = 0; c < 256; ++c) {
                all.push_back(static_cast<char>(c));
                expected.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
            }
            taviq::common::ToUpperAscii(all);
            QCOMPARE(all, expected);
        }
    }

    void missingFile_cannotBeOpened() {
        QVERIFY(!DosText::open("/nonexistent/taviq/file.phr"));
        // A folder exists but is not a text: open() must report failure for it just as for a
        // missing file.
        QVERIFY(!DosText::open("/"));
    }
};

QTEST_GUILESS_MAIN(TestDosText)
#include "test_dos_text.moc"
