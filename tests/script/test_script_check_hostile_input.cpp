// SPDX-License-Identifier: GPL-3.0-or-later
// Both checkers on files that no script author writes on purpose: huge lines, NUL bytes,
// bytes 128-255, very long sections, files that disappear.

#include "test_script_check_support.h"

#include <QTest>

using namespace taviq;
using taviq::test::dos;

namespace {

// Puts CR LF before each copy of the line, not after it, so the text has count + 1 lines and no
// line end after the last. The rows below rely on that sum: 10000 copies under a header are 10001
// lines.
QByteArray manyLines(const QByteArray& header, const QByteArray& line, int count) {
    QByteArray text = header;
    for (int i = 0; i < count; ++i) {
        text += "\r\n" + line;
    }
    return text;
}

} // namespace

// Runs both script checkers on extreme input through one table and compares the first error and
// its line number. Qt Test calls each private slot and repeats it for the rows its _data slot
// adds. The "checker" column goes through checkerNamed, which takes anything but "topics" for the
// phrase checker, so a row must spell that name exactly. Error 0 means the text passed, and the
// line column then holds the number of lines read.
class TestScriptCheckHostileInput : public QObject {
    Q_OBJECT

private slots:
    void hostileFile_givesItsError_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        const QByteArray tenMegabytes(10 * 1024 * 1024, 'a');

        // Length is judged before position: this line also stands ahead of any header, which alone
        // would give 12 in a topics file or 2 in a phrase file, yet 1 is expected.
        QTest::addRow("topics: 10 MB on one line") << "topics" << tenMegabytes << 1 << 1;
        QTest::addRow("phrases: 10 MB on one line") << "phrases" << tenMegabytes << 1 << 1;
        QTest::addRow("topics: 10 MB line after a header") << "topics" << dos({"[AB]", tenMegabytes}) << 1 << 2;
        QTest::addRow("phrases: 10 MB line after a header") << "phrases" << dos({"[1:1 A]", tenMegabytes}) << 1 << 2;
        QTest::addRow("topics: only Ctrl+Z") << "topics" << QByteArray("\x1A[AB]\r\nX") << 10 << 0;
        QTest::addRow("phrases: only Ctrl+Z") << "phrases" << QByteArray("\x1A;") << 0 << 0;

        // The explicit size keeps the bytes after the NUL, since QByteArray would otherwise stop
        // at it. The count covers brackets and NUL: '[', 'A', NUL, 'B', ']' make 5.
        QTest::addRow("topics: NUL inside a name") << "topics" << dos({QByteArray("[A\0B]", 5), "X"}) << 0 << 2;
        QTest::addRow("topics: NUL line before a header") << "topics" << dos({QByteArray(3, '\0'), "[AB]"}) << 12 << 1;
        QTest::addRow("phrases: NUL inside a title") << "phrases" << dos({QByteArray("[1:1 A\0B]", 9), "X"}) << 0 << 2;
        QTest::addRow("phrases: NUL inside a reference")
            << "phrases" << dos({"[1:1 A]", QByteArray("CQ >NA\0ME", 9)}) << 13 << 2;
        QTest::addRow("phrases: NUL for the class") << "phrases" << dos({QByteArray("[1:\0 A]", 7)}) << 6 << 1;

