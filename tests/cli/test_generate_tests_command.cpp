// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace taviq::test;

namespace {

// Runs the generate-tests command with copies of the shipped templates and checks its exit code,
// its messages and exactly which files it makes. Before each test init puts the templates in an
// emptied folder; the test then adds its options to runScripts and runs. Afterwards made lists
// what is new in the folder, and testSets gives the names a run of that many tests should leave. A
// run that is refused must leave made empty.
QStringList testSets(const QString& base, int count) {
    QStringList names;
    for (int k = 0; k < count; ++k) {
        // A set is three files that share a letter: k = 0 gives A and k = 25 gives Z, so count
        // must not go above 26.
        for (const char* ext : {".ANS", ".QST", ".TST"}) {
            names << base + QChar('A' + k) + ext;
        }
    }
    // made lists by name, and QCOMPARE on two lists also compares their order.
    names.sort();
    return names;
}

} // namespace

class TestGenerateTestsCommand : public QObject {
    Q_OBJECT

private:
    // The command name given here goes in front of the arguments of each run, so the tests pass
    // options only.
    CommandFolder m_folder{QStringList{"generate-tests"}};

    // The run's scripts, no required characters, and the shipped example templates.
    QStringList runScripts() const {
        // Tests append to this list, and a repeated option such as --template GONE.TPL is expected
        // to replace the value given here.
        return {"--phrases",  fixturePath("written_tests/RUN.PHR"),
                "--topics",   fixturePath("written_tests/RUN.TOP"),
                "--require",  "",
                "--template", "TEMPLATE.TPL",
                "--seed",     "42"};
    }
    // The files a run made: everything but the templates and the settings file.
    QStringList made() const {
        // Hidden files are listed too, so a temporary file left by a run makes the comparison
        // fail.
        QStringList names = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll("TEMPLATE.TPL");
        names.removeAll("TEMPLATE.TPA");
        names.removeAll("TAVIQ.INI");
        return names;
    }

private slots:
    // The templates are copied afresh each time, because one test deletes TEMPLATE.TPA. Both sit
    // in the folder under the same base name, as the command looks for the answer template beside
    // the one it is given.
    void init() {
        m_folder.clear();
        writeBytes(m_folder.file("TEMPLATE.TPL"), readBytes(distPath("TEMPLATE.TPL")));
        writeBytes(m_folder.file("TEMPLATE.TPA"), readBytes(distPath("TEMPLATE.TPA")));
    }

