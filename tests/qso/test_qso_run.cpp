// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/output_file.h"
#include "qso/qso_run.h"
#include "support/bytes_of.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace settings = taviq::settings;
namespace fs = std::filesystem;
using namespace taviq;
using namespace taviq::qso;
using namespace taviq::test;

namespace {

// Scripts and settings hold plain strings, so the QString path is converted here once.
std::string fixture(const char* name) {
    return taviq::test::fixturePath(name).toStdString();
}

// Records what the run shows and answers the prompt from a queue (closed when it runs out).
struct FakeUi final : MessageOwner, MissingPrompt, NumberDisplay, QsoCounter {
    // errors, prompts and numbers keep the shown texts in call order. A test can therefore compare
    // a whole run with one list, including that nothing more was shown.
    QStringList errors, prompts, numbers;
    // moves gets one entry for each QSO the run turns to, while numbers also grows with each
    // failed attempt. Comparing the two tells a new QSO from a new attempt at the same one.
    QList<int> answers, moves;

    void showError(const std::string& text) override { errors << QString::fromStdString(text); }
    int ask(const std::string& text) override {
        prompts << QString::fromStdString(text);
        // An empty queue gives 0, the answer that stands for a closed prompt. A test that queues
        // too few answers thus sees skipped QSOs instead of a hang.
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
    void showNumber(const std::string& text) override { numbers << QString::fromStdString(text); }
    void moveTo(int number) override { moves << number; }
    // One object plays all three roles. The QsoCounter role is left out because RunQsoGeneration
    // takes the counter as an argument of its own and ProduceQso takes none.
    QsoRunUi ui() { return {*this, *this, *this}; }
};

// Each value is a separate bit, which settingsFor takes apart into the four settings.
enum Action { Replace = 1, Warn = 2, NoAction = 4, Ask = 8 };

// Builds settings for the script pair qso/<scripts>.phr and .top. Fields not set here keep their
// defaults, and the tests rely on some of them, such as the number of attempts and the speeds.
settings::ProgramSettings settingsFor(const char* scripts, int checkFlags, const char* required) {
    settings::ProgramSettings s;
    s.Phrases = fixture((std::string("qso/") + scripts + ".phr").c_str());
    s.Topics = fixture((std::string("qso/") + scripts + ".top").c_str());
    // Each setting receives its own bit as 0 or 1. For Ask = 8 the shifts give 0, 0, 0 and 8 >> 3
    // = 1, so MissingShowMessage alone is set.
    s.MissingReplaceQso = checkFlags & 1;
    s.MissingInsertWarning = (checkFlags >> 1) & 1;
    s.MissingNoAction = (checkFlags >> 2) & 1;
    s.MissingShowMessage = (checkFlags >> 3) & 1;
    // The characters become a set, so their order in the argument does not matter: "KJ" is
    // reported as J K.
    s.CheckCharacters = common::CharSet::of(required);
    return s;
}

// What the "fixed" scripts give for phrase class 1, whatever the seed. It is 25 characters long
// and, with the two line ends after it, takes 29 bytes in the file.
const std::string kFixedQso = "CQ CQ DE G4ABC UR RST 599";

} // namespace

// Qt Test calls the private slots one after another on a single object, and runs a slot once per
// row when a slot of the same name ending in _data exists.
class TestQsoRun : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class, so files left by one are still there for the next. Tests
    // that need a known set of files work in a subfolder or in a QTemporaryDir of their own.
    QTemporaryDir m_dir;
    fs::path tempFile() const { return fs::path(m_dir.path().toStdString()) / "QSO.TMP"; }

    // Makes a new generator for each call, so two calls with the same seed and settings draw the
    // same QSOs. The output goes to the same tempFile() each time and replaces what an earlier run
    // left there.
    QsoRunResult run(const settings::ProgramSettings& settings, int count, FakeUi& ui, int phraseClass = 1,
                     std::uint32_t seed = 1) {
        common::Random random(seed);
        return RunQsoGeneration(settings, count, phraseClass, tempFile(), ui.ui(), ui, random);
    }

private slots:
    void twoQsos_areSeparatedByAnEmptyLine() {
        FakeUi ui;
        const QsoRunResult result = run(settingsFor("fixed", Replace, "CQ"), 2, ui);
        QCOMPARE(result.written, 2);
        QVERIFY(!result.failed && !result.aborted && result.canCommit());
        // The empty line follows each QSO, the last one included, so it is an ending and not just
        // a separator.
        QCOMPARE(readBytes(tempFile()), bytesOf(kFixedQso + "\r\n\r\n" + kFixedQso + "\r\n\r\n"));
        QCOMPARE(ui.moves, QList<int>({1, 2}));
        // A number is shown when its QSO begins and again, without an attempt count, once the QSO
        // is accepted. Two QSOs that succeed at once therefore give four entries.
        QCOMPARE(ui.numbers, QStringList({"1", "1", "2", "2"}));
        QVERIFY(ui.errors.isEmpty());
    }

