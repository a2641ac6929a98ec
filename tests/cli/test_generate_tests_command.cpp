#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::test;

namespace {

QStringList testSets(const QString& base, int count) {
    QStringList names;
    for (int k = 0; k < count; ++k) {
        for (const char* ext : {".ANS", ".QST", ".TST"}) {
            names << base + QChar('A' + k) + ext;
        }
    }
    names.sort();
    return names;
}

} // namespace

class TestGenerateTestsCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    ProcessResult taviq(const QStringList& arguments, const QByteArray& input = {}) {
        return runProcess(binPath("taviq"), QStringList{"generate-tests"} + arguments, m_dir.path(), input);
    }

    // The run's scripts, no required characters, and the shipped example templates.
    QStringList runScripts() const {
        return {"--phrases",  fixturePath("written_tests/RUN.PHR"),
                "--topics",   fixturePath("written_tests/RUN.TOP"),
                "--require",  "",
                "--template", "TEMPLATE.TPL",
                "--seed",     "42"};
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // The files a run made: everything but the templates and the settings file.
    QStringList made() const {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll("TEMPLATE.TPL");
        names.removeAll("TEMPLATE.TPA");
        names.removeAll("TAVIQ.INI");
        return names;
    }

private slots:
    void init() {
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(m_dir.filePath(name));
        }
        writeBytes(file("TEMPLATE.TPL"), readBytes(distPath("TEMPLATE.TPL")));
        writeBytes(file("TEMPLATE.TPA"), readBytes(distPath("TEMPLATE.TPA")));
    }

    void usageErrors_writeNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("count 0") << QStringList{"--count", "0"} << "--count";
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
        const ProcessResult result = taviq(runScripts() + arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        QCOMPARE(made(), QStringList());
    }

    void missingAnswerTemplate_isAUsageError() {
        QFile::remove(file("TEMPLATE.TPA"));
        const ProcessResult result = taviq(runScripts());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("TEMPLATE.TPA"), result.err.constData());
        QCOMPARE(made(), QStringList());
    }

    void success_writesExactlyTheTestSets_data() {
        QTest::addColumn<int>("count");
        QTest::addRow("one set") << 1;
        QTest::addRow("26 sets, A to Z") << 26;
    }
    void success_writesExactlyTheTestSets() {
        QFETCH(int, count);
        const ProcessResult result = taviq(runScripts() + QStringList{"--count", QString::number(count)});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(made(), testSets("TEMPLAT", count));
    }

    void settings_giveTheDefaultsAndAreNeverChanged() {
        // Fill in the Blanks (flag 2), three tests, speed codes 18,10 from the settings file.
        const QByteArray ini = "[Taviq]\r\nCheckFlags=1\r\nCheckCharacters=CQDEK\r\nTestNum=3\r\nTestFormatFlags=2\r\n"
                               "EmbedSpeedCodes=1\r\nCharacterSpeed=18\r\nCodeSpeed=10\r\n";
        writeBytes(file("TAVIQ.INI"), ini);
        const ProcessResult result =
            taviq({"--settings", file("TAVIQ.INI"), "--phrases", fixturePath("written_tests/RUN.PHR"), "--topics",
                   fixturePath("written_tests/RUN.TOP"), "--template", "TEMPLATE.TPL"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(made(), testSets("TEMPLAT", 3));
        QCOMPARE(readBytes(file("TAVIQ.INI")), ini);
        QVERIFY(readBytes(file("TEMPLATC.QST")).startsWith("@18,10\r\nCQ CQ DE "));
        const QByteArray test = readBytes(file("TEMPLATA.TST"));
        QVERIFY2(test.contains("CQ CQ DE ") && test.contains("RST ___"), test.constData());
        QVERIFY(readBytes(file("TEMPLATA.ANS")).contains("Zembrit speed details:\r\n"));
    }

    void formats_combineAndOverrideTheSettings() {
        const ProcessResult result =
            taviq(runScripts() + QStringList{"--format", "qa", "--format", "fib", "--qso-on-answers", "--no-speed"});
        QCOMPARE(result.exitCode, 0);
        const QByteArray test = readBytes(file("TEMPLATA.TST"));
        const QByteArray answers = readBytes(file("TEMPLATA.ANS"));
        const QByteArray code = readBytes(file("TEMPLATA.QST"));
        QVERIFY2(test.contains(" 1) CALL\t 1) ") && test.contains("CQ CQ DE ______"), test.constData());
        QVERIFY(!test.contains("\tA "));
        QVERIFY(answers.contains(" 3) NAME\t 3) "));
        QCOMPARE(answers.count(code), 1);
        QVERIFY(!answers.contains("Zembrit"));
    }

    void fixedSeed_makesTheSameSetsAgain() {
        QVERIFY(taviq(runScripts() + QStringList{"--count", "2"}).exitCode == 0);
        QMap<QString, QByteArray> first;
        for (const QString& name : made()) {
            first[name] = readBytes(file(name));
        }
        QVERIFY(taviq(runScripts() + QStringList{"--count", "2"}).exitCode == 0);
        for (const QString& name : made()) {
            QCOMPARE(readBytes(file(name)), first.value(name));
        }
    }

    void qsoThatCannotBeGenerated_exitsWithOne() {
        const ProcessResult result = taviq(runScripts() + QStringList{"--require", "%", "--on-missing", "replace"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("Could not generate a QSO "), result.err.constData());
        QVERIFY(!QFile::exists(file("TEMPLATA.TST")));
    }

    // The user gave test B up: no error for it and no file of it; set A is whole.
    void abortInThePrompt_keepsTheTestsBeforeItAndNothingOfTheAbortedOne() {
        const ProcessResult result =
            taviq(runScripts() + QStringList{"--require", "%", "--on-missing", "ask", "--count", "3"}, "i\na\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(!result.err.contains("Could not generate test "), result.err.constData());
        QCOMPARE(made(), testSets("TEMPLAT", 1));
    }
};

QTEST_GUILESS_MAIN(TestGenerateTestsCommand)
#include "test_generate_tests_command.moc"