        QTest::addRow("topics: name starting with byte 201") << "topics" << dos({"[\xC9TAT]", "X"}) << 4 << 1;
        QTest::addRow("topics: bytes 128-255 inside a name") << "topics" << dos({"[T\xC9T\xFF\x80]", "X"}) << 0 << 2;
        QTest::addRow("topics: bytes 128-255 are not upper-cased")
            << "topics" << dos({"[AB\xE9]", "X", "[AB\xC9]", "Y"}) << 0 << 4;
        QTest::addRow("topics: names equal up to a-z casing")
            << "topics" << dos({"[ab\xE9]", "X", "[AB\xE9]", "Y"}) << 13 << 3;
        // The literal is split after \xC9 because a hex escape takes every hex digit that follows,
        // and the C and A of CALL are hex digits.
        QTest::addRow("topics: cross reference starting with byte 201") << "topics"
                                                                        << dos({"[CALL]", "X",
                                                                                "[AB>\xC9"
                                                                                "CALL]",
                                                                                "Y"})
                                                                        << 4 << 3;
        QTest::addRow("phrases: title starting with byte 201") << "phrases" << dos({"[1:1 \xC9T]", "X"}) << 8 << 1;
        QTest::addRow("phrases: bytes 128-255 inside a title") << "phrases" << dos({"[1:1 T\xC9\xFF]", "X"}) << 0 << 2;
        // Byte 185 is '9' (57) plus 128, so code that drops the top bit or tests a signed char
        // wrongly could take it for a digit.
        QTest::addRow("phrases: byte 128+'9' as a pattern") << "phrases" << dos({"[1:1 A]", "CQ >\xB9\xC1"}) << 13 << 2;
        QTest::addRow("phrases: digit as a sequence of byte 185") << "phrases" << dos({"[\xB9:1 A]", "X"}) << 4 << 1;

        QTest::addRow("topics: section of 10,000 lines") << "topics" << manyLines("[AB]", "VALUE", 10000) << 0 << 10001;
        QTest::addRow("phrases: section of 10,000 lines")
            << "phrases" << manyLines("[1:1 A]", "CQ DE >CALL", 10000) << 0 << 10001;
        // The header and 39999 phrases fill 40000 lines, which puts the faulty one at 40001, above
        // 32767, the largest signed 16-bit number. The 70000 lines of the next row also exceed the
        // unsigned limit of 65535.
        QTest::addRow("phrases: error after 40,000 lines, beyond 16 bits")
            << "phrases" << manyLines("[1:1 A]", "CQ DE >CALL", 39999) + "\r\nCQ >." << 13 << 40001;
        QTest::addRow("topics: 70,000 lines counted without wrapping")
            << "topics" << manyLines("[AB]", "X", 69999) << 0 << 70000;
    }
    void hostileFile_givesItsError() {
        QFETCH(QString, checker);
        QFETCH(QByteArray, text);
        QFETCH(int, error);
        QFETCH(int, line);
        const script::ScriptCheck check = test::checkBytes(test::checkerNamed(checker), text);
        QCOMPARE(check.Result.ErrorCode, error);
        QCOMPARE(check.LineNumber, line);
        // The reported line has a fixed upper length, which the 10 MB rows would break if the
        // faulty line were copied whole.
        QVERIFY(check.Result.ErrorLine.size() <= script::kErrorFieldLength);
    }

    // A file checked once and then removed or replaced is reported as not openable, never
    // as the result of the earlier check.
    void fileGoneAfterACheck_cannotBeOpened_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<bool>("replacedByFolder");
        QTest::addRow("topics: deleted") << "topics" << false;
        QTest::addRow("phrases: deleted") << "phrases" << false;
        QTest::addRow("topics: replaced by a folder") << "topics" << true;
        QTest::addRow("phrases: replaced by a folder") << "phrases" << true;
    }
    void fileGoneAfterACheck_cannotBeOpened() {
        QFETCH(QString, checker);
        QFETCH(bool, replacedByFolder);
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("MY.SCR").toStdString();
        test::writeBytes(file, checker == "topics" ? dos({"[AB]", "X"}) : dos({"[1:1 A]", "X"}));
        // The first check must succeed, or the -1 below would not show that the second call went
        // back to the disk.
        QCOMPARE(test::checkerNamed(checker)(file).Result.ErrorCode, 0);
        // The file has to go first in the folder case too, because create_directory cannot make a
        // folder under a name that a file holds.
        std::filesystem::remove(file);
        if (replacedByFolder) {
            std::filesystem::create_directory(file);
        }
        const script::ScriptCheck check = test::checkerNamed(checker)(file);
        QCOMPARE(check.Result.ErrorCode, -1);
        QCOMPARE(check.LineNumber, 0);
    }
};

QTEST_GUILESS_MAIN(TestScriptCheckHostileInput)
#include "test_script_check_hostile_input.moc"
