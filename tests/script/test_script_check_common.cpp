// SPDX-License-Identifier: GPL-3.0-or-later
// What both checkers do alike: results on whole script files, the shown error line, the
// default files and files that cannot be opened. Each case runs once per checker.

#include "support/test_paths.h"
#include "test_script_check_support.h"

#include <QTest>

using namespace taviq;
using taviq::test::dos;

// Holds the phrase checker and the topics checker to the same behaviour: a data row names a
// checker, the test gets it as a function, runs it on a file or on bytes and compares the error
// code, the line number or the shown line. Code 0 means a clean script, and -1 a file that could
// not be opened. A rule that applies to one checker alone does not belong here.
class TestScriptCheckCommon : public QObject {
    Q_OBJECT

private slots:
    void scriptFiles_giveTheirResult_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        // The line number is checked for clean scripts too, so adding or removing lines in these
        // files changes the expected values.
        QTest::addRow("phrases: practice QSO script") << "phrases"
                                                      << "check/qso.phr" << 0 << 24;
        QTest::addRow("phrases: faulty script") << "phrases"
                                                << "check/bad_reference.phr" << 13 << 5;
        QTest::addRow("topics: practice QSO script") << "topics"
                                                     << "check/qso.top" << 0 << 36;
        QTest::addRow("topics: faulty script") << "topics"
                                               << "check/bad_cross_reference.top" << 9 << 3;
    }
    void scriptFiles_giveTheirResult() {
        QFETCH(QString, checker);
        QFETCH(QString, file);
        QFETCH(int, error);
        QFETCH(int, line);
        const script::ScriptCheck check = test::checkerNamed(checker)(test::fixturePath(file).toStdString());
        QCOMPARE(check.Result.ErrorCode, error);
        QCOMPARE(check.LineNumber, line);
    }

    // Every script shipped with the program passes its checker.
    void shippedScripts_pass_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QString>("pattern");
        QTest::addRow("phrases") << "phrases"
                                 << "*.PHR";
        QTest::addRow("topics") << "topics"
                                << "*.TOP";
    }
    void shippedScripts_pass() {
        QFETCH(QString, checker);
        QFETCH(QString, pattern);
        const QStringList scripts = test::shippedScripts(pattern);
        // With no scripts found the comparison below would pass without having checked anything,
        // so the row is reported as skipped instead.
        if (scripts.isEmpty()) {
            QSKIP("no script of this kind is shipped");
        }
        QCOMPARE(test::faultyShippedScripts(test::checkerNamed(checker), scripts), QStringList());
    }

    void errorLine_showsTheFaultyLine_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("errorLine");
        for (const char* checker : {"phrases", "topics"}) {
            // An empty file gives the checker no line to show, so its starting text stays: the 10
            // characters of "Error line" filled up with 41 spaces to 51.
            QTest::addRow("%s: empty file keeps the initial text", checker)
                << checker << QByteArray() << QByteArray("Error line").leftJustified(51, ' ');
        }
        QTest::addRow("phrases: clean file shows its last line")
            << "phrases" << dos({"[1:1 CQ]", "cq de >call"}) << QByteArray("CQ DE >CALL");
        // The line has 103 characters, of which 39 are shown: 3 letters and 36 of the 100 that
        // follow.
        QTest::addRow("phrases: long line shows its first 39 characters upper-cased")
            << "phrases" << dos({"[1:1 CQ]", "abc" + QByteArray(100, 'q')}) << "ABC" + QByteArray(36, 'Q');
        // The length is given because the bytes hold a NUL, at which a plain literal would end.
        // What follows the NUL is in the file but not in the shown line.
        QTest::addRow("phrases: NUL ends the shown text")
            << "phrases" << dos({"[1:1 CQ]", QByteArray("CQ\0>.", 5)}) << QByteArray("CQ");
        QTest::addRow("topics: comments only show the last comment")
            << "topics" << dos({";first", ";last one"}) << QByteArray(";LAST ONE");
        // Again 39 characters: the first 10 letters and 29 of the 80 after them.
        QTest::addRow("topics: long line shows its first 39 characters upper-cased")
            << "topics" << dos({"[AB]", "abcdefghij" + QByteArray(80, 'q')}) << "ABCDEFGHIJ" + QByteArray(29, 'Q');
        QTest::addRow("topics: NUL ends the shown text")
            << "topics" << dos({QByteArray("[A\0B]", 5)}) << QByteArray("[A");
        // Only the t between the two bytes is upper-cased. Upper-casing by a national character
        // set would change the bytes around it as well and fail here.
        QTest::addRow("topics: bytes 128-255 are kept") << "topics" << dos({"\xE9t\xE9"}) << QByteArray("\xE9T\xE9");
    }
    void errorLine_showsTheFaultyLine() {
        QFETCH(QString, checker);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, errorLine);
        QCOMPARE(test::errorLine(test::checkBytes(test::checkerNamed(checker), text)), errorLine);
    }

    void defaultFile_passes_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<int>("firstStringId");
        QTest::addRow("phrases") << "phrases" << script::kDefaultPhraseStrings;
        QTest::addRow("topics") << "topics" << script::kDefaultTopicsStrings;
    }
    void defaultFile_passes() {
        QFETCH(QString, checker);
        QFETCH(int, firstStringId);
        // The default script is put together from the program's strings, starting at the given
        // number, so a change to those texts that breaks the script's rules shows up here.
        const script::ScriptCheck check =
            test::checkBytes(test::checkerNamed(checker), test::defaultScript(firstStringId));
        QCOMPARE(check.Result.ErrorCode, 0);
        QCOMPARE(check.LineNumber, 12);
    }

    void fileThatCannotBeOpened_givesMinusOne_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("directory");
        QTest::addRow("phrases: missing") << "phrases"
                                          << "TAVIQ.PHR" << false;
        QTest::addRow("phrases: a directory") << "phrases"
                                              << "TAVIQ.PHR" << true;
        QTest::addRow("topics: missing") << "topics"
                                         << "TAVIQ.TOP" << false;
        QTest::addRow("topics: a directory") << "topics"
                                             << "TAVIQ.TOP" << true;
    }
    // A directory exists under the right name but cannot be read as a script, so checking only
    // that the path exists would not be enough.
    void fileThatCannotBeOpened_givesMinusOne() {
        QFETCH(QString, checker);
        QFETCH(QString, name);
        QFETCH(bool, directory);
        // A new folder for each row, removed at the end of the function, so the missing file is
        // truly missing.
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath(name).toStdString();
        if (directory) {
            std::filesystem::create_directory(file);
        }
        const script::ScriptCheck check = test::checkerNamed(checker)(file);
        QCOMPARE(check.Result.ErrorCode, -1);
        // No line was read, so the number stays 0 and the shown line keeps its starting text.
        QCOMPARE(check.LineNumber, 0);
        QCOMPARE(check.Result.ErrorLine, script::InitialErrorLine());
    }
};

// The checkers need no windows, so these tests also run where there is no display.
QTEST_GUILESS_MAIN(TestScriptCheckCommon)
#include "test_script_check_common.moc"
