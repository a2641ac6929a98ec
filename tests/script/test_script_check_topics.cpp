// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_paths.h"
#include "test_script_check_support.h"

#include <QTest>

using namespace taviq;
using taviq::test::dos;

// Pins down the topics checker: the first error of a file, its line number, the order in which the
// header rules apply, and the message for an error number. The table rows are written to a
// temporary file and checked once each. Section names build up as the checker goes down the file,
// so rows with several sections depend on the order of those sections. One test leaves the table
// to show how the file itself is found.
class TestScriptCheckTopics : public QObject {
    Q_OBJECT

private slots:
    void checkTopicsFile_reportsFirstError_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        const QByteArray line40 = "[AB]\r\n" + QByteArray(40, 'x');

        // A topics file needs at least one section, so an empty file or one with comments alone
        // gives 10. The phrase checker accepts both.
        QTest::addRow("empty file") << QByteArray() << 10 << 0;
        QTest::addRow("comments only, line count is the number of lines") << dos({";A", ";B", ";C"}) << 10 << 3;
        QTest::addRow("final line end adds no line") << QByteArray(";A\r\n;B\r\n") << 10 << 2;
        QTest::addRow("blank line before the first header") << dos({"", "[AB]", "X"}) << 12 << 1;
        QTest::addRow("topic line before the first header") << dos({";C", "X", "[AB]"}) << 12 << 2;
        // The blank line fills the section [AB]. Without it the header [CD] would follow directly
        // and give 3.
        QTest::addRow("blank line after a header is a topic") << dos({"[AB]", "", "[CD]", "X"}) << 0 << 4;
        QTest::addRow("last header without topics") << dos({"[AB]", "X", "[CD]"}) << 0 << 3;
        QTest::addRow("line of 40 characters") << line40 << 0 << 2;
        QTest::addRow("line of 41 characters") << line40 + "x" << 1 << 2;
        QTest::addRow("comment of 41 characters") << dos({"[AB]", ";" + QByteArray(40, 'c')}) << 1 << 2;
        QTest::addRow("line of 90 characters") << dos({"[AB]", QByteArray(90, 'x')}) << 1 << 2;
        QTest::addRow("header after header") << dos({"[AB]", "[CD]", "X"}) << 3 << 2;
        QTest::addRow("comment keeps the header flag") << dos({"[AB]", ";C", "[CD]", "X"}) << 3 << 3;
        QTest::addRow("names compared after upper-casing") << dos({"[ab]", "x", "[AB]", "y"}) << 13 << 3;
        QTest::addRow("lower-case file passes") << dos({"[name]", "john"}) << 0 << 2;
        QTest::addRow("one-letter name") << dos({"[A]", "X"}) << 11 << 1;
        QTest::addRow("empty name") << dos({"[]", "X"}) << 4 << 1;
        QTest::addRow("bracket alone") << dos({"["}) << 4 << 1;
        QTest::addRow("name starts with a digit") << dos({"[1AB]", "X"}) << 4 << 1;
        // The blank is looked for in the whole line, even behind the closing bracket, so a note
        // after a header is refused.
        QTest::addRow("blank in a header") << dos({"[NAME] ;note", "X"}) << 6 << 1;
        QTest::addRow("hash in a header") << dos({"[NA#ME]", "X"}) << 15 << 1;
        // This row and the two below fix the order of the header tests: blank 6, hash 15, header
        // after header 3, first letter 4. Each text breaks two rules and expects the one tested
        // earlier.
        QTest::addRow("blank is found before hash") << dos({"[A #B]", "X"}) << 6 << 1;
        QTest::addRow("hash is found before header after header") << dos({"[AB]", "[C#D]"}) << 15 << 2;
        QTest::addRow("header after header is found before the capital") << dos({"[AB]", "[1]"}) << 3 << 2;
        QTest::addRow("text after the final bracket") << dos({"[NAME]X", "X"}) << 14 << 1;
        QTest::addRow("no closing bracket") << dos({"[NAME", "X"}) << 14 << 1;
        // Two different brackets matter. The line must end with ']', but the name stops at the
        // first one, so "[AB]CD]" defines AB and the later [AB] is a duplicate.
        QTest::addRow("name ends at the first bracket") << dos({"[AB]CD]", "X", "[AB]", "Y"}) << 13 << 3;
        QTest::addRow("text between brackets is ignored") << dos({"[AB]CD]", "X", "[CD]", "Y"}) << 0 << 4;
        QTest::addRow("bracket inside a topic line") << dos({"[AB]", "X[Y"}) << 2 << 2;
        QTest::addRow("tab in a header is no blank") << dos({"[A\tB]", "X"}) << 0 << 2;
        // A one-letter name is accepted in front of '>', although [A] alone gives 11.
        QTest::addRow("cross reference to a section above") << dos({"[CALL]", "X", "[A>CALL]", "Y"}) << 0 << 4;
        QTest::addRow("cross reference to a section below")
            << dos({"[CALL]", "X", "[RIG>XYZ]", "Y", "[XYZ]", "Z"}) << 9 << 3;
        QTest::addRow("cross reference to itself") << dos({"[TOWN>TOWN]", "X"}) << 9 << 1;
        // With TOWN already defined the reference could be resolved, but the name before the arrow
        // is now a duplicate, so 13 replaces the 9 of the row above.
        QTest::addRow("cross reference to itself when defined above")
            << dos({"[TOWN]", "X", "[TOWN>TOWN]", "Y"}) << 13 << 3;
        QTest::addRow("empty cross reference") << dos({"[CALL]", "X", "[AB>]", "Y"}) << 4 << 3;
        QTest::addRow("cross reference starts with a digit") << dos({"[CALL]", "X", "[AB>1CALL]"}) << 4 << 3;
        QTest::addRow("one-letter cross reference") << dos({"[CALL]", "X", "[AB>C]", "Y"}) << 8 << 3;
        QTest::addRow("cross reference not a full name") << dos({"[CALL]", "X", "[AB>CA]", "Y"}) << 9 << 3;
        QTest::addRow("cross-referenced name already defined")
            << dos({"[CALL]", "X", "[AB]", "Y", "[AB>CALL]", "Z"}) << 13 << 5;
        QTest::addRow("cross-referenced name counts as defined")
            << dos({"[CALL]", "X", "[AB>CALL]", "Y", "[AB]", "Z"}) << 13 << 5;
        QTest::addRow("section name before the arrow") << dos({"[CALL]", "X", "[>CALL]", "Y"}) << 4 << 3;
        QTest::addRow("bare LF ends a line") << QByteArray("[AB]\nX\n[AB]\nY") << 13 << 3;
        QTest::addRow("bare CR ends a line") << QByteArray("[AB]\rX\r[AB]\rY") << 13 << 3;
        QTest::addRow("Ctrl+Z ends the file") << QByteArray("[AB]\r\nX\r\n\x1A[AB]\r\n[CD]") << 0 << 2;
    }
    void checkTopicsFile_reportsFirstError() {
        QFETCH(QByteArray, text);
        QFETCH(int, error);
        QFETCH(int, line);
        const script::ScriptCheck check = test::checkBytes(script::CheckTopicsFile, text);
        QCOMPARE(check.Result.ErrorCode, error);
        QCOMPARE(check.LineNumber, line);
    }

    // The topics file is named by the program (TAVIQ.TOP, or derived from the phrase file).
    void fileIsFoundWhateverTheCaseOfItsName() {
        QTemporaryDir dir;
        // The repeated section is deliberate: error 13 can only come from the content, so it
        // proves that the lower-case file was opened under the capital name. A missing file would
        // give -1.
        test::writeBytes(dir.filePath("taviq.top").toStdString(), dos({"[AB]", "X", "[AB]"}));
        const script::ScriptCheck check = script::CheckTopicsFile(dir.filePath("TAVIQ.TOP").toStdString());
        QCOMPARE(check.Result.ErrorCode, 13);
        // Both front ends show the file that was read, and the core's message for the error.
        QCOMPARE(QString::fromStdString(check.CheckedFile.string()), dir.filePath("taviq.top"));
        QCOMPARE(check.Result.ErrorText, script::TopicErrorText(13));
    }

    void topicErrorText_isTheMessageOfTheNumber_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addRow("1") << 1 << "Maximum line length is 40 characters.";
        QTest::addRow("4") << 4 << "Section header must start with 'A' to 'Z'.";
        QTest::addRow("15, the longest") << 15 << "'#' is not allowed in topic section headers.";
        QTest::addRow("5, reported by no rule") << 5 << "Missing ']'.";
        QTest::addRow("0 has no message") << 0 << QString("Unknown topic error").leftJustified(51, ' ');
        QTest::addRow("16 has no message") << 16 << QString("Unknown topic error").leftJustified(51, ' ');
        // The checkers return -1 for a file that cannot be opened. It has no entry here, so a
        // caller that wants the cause must take it from ReadError.
        QTest::addRow("-1 has no message") << -1 << QString("Unknown topic error").leftJustified(51, ' ');
    }
    void topicErrorText_isTheMessageOfTheNumber() {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(script::TopicErrorText(error)), text);
    }
};

QTEST_GUILESS_MAIN(TestScriptCheckTopics)
#include "test_script_check_topics.moc"