    void theClassChoosesTheSections() {
        FakeUi ui;
        // With no characters required nothing can be lacking, so Replace accepts the first attempt
        // and the text depends on the phrase class alone.
        run(settingsFor("fixed", Replace, ""), 1, ui, 2);
        QCOMPARE(readBytes(tempFile()), bytesOf(kFixedQso + " NAME JOHN\r\n\r\n"));
    }

    void speedLine_standsOnceAtTheTop() {
        settings::ProgramSettings settings = settingsFor("fixed", Replace, "");
        settings.EmbedSpeedCodes = 1;
        settings.CharacterSpeed.setPosition(18);
        settings.CodeSpeed.setPosition(10);
        FakeUi ui;
        run(settings, 2, ui);
        // The speed line ends in a single line end with no empty line after it, and is not
        // repeated before the second QSO.
        QCOMPARE(readBytes(tempFile()), bytesOf("@18,10\r\n" + kFixedQso + "\r\n\r\n" + kFixedQso + "\r\n\r\n"));
    }

    void actions_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("required");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray qso = bytesOf(kFixedQso);
        // The warning lists the characters in set order, each followed by a space, on a line
        // starting with @. It stands between the QSO's own line end and the empty lines that close
        // it.
        QTest::addRow("warn, J and K missing")
            << int(Warn) << QByteArray("KJ") << qso + "\r\n@Not in this QSO: J K \r\n\r\n\r\n";
        // G and 4 both occur in the call G4ABC, so Warn adds no line.
        QTest::addRow("warn, nothing missing") << int(Warn) << QByteArray("G4") << qso + "\r\n\r\n";
        QTest::addRow("no action writes without warning") << int(NoAction) << QByteArray("KQ") << qso + "\r\n\r\n";
        QTest::addRow("no flag set acts as no action") << 0 << QByteArray("KQ") << qso + "\r\n\r\n";
        // Bit 16 lies outside the four that settingsFor reads, so all four settings become 0, just
        // as in the row above.
        QTest::addRow("CheckFlags=16 acts as no action") << 16 << QByteArray("Z") << qso + "\r\n\r\n";
    }

    void actions() {
        QFETCH(int, flags);
        QFETCH(QByteArray, required);
        QFETCH(QByteArray, expected);
        FakeUi ui;
        const QsoRunResult result = run(settingsFor("fixed", flags, required.constData()), 1, ui);
        QCOMPARE(result.written, 1);
        QCOMPARE(readBytes(tempFile()), expected);
        // Neither a warning nor a written QSO with gaps may open the prompt; that belongs to Ask.
        QVERIFY(ui.prompts.isEmpty());
        QVERIFY(ui.errors.isEmpty());
    }

    // The fixed text never holds Z, so each attempt fails. The limit of 11 comes from the default
    // settings, since the test sets no QsoAttempts.
    void replace_failsElevenTimesThenEndsTheRun() {
        settings::ProgramSettings settings = settingsFor("fixed", Replace, "Z");
        settings.EmbedSpeedCodes = 1;
        FakeUi ui;
        const QsoRunResult result = run(settings, 3, ui);
        QVERIFY(result.failed);
        QCOMPARE(result.written, 0);
        // Three QSOs were asked for, but the counter never reaches 2: a QSO that cannot be made
        // ends the run instead of being skipped.
        QCOMPARE(ui.moves, QList<int>({1}));
        // The first entry is the plain number, then one follows after each failed attempt with the
        // count so far in brackets. The closing plain number is absent because no attempt was
        // accepted.
        QCOMPARE(ui.numbers, QStringList({"1", "1[1]", "1[2]", "1[3]", "1[4]", "1[5]", "1[6]", "1[7]", "1[8]", "1[9]",
                                          "1[10]", "1[11]"}));
        QCOMPARE(ui.errors, QStringList({"Could not generate a QSO number 1: none of its 11 attempts held Z, which "
                                         "Character Checking requires of every QSO."}));
        // The speed line is written before the first QSO is tried, so the file is not empty. That
        // is why canCommit() must go by the QSOs written and not by the file's size.
        QCOMPARE(readBytes(tempFile()), QByteArray("@5,5\r\n"));
        QVERIFY(!result.canCommit()); // no QSO: the QSO file is kept
    }

    void replace_givesUpAfterTheAttemptsSetAndSaysWhatWasMissing_data() {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("required");
        QTest::addColumn<QString>("error");
        // WX draws SUNNY or RAIN: neither holds Z; each lacks one of R and S.
        QTest::addRow("one attempt") << 1 << "Z"
                                     << "Could not generate a QSO number 1: none of its 1 attempts held Z, which "
                                        "Character Checking requires of every QSO.";
        // W stands in WX and so in every attempt. The message therefore names Z alone, although
        // both were required.
        QTest::addRow("what no attempt held")
            << 4 << "WZ"
            << "Could not generate a QSO number 1: none of its 4 attempts held Z, which Character Checking requires "
               "of every QSO.";
        // SUNNY lacks R and RAIN lacks S, so no attempt passes, yet neither letter is absent from
        // all of them. This calls for the other wording, and 30 draws leave room for both words to
        // come up.
        QTest::addRow("what each lacked in turn")
            << 30 << "RS"
            << "Could not generate a QSO number 1: each of its 30 attempts lacked some of R S, which Character "
               "Checking requires of every QSO.";
    }
    void replace_givesUpAfterTheAttemptsSetAndSaysWhatWasMissing() {
        QFETCH(int, attempts);
        QFETCH(QString, required);
        QFETCH(QString, error);
        settings::ProgramSettings settings = settingsFor("weather", Replace, required.toLatin1().constData());
        settings.QsoAttempts = attempts;
        FakeUi ui;
        // Seed 7 is fixed so that the draws, and with them the choice of message, are the same
        // each time.
        const QsoRunResult result = run(settings, 2, ui, 1, 7);
        QVERIFY(result.failed);
        // One plain number and one entry per failed attempt: 30 attempts give 31 entries.
        QCOMPARE(ui.numbers.size(), 1 + attempts);
        QCOMPARE(ui.errors, QStringList{error});
    }

    void replace_keepsTheFirstAttemptThatHasEverything() {
        // WX draws SUNNY or RAIN; only RAIN holds the required R.
        bool sawReplacement = false;
        // Each seed starts a run of its own. A first draw of RAIN is kept at once; a first draw of
        // SUNNY shows "1[1]" and is drawn again until RAIN comes.
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            FakeUi ui;
            const QsoRunResult result = run(settingsFor("weather", Replace, "R"), 1, ui, 1, seed);
            QCOMPARE(result.written, 1);
            QCOMPARE(readBytes(tempFile()), QByteArray("WX RAIN\r\n\r\n"));
            QCOMPARE(ui.numbers.last(), QString("1"));
            sawReplacement = sawReplacement || ui.numbers.contains("1[1]");
        }
        // Guards the loop itself: if every seed had drawn RAIN first, the checks above would pass
        // without one replacement having taken place.
        QVERIFY(sawReplacement);
    }

    void fixedSeed_makesTheRunReproducible() {
        FakeUi ui;
        // NoAction accepts every draw, so the 20 QSOs show the plain sequence of the generator.
        run(settingsFor("weather", NoAction, ""), 20, ui, 1, 42);
        const QByteArray first = readBytes(tempFile());
        run(settingsFor("weather", NoAction, ""), 20, ui, 1, 42);
        QCOMPARE(readBytes(tempFile()), first);
        // Both words must occur, or two equal files would prove nothing about the random draws.
        QVERIFY(first.contains("SUNNY") && first.contains("RAIN"));
    }

    void ask_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("aborted");
        // Copied into int because the queue of FakeUi also has to hold 0, the closed prompt.
        const int abort = MissingPrompt::Abort, retry = MissingPrompt::Retry, ignore = MissingPrompt::Ignore;
        QTest::addRow("ignore writes each QSO") << QList<int>{ignore, ignore, ignore} << 3 << 3 << false;
        // QSO 1 uses up retry, retry and ignore, then QSOs 2 and 3 take one ignore each: five
        // prompts for three QSOs written.
        QTest::addRow("retry makes the same QSO again")
            << QList<int>{retry, retry, ignore, ignore, ignore} << 5 << 3 << false;
        // The first QSO is written despite its gaps. Abort at the second drops that one and asks
        // nothing about the third, hence two prompts and one QSO.
        QTest::addRow("abort ends the run, earlier QSOs stay") << QList<int>{ignore, abort} << 2 << 1 << true;
        // QSOs 1 and 3 are dropped and 2 is written. Unlike Abort, a closed prompt lets the run go
        // on to the next number.
        QTest::addRow("closed prompt skips the QSO") << QList<int>{0, ignore, 0} << 3 << 1 << false;
    }

    void ask() {
        QFETCH(QList<int>, answers);
        QFETCH(int, prompts);
        QFETCH(int, written);
        QFETCH(bool, aborted);
        FakeUi ui;
        ui.answers = answers;
        // None of Z, K and J occurs in the fixed text, so every attempt reaches the prompt and the
        // answers alone decide what happens.
        const QsoRunResult result = run(settingsFor("fixed", Ask, "ZKJ"), 3, ui);
        QCOMPARE(ui.prompts.size(), prompts);
        QCOMPARE(ui.prompts.first(), QString("Characters missing from QSO number 1:  J  K  Z"));
        QCOMPARE(result.written, written);
        QCOMPARE(result.aborted, aborted);
        // Stopping at the user's wish counts as aborted, not as failed.
        QVERIFY(!result.failed);
        std::string expected;
        for (int i = 0; i < written; ++i) {
            expected += kFixedQso + "\r\n\r\n";
        }
        // Skipped, retried and aborted attempts must leave no bytes behind, so the file is exactly
        // the written QSOs.
        QCOMPARE(readBytes(tempFile()), bytesOf(expected));
    }

    void ask_nothingMissing_writesWithoutAsking() {
        FakeUi ui;
        QCOMPARE(run(settingsFor("fixed", Ask, "CQ"), 2, ui).written, 2);
        QVERIFY(ui.prompts.isEmpty());
    }

    void promptText_takesFourCharactersOfTheNumber() {
        // The number "12[1]" is cut to "12[1", which loses the closing bracket. The characters
        // come in set order, two spaces before each, and the lower-case a is not listed.
        QCOMPARE(MissingPromptText("12[1]", common::CharSet::of("a?*")),
                 std::string("Characters missing from QSO number 12[1:  *  ?"));
    }

    void missingScript_isReportedForEveryQso_data() {
        QTest::addColumn<bool>("phrasesMissing");
        QTest::addColumn<QString>("message");
        QTest::addRow("phrase file") << true
                                     << "Could not open file *.PHR script file: Could not read "
                                        "/nonexistent/TAVIQ.XXX: No such file or directory";
        QTest::addRow("topics file") << false
                                     << "Could not open file *.TOP script file: Could not read "
                                        "/nonexistent/TAVIQ.XXX: No such file or directory";
    }

    // One of the two paths is made unreadable, and the other stays valid so that the message must
    // name the right script. The run still goes through all three numbers, where a QSO that fails
    // under Replace would end it.
    void missingScript_isReportedForEveryQso() {
        QFETCH(bool, phrasesMissing);
        QFETCH(QString, message);
        settings::ProgramSettings settings = settingsFor("fixed", Replace, "");
        (phrasesMissing ? settings.Phrases : settings.Topics) = "/nonexistent/TAVIQ.XXX";
        settings.EmbedSpeedCodes = 1;
        FakeUi ui;
        const QsoRunResult result = run(settings, 3, ui);
        QCOMPARE(ui.errors, QStringList({message, message, message}));
        QVERIFY(result.scriptMissing);
        QCOMPARE(result.written, 0);
        QCOMPARE(readBytes(tempFile()), QByteArray("@5,5\r\n"));
    }

    // The files are called taviq.phr and Taviq.Top while the settings ask for upper case. On a
    // case-sensitive file system an exact lookup would find neither.
    void scripts_areFoundWhateverTheCaseOfTheirNames() {
        const fs::path folder = fs::path(m_dir.path().toStdString()) / "case";
        fs::create_directories(folder);
        fs::copy_file(fixture("qso/fixed.phr"), folder / "taviq.phr");
        fs::copy_file(fixture("qso/fixed.top"), folder / "Taviq.Top");
        settings::ProgramSettings settings = settingsFor("fixed", Replace, "");
        settings.Phrases = (folder / "TAVIQ.PHR").string();
        settings.Topics = (folder / "TAVIQ.TOP").string();
        FakeUi ui;
        QCOMPARE(run(settings, 1, ui).written, 1);
    }

    void scriptEditedBetweenQsos_isReadAgain() {
        const fs::path folder = fs::path(m_dir.path().toStdString()) / "edited";
        fs::create_directories(folder);
        fs::copy_file(fixture("qso/fixed.phr"), folder / "TAVIQ.PHR");
        writeBytes(folder / "TAVIQ.TOP", "[CALL]\r\nG4ABC\r\n[RST]\r\n599\r\n");
        settings::ProgramSettings settings = settingsFor("fixed", NoAction, "");
        settings.Phrases = (folder / "TAVIQ.PHR").string();
        settings.Topics = (folder / "TAVIQ.TOP").string();
        // Lives across all three calls of produce, as it would across a run, so a parsed script
        // from one call is at hand in the next.
        ScriptFiles scripts;
        FakeUi ui;
        common::Random random(1);
        // Output and state are new for each call; only the scripts and the generator carry over. A
        // difference between two results must therefore come from the script files.
        auto produce = [&] {
            StringWriter out;
            QsoState state;
            ProduceQso(QsoJob{settings, 1, "1", std::nullopt, nullptr, &scripts}, state, out, ui.ui(), random);
            return out.bytes();
        };
        QCOMPARE(bytesOf(produce()), bytesOf(kFixedQso + "\r\n\r\n"));
        // The same size and a new time, as an editor leaves a one-character change.
        const auto written = fs::last_write_time(folder / "TAVIQ.TOP");
        writeBytes(folder / "TAVIQ.TOP", "[CALL]\r\nG4XYZ\r\n[RST]\r\n599\r\n");
        // The time is set by hand because two writes in quick succession can get the same time
        // stamp, and the size has not changed either.
        fs::last_write_time(folder / "TAVIQ.TOP", written + std::chrono::seconds(1));
        QCOMPARE(bytesOf(produce()), bytesOf("CQ CQ DE G4XYZ UR RST 599\r\n\r\n"));
        // With the file gone, the copy parsed earlier must not be used in its place: the QSO stays
        // empty and the error is reported.
        fs::remove(folder / "TAVIQ.TOP");
        QCOMPARE(bytesOf(produce()), QByteArray());
        QCOMPARE(
            ui.errors,
            QStringList({QString::fromStdString("Could not open file *.TOP script file: Could not read " +
                                                (folder / "TAVIQ.TOP").string() + ": No such file or directory")}));
    }

    void temporaryFileThatCannotBeMade_isReported() {
        FakeUi ui;
        common::Random random(1);
        // The parent folder does not exist, so the file cannot be created and the one error has to
        // name the path.
        const QsoRunResult result =
            RunQsoGeneration(settingsFor("fixed", Replace, ""), 1, 1, "/nonexistent/QSO.TMP", ui.ui(), ui, random);
        QVERIFY(!result.canCommit());
        QCOMPARE(ui.errors.size(), 1);
        QVERIFY(ui.errors.first().contains("/nonexistent/QSO.TMP"));
    }

    void testMode_writesCodeTextAndWorkFiles() {
        const fs::path folder = m_dir.path().toStdString();
        settings::ProgramSettings settings = settingsFor("answers", Replace, "");
        // The last member receives an error text while the QSO is produced; it starts empty and
        // must still be empty afterwards.
        TestWorkFiles files{folder / "C.TML", folder / "C.TMQ", {}};
        const QsoJob job{settings, 9, "3", 'C', &files};
        QsoState state;
        FakeUi ui;
        StringWriter code;
        common::Random random(7);
        QCOMPARE(ProduceQso(job, state, code, ui.ui(), random), QsoOutcome::Written);
        QCOMPARE(files.error, std::string());
        // The script offers several reports and the seed picks one, so the pattern accepts any of
        // the four and captures the one drawn for the check of the answers below.
        const QRegularExpression codeText("^UR RST (579|599|449|339)\r\n\r\n$");
        const auto match = codeText.match(QString::fromStdString(code.bytes()));
        QVERIFY2(match.hasMatch(), code.bytes().c_str());
        // The drawn report is replaced by underscores, one for each of its three characters.
        // Unlike the code text, this file has no line end.
        QCOMPARE(readBytes(folder / "C.TMQ"), QByteArray("UR RST ___"));
        // The answer line holds the topic name, then the report that was really sent, then three
        // more choices. If 599 was drawn it must begin with RST>599. The pattern does not check
        // that the choices differ.
        const QRegularExpression answers("^RST>" + match.captured(1) + "(>(579|599|449|339)){3}\r\n$");
        QVERIFY2(answers.match(QString::fromLatin1(readBytes(folder / "C.TML"))).hasMatch(),
                 readBytes(folder / "C.TML").constData());
    }

    void commit_replacesTheQsoFile() {
        const fs::path folder = fs::path(m_dir.path().toStdString()) / "commit";
        fs::create_directories(folder);
        writeBytes(folder / "qso.tmp", "new");
        writeBytes(folder / "taviq.qso", "old");
        // Both names are given in upper case while the files are in lower case. The commit has to
        // find the existing files and put the new text under the name already on disk.
        QCOMPARE(CommitQsoFile(folder / "QSO.TMP", folder / "TAVIQ.QSO"), std::string());
        QCOMPARE(readBytes(folder / "taviq.qso"), QByteArray("new"));
        QVERIFY(!fs::exists(folder / "qso.tmp"));
        // On a case-sensitive file system a second file could appear beside the old one; this
        // makes sure it does not.
        QVERIFY(!fs::exists(folder / "TAVIQ.QSO"));
        // A QSO file that does not exist yet is created.
        writeBytes(folder / "QSO.TMP", "first");
        QCOMPARE(CommitQsoFile(folder / "QSO.TMP", folder / "today.qso"), std::string());
        QCOMPARE(readBytes(folder / "today.qso"), QByteArray("first"));
    }

    void commit_thatFails_keepsBothFiles() {
        const fs::path folder = fs::path(m_dir.path().toStdString()) / "commit_fails";
        // A folder that is not empty stands where the QSO file should go, and no file can be
        // renamed over that. It makes the commit fail without touching permissions.
        fs::create_directories(folder / "TAVIQ.QSO" / "inside");
        writeBytes(folder / "QSO.TMP", "new");
        const std::string error = CommitQsoFile(folder / "QSO.TMP", folder / "TAVIQ.QSO");
        QVERIFY(error.find("QSO.TMP") != std::string::npos);
        QCOMPARE(readBytes(folder / "QSO.TMP"), QByteArray("new"));
        QVERIFY(fs::is_directory(folder / "TAVIQ.QSO" / "inside"));
    }

    void commit_withoutTemporaryFile_leavesTheQsoFile() {
        const fs::path folder = fs::path(m_dir.path().toStdString()) / "commit_missing";
        fs::create_directories(folder);
        writeBytes(folder / "TAVIQ.QSO", "old");
        // A returned text that is not empty means failure; success is the empty string.
        QVERIFY(!CommitQsoFile(folder / "QSO.TMP", folder / "TAVIQ.QSO").empty());
        QCOMPARE(readBytes(folder / "TAVIQ.QSO"), QByteArray("old"));
    }

    // A write that fails (a full disk) ends the run at once, however many QSOs were asked
    // for, and the message says that the QSO file was kept.
    void fullDisk_stopsTheRunAtTheFirstFailedWrite() {
        settings::ProgramSettings settings = settingsFor("fixed", NoAction, "");
        settings.QSOFilename = "/home/op/TAVIQ.QSO";
        FakeUi ui;
        common::FailWritesAfterForTesting(100000);
        // The largest int as the count: a run that carried on after the failed write would
        // practically never end.
        const QsoRunResult result = run(settings, 2147483647, ui);
        // The limit holds for the whole process, so it is lifted before the first check. A failing
        // QVERIFY returns at once and would otherwise leave later tests unable to write.
        common::FailWritesAfterForTesting(std::nullopt);
        QVERIFY(!result.canCommit());
        // 164 KB at 29 bytes each make about 5,700 QSOs, so 10,000 leaves a margin while still
        // showing an early stop.
        QVERIFY2(ui.moves.size() < 10000, // 164 KB written and buffered, of 29-byte QSOs
                 qPrintable(QString::number(ui.moves.size())));
        // No QSO file was there before the run, and none is now.
        QCOMPARE(ui.errors, QStringList{QString::fromStdString("Could not write " + tempFile().string() +
                                                               ": No space left on device. No QSO file was "
                                                               "written to /home/op/TAVIQ.QSO.")});
    }

    // A run that put nothing in the QSO file's place says what became of it.
    void keptText_saysWhatBecameOfTheQsoFile_data() {
        QTest::addColumn<QString>("onDisk"); // empty: nothing there
        QTest::addColumn<QString>("expected");
        QTest::addRow("a QSO file") << "TAVIQ.QSO"
                                    << "No QSO was generated; the QSO file %1 was kept.";
        QTest::addRow("under another case") << "taviq.qso"
                                            << "No QSO was generated; the QSO file %1 was kept.";
        QTest::addRow("none yet") << ""
                                  << "No QSO was generated; no QSO file was written to %1.";
    }
    void keptText_saysWhatBecameOfTheQsoFile() {
        QFETCH(QString, onDisk);
        QFETCH(QString, expected);
        // A new folder for each row, so that the file of an earlier row cannot be taken for the
        // QSO file of this one.
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        if (!onDisk.isEmpty()) {
            writeBytes(folder / onDisk.toStdString(), "old QSOs\r\n");
        }
        const fs::path qsoFile = folder / "TAVIQ.QSO";
        // The message names the path that was asked for, even in the row where the file on disk is
        // spelled in lower case.
        QCOMPARE(QString::fromStdString(QsoFileKeptText(qsoFile)),
                 expected.arg(QString::fromStdString(qsoFile.string())));
    }

    // Putting the run's QSO.TMP in place of the QSO file the user chose.
    void commit_readOnlyQsoFile_isKeptAndSaysWhereTheNewQsosAre() {
        const fs::path qsoFile = fs::path(m_dir.path().toStdString()) / "RO.QSO";
        writeBytes(qsoFile, "old QSOs");
        // Replaces all permissions by read access for the owner. On POSIX systems a rename depends
        // on the folder's permissions and would still succeed, so the commit has to look at the
        // file itself.
        fs::permissions(qsoFile, fs::perms::owner_read);
        writeBytes(tempFile(), "new QSOs");
        QCOMPARE(CommitQsoFile(tempFile(), qsoFile), "Could not replace the QSO file " + qsoFile.string() +
                                                         ": the file is read-only. The new QSOs are kept in " +
                                                         tempFile().string() + ".");
        QCOMPARE(readBytes(qsoFile), QByteArray("old QSOs"));
        QCOMPARE(readBytes(tempFile()), QByteArray("new QSOs"));
        // No hidden working file may stay beside the QSO file after a refused commit.
        QCOMPARE(hiddenFiles(m_dir.path().toStdString()), std::vector<std::string>());
        // The folder is shared with the other tests, so both files are cleared away here.
        fs::remove(qsoFile);
        fs::remove(tempFile());
    }

    void commit_linkOrDevice_keepsWhatTheUserChose_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("link: its target is replaced") << "link";
        QTest::addRow("device: written through") << "device";
    }
    void commit_linkOrDevice_keepsWhatTheUserChose() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString(), qsoFile = folder / "TAVIQ.QSO", real = folder / "real.qso";
        if (kind == "link") {
            writeBytes(real, "old QSOs");
            // The target is relative and is resolved from the link's own folder, not from the
            // current directory.
            fs::create_symlink("real.qso", qsoFile);
        } else if (!makeNullDevice(qsoFile)) {
            // Making a device node usually needs special rights, so the row is skipped where the
            // system refuses.
            QSKIP("device nodes cannot be made here");
        }
        writeBytes(folder / "QSO.TMP", "new QSOs");
        QCOMPARE(CommitQsoFile(folder / "QSO.TMP", qsoFile), std::string());
        if (kind == "link") {
            // Renaming over the link would have turned it into a plain file and left real.qso with
            // the old text.
            QVERIFY(fs::is_symlink(qsoFile));
            QCOMPARE(readBytes(real), QByteArray("new QSOs"));
        } else {
            // The null device keeps nothing to read back, so the test checks that the node is
            // still a device and was not replaced by a file.
            QVERIFY(fs::is_character_file(qsoFile));
        }
        QVERIFY(!fs::exists(folder / "QSO.TMP"));
        QCOMPARE(hiddenFiles(folder), std::vector<std::string>());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestQsoRun)
#include "test_qso_run.moc"