    void usageErrors_writeNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("count 0") << QStringList{"--count", "0"} << "--count";
        // Sets are lettered A to Z, so 26 is the most a run can make and 27 is the first count
        // refused.
        QTest::addRow("count 27") << QStringList{"--count", "27"} << "--count";
        QTest::addRow("unknown format") << QStringList{"--format", "essay"} << "--format";
        QTest::addRow("class 10") << QStringList{"--class", "10"} << "--class";
        QTest::addRow("code speed above character speed") << QStringList{"--speed", "10,18"} << "--speed";
        QTest::addRow("stray argument") << QStringList{"TEMPLATE.TPL"} << "TEMPLATE.TPL";
        QTest::addRow("missing phrase file") << QStringList{"--phrases", "GONE.PHR"} << "*.PHR";
        QTest::addRow("missing topics file") << QStringList{"--topics", "GONE.TOP"} << "*.TOP";
        QTest::addRow("missing test sheet template") << QStringList{"--template", "GONE.TPL"} << "GONE.TPL";
        QTest::addRow("settings file that does not exist") << QStringList{"--settings", "nosuch.ini"} << "nosuch.ini";
    }
    void usageErrors_writeNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const ProcessResult result = m_folder.run(runScripts() + arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        QCOMPARE(made(), QStringList());
    }

    // No option names TEMPLATE.TPA: it is found from --template TEMPLATE.TPL, and the error must
    // still name the file that is missing.
    void missingAnswerTemplate_isAUsageError() {
        QFile::remove(m_folder.file("TEMPLATE.TPA"));
        const ProcessResult result = m_folder.run(runScripts());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("TEMPLATE.TPA"), result.err.constData());
        QCOMPARE(made(), QStringList());
    }

    void success_writesExactlyTheTestSets_data() {
        QTest::addColumn<int>("count");
        // 1 and 26 are the two ends of the allowed count.
        QTest::addRow("one set") << 1;
        QTest::addRow("26 sets, A to Z") << 26;
    }
    void success_writesExactlyTheTestSets() {
        QFETCH(int, count);
        const ProcessResult result = m_folder.run(runScripts() + QStringList{"--count", QString::number(count)});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());
        // TEMPLATE gives up its last letter to the letter of the set, so the first set is TEMPLATA
        // and the 26th TEMPLATZ.
        QCOMPARE(made(), testSets("TEMPLAT", count));
    }

    void settings_giveTheDefaultsAndAreNeverChanged() {
        // Fill in the Blanks (flag 2), three tests, speed codes 18,10 from the settings file.
        const QByteArray ini = "[Taviq]\r\nCheckFlags=1\r\nCheckCharacters=CQDEK\r\nTestNum=3\r\nTestFormatFlags=2\r\n"
                               "EmbedSpeedCodes=1\r\nCharacterSpeed=18\r\nCodeSpeed=10\r\n";
        writeBytes(m_folder.file("TAVIQ.INI"), ini);
        // runScripts is not used here, since its --require would override the CheckCharacters of
        // the settings file.
        const ProcessResult result =
            m_folder.run({"--settings", m_folder.file("TAVIQ.INI"), "--phrases", fixturePath("written_tests/RUN.PHR"),
                          "--topics", fixturePath("written_tests/RUN.TOP"), "--template", "TEMPLATE.TPL"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(made(), testSets("TEMPLAT", 3));
        QCOMPARE(readBytes(m_folder.file("TAVIQ.INI")), ini);
        // TEMPLATC is the third and last set, so this also shows that the speed codes are not
        // written to the first set only.
        QVERIFY(readBytes(m_folder.file("TEMPLATC.QST")).startsWith("@18,10\r\nCQ CQ DE "));
        const QByteArray test = readBytes(m_folder.file("TEMPLATA.TST"));
        QVERIFY2(test.contains("CQ CQ DE ") && test.contains("RST ___"), test.constData());
        QVERIFY(readBytes(m_folder.file("TEMPLATA.ANS")).contains("Zembrit speed details:\r\n"));
    }

    // Two --format options add up: the one test sheet must hold both the numbered questions of qa
    // and the blanks of fib.
    void formats_combineAndOverrideTheSettings() {
        const ProcessResult result = m_folder.run(
            runScripts() + QStringList{"--format", "qa", "--format", "fib", "--qso-on-answers", "--no-speed"});
        QCOMPARE(result.exitCode, 0);
        const QByteArray test = readBytes(m_folder.file("TEMPLATA.TST"));
        const QByteArray answers = readBytes(m_folder.file("TEMPLATA.ANS"));
        const QByteArray code = readBytes(m_folder.file("TEMPLATA.QST"));
        QVERIFY2(test.contains(" 1) CALL\t 1) ") && test.contains("CQ CQ DE ______"), test.constData());
        QVERIFY(!test.contains("\tA "));
        QVERIFY(answers.contains(" 3) NAME\t 3) "));
        // With --qso-on-answers the whole text of the .QST file stands in the answers, once and
        // not once for each format.
        QCOMPARE(answers.count(code), 1);
        QVERIFY(!answers.contains("Zembrit"));
    }

    void fixedSeed_makesTheSameSetsAgain() {
        QVERIFY(m_folder.run(runScripts() + QStringList{"--count", "2"}).exitCode == 0);
        // The second run writes the same file names, so the first contents are kept in memory.
        QMap<QString, QByteArray> first;
        for (const QString& name : made()) {
            first[name] = readBytes(m_folder.file(name));
        }
        QVERIFY(m_folder.run(runScripts() + QStringList{"--count", "2"}).exitCode == 0);
        for (const QString& name : made()) {
            // For a name the first run did not make, value gives an empty array, so an extra file
            // with any content fails here.
            QCOMPARE(readBytes(m_folder.file(name)), first.value(name));
        }
    }

    void qsoThatCannotBeGenerated_exitsWithOne() {
        // The scripts never produce a %, so with replace all the attempts for test A fail, and no
        // sheet may be left for it.
        const ProcessResult result =
            m_folder.run(runScripts() + QStringList{"--require", "%", "--on-missing", "replace"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("Could not generate a QSO for test A: none of its 11 attempts held %"),
                 result.err.constData());
        QVERIFY(!QFile::exists(m_folder.file("TEMPLATA.TST")));
    }

    // The user gave test B up: no error for it and no file of it; set A is whole.
    void abortInThePrompt_keepsTheTestsBeforeItAndNothingOfTheAbortedOne() {
        // i accepts test A without its %, and a gives up at test B. Test C is never reached, so of
        // the three sets asked for only A's files may exist.
        const ProcessResult result =
            m_folder.run(runScripts() + QStringList{"--require", "%", "--on-missing", "ask", "--count", "3"}, "i\na\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(!result.err.contains("Could not generate test "), result.err.constData());
        QCOMPARE(made(), testSets("TEMPLAT", 1));
    }
};

// Needs no display, as the main function made here uses a QCoreApplication.
QTEST_GUILESS_MAIN(TestGenerateTestsCommand)
#include "test_generate_tests_command.moc"
