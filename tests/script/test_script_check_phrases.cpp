// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_script_check_support.h"

#include <QTest>

using namespace taviq;
using taviq::test::dos;

// Feeds small phrase files to CheckPhraseFile and pins down which rule reports first and at which
// line, then checks the message for single error numbers. Each row of the first table becomes a
// temporary file through checkBytes. A passing text gives error 0 with the number of its lines,
// and a failing one gives the line where checking stopped. Many rows differ from a neighbour in
// one character, so that a pair marks the edge of a rule.
class TestScriptCheckPhrases : public QObject {
    Q_OBJECT

private slots:
    void checkPhraseFile_reportsFirstError_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        // "HELLO >NAME " has 12 characters, so 68 more make exactly 80, the longest line accepted.
        // The blank before the filler ends the reference, which keeps the reference rules out of
        // the length test.
        const QByteArray line80 = "HELLO >NAME " + QByteArray(80 - 12, 'x');

        QTest::addRow("empty file") << QByteArray() << 0 << 0;
        QTest::addRow("comments only") << dos({";A", ";B"}) << 0 << 2;
        QTest::addRow("last section without phrases") << dos({"[1:1 CQ]", "CQ", "[2:1 RST]"}) << 0 << 3;
        QTest::addRow("blank line before the first header") << dos({"", "[1:1 CQ]", "CQ"}) << 2 << 1;
        QTest::addRow("phrase before the first header") << dos({";C", "CQ", "[1:1 CQ]"}) << 2 << 2;
        QTest::addRow("phrase of 80 characters") << dos({"[1:1 CQ]", line80}) << 0 << 2;
        QTest::addRow("phrase of 81 characters") << dos({"[1:1 CQ]", line80 + "x"}) << 1 << 2;
        // The semicolon counts towards the length: 1 + 80 is 81, and a comment gets the same limit
        // as a phrase.
        QTest::addRow("comment of 81 characters") << dos({";" + QByteArray(80, 'c')}) << 1 << 1;
        QTest::addRow("line of 300 characters") << dos({"[1:1 CQ]", QByteArray(300, 'x')}) << 1 << 2;
        QTest::addRow("header") << dos({"[5:1 WEATHER]", "X"}) << 0 << 2;
        QTest::addRow("no blank before the title") << dos({"[5:1WEATHER]", "X"}) << 7 << 1;
        QTest::addRow("semicolon for colon") << dos({"[5;1 WEATHER]", "X"}) << 5 << 1;
        QTest::addRow("letter for class") << dos({"[5:X WEATHER]", "X"}) << 6 << 1;
        QTest::addRow("lower-case title") << dos({"[5:1 weather]", "x"}) << 0 << 2;
        // The sequence has room for two digits, so the third one stands where the colon should be.
        // The error is therefore 5, as for the semicolon above, and not 4.
        QTest::addRow("three-digit sequence") << dos({"[100:1 X]", "X"}) << 5 << 1;
        QTest::addRow("sequence 0 and class 0") << dos({"[0:0 X]", "Y"}) << 0 << 2;
        QTest::addRow("two-digit sequence") << dos({"[99:9 X]", "Y"}) << 0 << 2;
        QTest::addRow("letter for sequence") << dos({"[A:1 X]", "Y"}) << 4 << 1;
        QTest::addRow("digit and letter for sequence") << dos({"[7X:1 RST]", "Y"}) << 5 << 1;
        // A leading blank or plus sign is accepted before the digit, while a minus sign or a sign
        // without a digit fails as a bad sequence.
        QTest::addRow("blank before the digit") << dos({"[ 5:1 X]", "Y"}) << 0 << 2;
        QTest::addRow("plus sign before the digit") << dos({"[+5:1 X]", "Y"}) << 0 << 2;
        QTest::addRow("minus sign before the digit") << dos({"[-1:1 X]", "Y"}) << 4 << 1;
        QTest::addRow("sign alone") << dos({"[+:1 X]", "Y"}) << 4 << 1;
        // From here the header is cut one part later in each row, which shows the order of the
        // tests: sequence 4, colon 5, class 6, blank 7, title 8 and, once a title is there,
        // closing bracket 9.
        QTest::addRow("bracket alone") << dos({"["}) << 4 << 1;
        QTest::addRow("header ends after the sequence") << dos({"[5"}) << 5 << 1;
        QTest::addRow("header ends after the colon") << dos({"[5:"}) << 6 << 1;
        QTest::addRow("header ends after the class") << dos({"[5:1"}) << 7 << 1;
        QTest::addRow("header ends after the blank") << dos({"[5:1 "}) << 8 << 1;
        QTest::addRow("no closing bracket") << dos({"[5:1 WEATHER", "X"}) << 9 << 1;
        QTest::addRow("empty title") << dos({"[5:1 ]", "X"}) << 8 << 1;
        QTest::addRow("title starts with a digit") << dos({"[5:1 9AM]", "X"}) << 8 << 1;
        // What follows the closing bracket is ignored here, whereas the topics checker refuses
        // such text with 14.
        QTest::addRow("blanks inside the title, text after it") << dos({"[5:1 TWO WORDS] note", "X"}) << 0 << 2;
        QTest::addRow("two new titles in a row") << dos({"[1:1 CQ]", "[2:1 RST]", "X"}) << 11 << 2;
        QTest::addRow("comment keeps the header flag") << dos({"[1:1 CQ]", ";C", "[2:1 RST]", "X"}) << 11 << 3;
        // A header that repeats a known title does not count as a header still waiting for
        // phrases, so [10:1 QTH] may follow it at once. The next row shows the other side: the
        // repeated header itself is still refused with 11 when the header before it has no phrase.
        QTest::addRow("repeated title may be followed by a header")
            << dos({"[5:1 RST]", "A", "[9:1 RST]", "[10:1 QTH]", "B"}) << 0 << 5;
        QTest::addRow("repeated title directly after its first") << dos({"[5:1 RST]", "[9:1 RST]", "X"}) << 11 << 2;
        QTest::addRow("titles compared after upper-casing")
            << dos({"[5:1 rst]", "A", "[9:1 RST]", "[10:1 QTH]", "B"}) << 0 << 5;
        QTest::addRow("bracket inside a phrase") << dos({"[1:1 CQ]", "CQ [DX]"}) << 3 << 2;
        // The bracket test comes before the test for a missing header, so this line gives 3 and
        // not 2.
        QTest::addRow("bracket inside a line before any header") << dos({"CQ [DX]"}) << 3 << 1;
        QTest::addRow("reference") << dos({"[1:1 CQ]", "HELLO >NAME"}) << 0 << 2;
        QTest::addRow("lower-case reference") << dos({"[1:1 CQ]", "hello >name"}) << 0 << 2;
        QTest::addRow("reference with a full stop") << dos({"[1:1 CQ]", "HELLO >NAME."}) << 13 << 2;
        QTest::addRow("marker followed by a blank") << dos({"[1:1 CQ]", "HELLO > NAME"}) << 14 << 2;
        QTest::addRow("marker at the end") << dos({"[1:1 CQ]", "HELLO #"}) << 14 << 2;
        QTest::addRow("comma first") << dos({"[1:1 CQ]", "HELLO >,NAME"}) << 12 << 2;
        QTest::addRow("comma inside") << dos({"[1:1 CQ]", "HELLO >NA,ME2"}) << 0 << 2;
        QTest::addRow("both references checked") << dos({"[1:1 CQ]", "UR RST IS #RST AND >NAME"}) << 0 << 2;
        QTest::addRow("second reference bad") << dos({"[1:1 CQ]", "UR RST IS #RST AND >NA-ME"}) << 13 << 2;
        // A marker closes the reference before it and opens its own. In the next row this leaves
        // nothing between '#' and '>', which counts as an empty reference and gives 14.
        QTest::addRow("marker ends a reference") << dos({"[1:1 CQ]", "#RST>NAME"}) << 0 << 2;
        QTest::addRow("two markers in a row") << dos({"[1:1 CQ]", "#>NAME"}) << 14 << 2;
        QTest::addRow("tab inside a reference") << dos({"[1:1 CQ]", ">NA\tME"}) << 13 << 2;
        QTest::addRow("byte 233 inside a reference") << dos({"[1:1 CQ]", ">CAF\xC9"}) << 13 << 2;
        QTest::addRow("bytes 128-255 outside references") << dos({"[1:1 CQ]", "\xC9\xFF\x80 >NAME"}) << 0 << 2;
        QTest::addRow("bare LF ends a line") << QByteArray("[1:1 CQ]\n[2:1 RST]\nX") << 11 << 2;
        // Reading past Ctrl+Z would give 13 for "CQ >.". The literal is split because the C would
        // otherwise belong to the hex escape.
        QTest::addRow("Ctrl+Z ends the file") << QByteArray("[1:1 CQ]\r\nX\r\n\x1A"
                                                            "CQ >.")
                                              << 0 << 2;
    }
    void checkPhraseFile_reportsFirstError() {
        QFETCH(QByteArray, text);
        QFETCH(int, error);
        QFETCH(int, line);
        const script::ScriptCheck check = test::checkBytes(script::CheckPhraseFile, text);
        QCOMPARE(check.Result.ErrorCode, error);
        QCOMPARE(check.LineNumber, line);
    }

    void phraseErrorText_isTheMessageOfTheNumber_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addRow("1") << 1 << "Maximum line length is 80 characters.";
        QTest::addRow("14") << 14 << "Can't find topic reference.";
        // Number 10 still has its text although blanks inside a title pass the checker.
        QTest::addRow("10, reported by no rule") << 10 << "Spaces are not allowed in header title.";
        // Numbers outside 1 to 14 share one text, filled with blanks to 51 characters: 20 of text
        // and 31 blanks.
        QTest::addRow("0 has no message") << 0 << QString("Unknown phrase error").leftJustified(51, ' ');
        QTest::addRow("15 has no message") << 15 << QString("Unknown phrase error").leftJustified(51, ' ');
    }
    void phraseErrorText_isTheMessageOfTheNumber() {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(script::PhraseErrorText(error)), text);
    }
};

QTEST_GUILESS_MAIN(TestScriptCheckPhrases)
#include "test_script_check_phrases.moc"
