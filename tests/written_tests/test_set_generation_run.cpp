// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_ops.h"
#include "common/output_file.h"
#include "support/special_files.h"
#include "support/temp_folder.h"
#include "written_tests/set_generation_run.h"
#include "written_tests/work_files.h"
#include "written_tests_support.h"

#include <QTest>
#include <filesystem>
#include <map>
#include <set>

using namespace taviq;
using namespace taviq::written_tests;
using namespace taviq::test;
namespace fs = std::filesystem;

namespace {

// Keeps the texts in the order they were shown, so a test can compare the whole list and catch a
// message too many as well as a missing one. The list is not emptied between runs on the same
// folder; tests that run twice clear it themselves.
struct Messages final : qso::MessageOwner {
    void showError(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Answers the missing-character prompt with the given buttons in turn, then with Abort.
struct Prompt final : qso::MissingPrompt {
    std::vector<int> answers;
    int asked = 0;
    int ask(const std::string&) override {
        // With answers {Ignore, Abort}, the first call gives Ignore, the second Abort, and any
        // later call Abort again. The fallback keeps the index inside the vector, and with no
        // answers set the first question is already answered with Abort.
        const int answer = asked < static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(asked)] : Abort;
        ++asked;
        return answer;
    }
};

// Records the progress texts; the last entry shows how far a generation came, for example "1[11]"
// for test 1 at its 11th attempt.
struct Display final : qso::NumberDisplay {
    void showNumber(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Records each move, so a test can tell a counter moved once per test from one moved per attempt.
struct Counter final : qso::QsoCounter {
    void moveTo(int number) override { positions.push_back(number); }
    std::vector<int> positions;
};

// Stands for the progress window; "presses Cancel" while test cancelAt is being merged.
struct Progress final : TestProgress {
    // Steps are numbered from 1, so the default 0 matches no step and the merge runs to its end.
    int cancelAt = 0;
    // The -1 values stand until start() is called, which tells an unset range from a real one
    // starting at 1.
    int low = -1, high = -1;
    std::vector<int> steps;
    bool running = false, hidden = false;
    // Sets running again, so the same object can serve another merge after a cancelled one. The
    // recorded steps are not cleared and add up over several runs.
    void start(int l, int h) override {
        low = l;
        high = h;
        running = true;
    }
    // The step is recorded before running is cleared, so the cancelled test is itself in the list.
    // The merge still completes that set and stops before the next one: cancelAt 3 gives steps 1,
    // 2, 3.
    void step(int k) override {
        steps.push_back(k);
        if (k == cancelAt) {
            running = false;
        }
    }
    bool isRunning() const override { return running; }
    void finish() override { hidden = true; }
};

// A folder with the two example templates, the run's scripts and settings that point at them.
struct RunFolder : taviq::test::TempFolder {
    settings::ProgramSettings settings;
    Messages messages;
    Prompt prompt;
    Display display;
    Counter counter;
    Progress progress;
    // Shared by generate() and merge(), each call drawing on from where the last one stopped. The
    // seed is fixed, so two folders given the same settings and the same order of calls make the
    // same sets.
    common::Random random{12345u};

    explicit RunFolder(const char* templateName = "TEMPLATE") {
        taviq::test::copyFixtures(dir, {"RUN.PHR", "RUN.TOP"});
        // The template pair is stored under the requested name with unchanged content. The sets
        // take their names from the template's name, so the naming tests can vary it without
        // needing other templates.
        writeBytes(path / (std::string(templateName) + ".TPL"), readBytes(test::distPath("TEMPLATE.TPL")));
        writeBytes(path / (std::string(templateName) + ".TPA"), readBytes(test::distPath("TEMPLATE.TPA")));
        settings.Phrases = (path / "RUN.PHR").string();
        settings.Topics = (path / "RUN.TOP").string();
        settings.TestSheetTemplate = (path / (std::string(templateName) + ".TPL")).string();
        settings.CheckCharacters = common::CharSet::of("");
    }

    // Writes the first phase's work files into this folder, where merge() expects them; merge()
    // must therefore follow with a count no higher than the number of tests that were generated in
    // full.
    TestCodesResult generate(int count) {
        return GenerateTestCodes(settings, count, 9, path, {messages, prompt, display}, counter, random);
    }
    TestMergeResult merge(int count) { return MergeTestSets(settings, count, path, progress, messages, random); }

    // Lists the folder itself without going into subfolders. The names are kept in the case they
    // have on disk, and the set sorts them, so comparisons don't depend on the directory's own
    // order.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The files a run made: everything but the scripts and the templates.
    std::set<std::string> made() const {
        std::set<std::string> names = files();
        for (const char* given : {"RUN.PHR", "RUN.TOP"}) {
            names.erase(given);
        }
        // Matched by ending because the template's name differs between tests. Only the capital
        // endings the constructor writes are dropped.
        std::erase_if(names, [](const std::string& n) { return n.ends_with(".TPL") || n.ends_with(".TPA"); });
        return names;
    }
};

using SetFiles = std::map<std::string, QByteArray>;

// The files of sets A to the count-th in the folder.
SetFiles readSets(const fs::path& folder, int count) {
    SetFiles files;
    // Builds the names from the fixed base TEMPLAT, so it fits only runs with the default template
    // name. For k = 2 it reads TEMPLATB.QST, TEMPLATB.TST and TEMPLATB.ANS; a count of 3 gives
    // nine entries.
    for (int k = 1; k <= count; ++k) {
        for (const char* ext : {".QST", ".TST", ".ANS"}) {
            const std::string name = std::string("TEMPLAT") + TestLetter(k) + ext;
            files[name] = readBytes(folder / name);
        }
    }
    return files;
}

// A whole run of count sets into the folder, with its own fixed seed.
bool runInto(RunFolder& run, const fs::path& folder, int count, std::uint32_t seed) {
    // A fresh generator is used instead of run.random, so the result depends on the seed and not
    // on what the folder ran earlier. That lets a later run with seed 2 be compared byte for byte
    // with a reference made with seed 2.
    common::Random random(seed);
    const TestCodesResult codes =
        GenerateTestCodes(run.settings, count, 9, folder, {run.messages, run.prompt, run.display}, run.counter, random);
    // A failed first phase ends the run here, before any merge could touch the sets in the folder.
    if (!codes.Success) {
        return false;
    }
    return !MergeTestSets(run.settings, codes.TestsToMerge, folder, run.progress, run.messages, random).Failed;
}

// Every set is the old one or the new one, all three files of it.
void verifySetsWhole(const SetFiles& now, const SetFiles& before, const SetFiles& after, int count, int& newSets) {
    newSets = 0;
    for (int k = 1; k <= count; ++k) {
        int fromNew = 0, fromOld = 0;
        for (const char* ext : {".QST", ".TST", ".ANS"}) {
            const std::string name = std::string("TEMPLAT") + TestLetter(k) + ext;
            // A file whose bytes are the same in both runs is old and new at once. It counts for
            // neither side below, so it can't make a set look mixed.
            const bool isOld = now.at(name) == before.at(name), isNew = now.at(name) == after.at(name);
            QVERIFY2(isOld || isNew, name.c_str());
            fromOld += isOld && !isNew;
            fromNew += isNew && !isOld;
        }
        QVERIFY2(fromOld == 0 || fromNew == 0, (std::string("set ") + TestLetter(k) + " is mixed").c_str());
        // Counts sets and not files: three new files of one set add 1. The caller compares the sum
        // with the number of sets to tell a complete run from a partial one.
        newSets += fromNew > 0;
    }
}

// Gives the exact names a finished run must leave, three for each letter: base "TST" with count 26
// gives 78 names, from TSTA to TSTZ. The comparison is exact, so base must already be in capitals
// and cut to length.
std::set<std::string> testSets(const std::string& base, int count) {
    std::set<std::string> names;
    for (int k = 1; k <= count; ++k) {
        for (const char* ext : {".QST", ".TST", ".ANS"}) {
            names.insert(base + TestLetter(k) + ext);
        }
    }
    return names;
}

} // namespace

class TestSetGenerationRun : public QObject {
    Q_OBJECT

private slots:
    void run_namesTheSetsAfterTheTemplate_data() {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("base");
        QTest::addRow("TEMPLATE.TPL gives TEMPLATA") << "TEMPLATE" << 1 << "TEMPLAT";
        QTest::addRow("short names are not padded") << "TST" << 3 << "TST";
        QTest::addRow("26 tests use A to Z") << "TST" << 26 << "TST";
        QTest::addRow("lower-case template, capital sets") << "lesson" << 2 << "LESSON";
        // The 11 letters of EXAMINATION are cut to 7, and the test's letter makes the eighth:
        // EXAMINAA and EXAMINAB.
        QTest::addRow("long name cut to seven") << "EXAMINATION" << 2 << "EXAMINA";
    }
    void run_namesTheSetsAfterTheTemplate() {
        QFETCH(QString, templateName);
        QFETCH(int, count);
        QFETCH(QString, base);
        RunFolder run(templateName.toUtf8().constData());
        const TestCodesResult codes = run.generate(count);
        QVERIFY(codes.Success);
        QCOMPARE(codes.TestsAttempted, count);
        const TestMergeResult merged = run.merge(count);
        QCOMPARE(merged.SetsMerged, count);
        QVERIFY(!merged.Failed);
        QVERIFY(run.messages.shown.empty());
        // Exactly the sets: no work file (L.TMP, L.TML, L.TMQ) or temporary file is left.
        QCOMPARE(run.made(), testSets(base.toStdString(), count));
        // The progress range is checked along with the files: it runs from 1 to the number of
        // sets, and finish() must have been called at the end.
        QCOMPARE(run.progress.low, 1);
        QCOMPARE(run.progress.high, count);
        QVERIFY(run.progress.hidden);
    }

    void run_codeSourceIsTheQsoAndTheSheetsAskAboutIt() {
        RunFolder run;
        run.settings.FormatQuestionAnswer = 1;
        run.settings.FormatMultipleChoice = 0;
        run.settings.QsoOnAnswerSheets = 1;
        QVERIFY(run.generate(1).Success);
        // Both work files are read now because the merge removes them, and the finished sheets are
        // compared with these copies further down.
        const QByteArray tmp = readBytes(run.path / "A.TMP");
        const QByteArray tml = readBytes(run.path / "A.TML");
        QVERIFY2(tmp.startsWith("CQ CQ DE "), tmp.constData());
        QVERIFY(tmp.endsWith(" 73 SK\r\n\r\n"));
        QCOMPARE(tml.count('\n'), 3);
        QVERIFY(tml.startsWith("CALL>"));
        run.merge(1);
        QCOMPARE(readBytes(run.path / "TEMPLATA.QST"), tmp);
        const QByteArray answers = readBytes(run.path / "TEMPLATA.ANS");
        // The list entry begins with "CALL>", 5 characters long, and the answer runs to the next
        // '>'. For "CALL>XXXX>" that '>' is at index 9, so 9 - 5 = 4 characters are taken.
        const QByteArray call = tml.mid(5, tml.indexOf('>', 5) - 5);
        QVERIFY2(answers.contains(" 1) CALL\t 1) " + call + "\r\n"), answers.constData());
        QVERIFY(answers.contains("\r\n\r\n" + tmp));
        // The test sheet has underscores where the answer sheet has the call, at least as many as
        // the call has characters.
        QVERIFY(readBytes(run.path / "TEMPLATA.TST").contains(" 1) CALL\t 1) " + QByteArray(call.size(), '_')));
    }

    void run_withSpeedCodes_everyCodeSourceStartsWithTheSpeedLine() {
        RunFolder run;
        run.settings.EmbedSpeedCodes = 1;
        // The two positions have to come out in this order in the line "@18,10", which stands once
        // at the top of each code source, ahead of the QSO text.
        run.settings.CharacterSpeed.setPosition(18);
        run.settings.CodeSpeed.setPosition(10);
        QVERIFY(run.generate(3).Success);
        run.merge(3);
        for (const char* set : {"TEMPLATA", "TEMPLATB", "TEMPLATC"}) {
            const QByteArray code = readBytes(run.path / (std::string(set) + ".QST"));
            QVERIFY2(code.startsWith("@18,10\r\nCQ CQ DE "), set);
            QCOMPARE(code.count("@18,10"), 1);
            QVERIFY(readBytes(run.path / (std::string(set) + ".ANS")).contains("Zembrit speed details:\r\n"));
        }
    }

    void run_replacesAnOldCodeSource() {
        RunFolder run;
        // The old file is spelled in lower case on purpose. The merge must find it regardless of
        // case and replace it under its existing name, instead of adding a second file
        // TEMPLATA.QST beside it.
        writeBytes(run.path / "templata.qst", "old code");
        QVERIFY(run.generate(1).Success);
        const QByteArray fresh = readBytes(run.path / "A.TMP");
        run.merge(1);
        QCOMPARE(readBytes(run.path / "templata.qst"), fresh);
        QVERIFY(!fs::exists(run.path / "TEMPLATA.QST"));
    }

    void merge_cancelDuringTestC_finishesCAndLeavesCodeSourcesForTheRest() {
        RunFolder run;
        // step(3) clears running while set C is being merged. C is still finished, D and E are not
        // begun, and their .TMP texts become code sources. That leaves 3 × 3 + 2 = 11 files.
        run.progress.cancelAt = 3;
        QVERIFY(run.generate(5).Success);
        const TestMergeResult merged = run.merge(5);
        QVERIFY(merged.Cancelled);
        QCOMPARE(merged.SetsMerged, 3);
        QCOMPARE(run.progress.steps, std::vector<int>({1, 2, 3}));
        std::set<std::string> expected = testSets("TEMPLAT", 3);
        expected.insert({"TEMPLATD.QST", "TEMPLATE.QST"});
        QCOMPARE(run.made(), expected);
        QVERIFY(run.messages.shown.empty());
    }

    void merge_failure_reportsOnceStopsAndPlacesTheCodeSourcesOfLettersWithoutSheets() {
        RunFolder run;
        QVERIFY(run.generate(4).Success);
        // The question list of test B vanished: its test sheet cannot be merged.
        fs::remove(run.path / "B.TML");
        const TestMergeResult merged = run.merge(4);
        QVERIFY(merged.Failed);
        QVERIFY(!merged.Error.empty());
        // Set A was complete before B failed, and the merge stops at B, so C and D are not tried
        // although their work files are intact.
        QCOMPARE(merged.SetsMerged, 1);
        QCOMPARE(run.messages.shown, std::vector<std::string>{"Could not generate test "});
        // B gets no half-made sheet; B to D have no sheets yet, so they get their code sources.
        std::set<std::string> expected = testSets("TEMPLAT", 1);
        expected.insert({"TEMPLATB.QST", "TEMPLATC.QST", "TEMPLATD.QST"});
        QCOMPARE(run.made(), expected);
    }

    void merge_missingTemplate_failsTheFirstSet() {
        RunFolder run;
        QVERIFY(run.generate(2).Success);
        // Removed between the phases, so generation has already succeeded and the failure comes
        // from the merge at its first set.
        fs::remove(run.path / "TEMPLATE.TPA");
        const TestMergeResult merged = run.merge(2);
        QVERIFY(merged.Failed);
        QCOMPARE(merged.SetsMerged, 0);
        QCOMPARE(run.messages.shown, std::vector<std::string>{"Could not generate test "});
    }

    void generate_elevenFailures_stopWithTheMessageAndKeepTheWorkFiles() {
        RunFolder run;
        run.settings.CheckCharacters = common::CharSet::of("%"); // never in a QSO of these scripts
        const TestCodesResult codes = run.generate(3);
        QVERIFY(!codes.Success);
        // The run gives up at test A and doesn't go on to B. All 11 attempts belong to one test,
        // so the counter has moved once, to 1, while the display has reached "1[11]".
        QCOMPARE(codes.TestsAttempted, 1);
        QCOMPARE(run.messages.shown,
                 std::vector<std::string>{"Could not generate a QSO for test A: none of its 11 attempts held %, which "
                                          "Character Checking requires of every QSO."});
        QCOMPARE(run.display.shown.back(), std::string("1[11]"));
        QCOMPARE(run.counter.positions, std::vector<int>{1});
        QVERIFY(fs::exists(run.path / "A.TMP"));
        QVERIFY(!fs::exists(run.path / "B.TMP"));
    }

    // Abort gives the test up: no file of it is left, and only the tests before it are merged.
    void generate_abortInThePrompt_endsEarlyAndMergesTheTestsBeforeIt() {
        RunFolder run;
        // With these two settings a QSO lacking a required character leads to the prompt instead
        // of another attempt, so the prepared answers decide what happens to each test.
        run.settings.MissingReplaceQso = 0;
        run.settings.MissingShowMessage = 1;
        run.settings.CheckCharacters = common::CharSet::of("%"); // every QSO lacks it
        // Ignore accepts test A although it lacks the character, and Abort then gives up test B.
        // Two tests are attempted, one is left to merge, and the prompt is asked twice.
        run.prompt.answers = {qso::MissingPrompt::Ignore, qso::MissingPrompt::Abort};
        // A leftover of an earlier run must not become the sheets of this run's test B.
        writeBytes(run.path / "B.TML", "OLD>A>B>C>D\r\n");
        const TestCodesResult codes = run.generate(4);
        QVERIFY(codes.Success);
        QVERIFY(codes.Aborted);
        QCOMPARE(codes.TestsAttempted, 2);
        QCOMPARE(codes.TestsToMerge, 1);
        QCOMPARE(run.prompt.asked, 2);
        QVERIFY(fs::exists(run.path / "A.TML"));
        for (const char* name : {"B.TMP", "B.TML", "B.TMQ", "C.TMP"}) {
            QVERIFY2(!fs::exists(run.path / name), name);
        }
        // The merge gets TestsToMerge, here 1, and not the 4 requested: B to D have no work files
        // to merge.
        const TestMergeResult merged = run.merge(codes.TestsToMerge);
        QCOMPARE(merged.SetsMerged, 1);
        QVERIFY(!merged.Failed);
        QVERIFY(run.messages.shown.empty());
        QCOMPARE(run.made(), testSets("TEMPLAT", 1));
    }

    void generate_abortAtTheFirstTest_leavesNothingToMerge() {
        RunFolder run;
        run.settings.MissingReplaceQso = 0;
        run.settings.MissingShowMessage = 1;
        run.settings.CheckCharacters = common::CharSet::of("%");
        run.prompt.answers = {qso::MissingPrompt::Abort};
        const TestCodesResult codes = run.generate(3);
        // An abort with no finished test before it counts as no success, but nothing is shown,
        // since the user ended the run and no error occurred.
        QVERIFY(!codes.Success);
        QCOMPARE(codes.TestsToMerge, 0);
        QVERIFY(run.messages.shown.empty());
        QCOMPARE(run.made(), std::set<std::string>());
    }

    void generate_missingScript_reportsOncePerTestAndTheMergeFails() {
        RunFolder run;
        run.settings.Phrases = (run.path / "GONE.PHR").string();
        const TestCodesResult codes = run.generate(3);
        // A script that can't be read doesn't stop the first phase: all three tests are tried,
        // each reports the same error, and ScriptMissing carries the fact to the caller. The merge
        // is where the run fails.
        QVERIFY(codes.Success);
        QVERIFY(codes.ScriptMissing);
        QCOMPARE(run.messages.shown,
                 std::vector<std::string>(3, "Could not open file *.PHR script file: Could not read " +
                                                 run.settings.Phrases + ": No such file or directory"));
        // Cleared so that the list checked below holds only what the merge shows.
        run.messages.shown.clear();
        const TestMergeResult merged = run.merge(3);
        QVERIFY(merged.Failed);
        QCOMPARE(run.messages.shown, std::vector<std::string>{"Could not generate test "});
    }

    void generate_fixedSeed_makesTheSameSetsTwice() {
        RunFolder first, second;
        // Fill-in blanks are switched on in both folders alike; a setting that differed could
        // change what is drawn and so the sets.
        first.settings.FormatFillBlanks = 1;
        second.settings.FormatFillBlanks = 1;
        QVERIFY(first.generate(3).Success && second.generate(3).Success);
        first.merge(3);
        second.merge(3);
        for (const std::string& name : testSets("TEMPLAT", 3)) {
            QCOMPARE(readBytes(first.path / name), readBytes(second.path / name));
        }
    }

    // A disk that fills at any point of a run (a write that fails after N bytes, N swept over
    // the whole run) leaves every set old or new, whole, says which file could not be
    // written, and leaves no temporary file.
    void fullDiskAtAnyPoint_keepsEverySetOldOrNew() {
        constexpr int kCount = 6;
        RunFolder run;
        const fs::path before = run.path / "before", after = run.path / "after";
        fs::create_directory(before);
        fs::create_directory(after);
        // Two reference runs without a write limit: seed 1 gives the old sets, seed 2 the new
        // ones. The limited runs below also use seed 2, so each file they finish must equal its
        // counterpart in "after".
        QVERIFY(runInto(run, before, kCount, 1));
        QVERIFY(runInto(run, after, kCount, 2));
        const SetFiles oldSets = readSets(before, kCount), newSets = readSets(after, kCount);
        std::uintmax_t total = 0; // a little less than a run writes: its work files and its sets
        for (const auto& [name, bytes] : newSets) {
            total += static_cast<std::uintmax_t>(bytes.size());
        }
        int firstPhase = 0, merge = 0, whole = 0;
        // Goes from no bytes at all to one and a half times the total, in steps of a thirtieth.
        // With a total of 30000 the limits are 0, 1000, up to 45000, which makes 46 runs. The
        // total must be at least 30, or the step would be 0 and the loop would not end.
        for (std::uintmax_t limit = 0; limit <= total * 3 / 2; limit += total / 30) {
            const fs::path folder = run.path / ("full" + std::to_string(limit));
            fs::create_directory(folder);
            for (const auto& [name, bytes] : oldSets) {
                writeBytes(folder / name, bytes);
            }
            // The messages of earlier limits have to go, or the checks below could be met by a
            // text from a previous run.
            run.messages.shown.clear();
            common::FailWritesAfterForTesting(limit);
            const bool done = runInto(run, folder, kCount, 2);
            // Lifted straight after the run, so the limit applies to that run alone and not to the
            // preparation of the next folder.
            common::FailWritesAfterForTesting(std::nullopt);
            int newCount = 0;
            verifySetsWhole(readSets(folder, kCount), oldSets, newSets, kCount, newCount);
            QCOMPARE(hiddenFiles(folder), std::vector<std::string>());
            if (done) {
                // A run that reports success must have replaced all six sets; one kept back would
                // be a failure that went unreported.
                QCOMPARE(newCount, kCount);
                ++whole;
                continue;
            }
            QVERIFY(!run.messages.shown.empty());
            QVERIFY2(run.messages.shown.back().find("No space left on device") != std::string::npos,
                     run.messages.shown.back().c_str());
            // A first phase that could not write its work files leaves none of them.
            const bool inFirstPhase = newCount == 0 && run.messages.shown.back().find(".TM") != std::string::npos;
            // No set is new and the message names a .TM work file, so the run stopped before
            // merging. A failure at the first set of the merge also has no new set, which is why
            // the count alone can't tell the two apart.
            if (inFirstPhase) {
                for (const char* name : {"A.TMP", "A.TML", "A.TMQ", "B.TMP"}) {
                    QVERIFY2(!fs::exists(folder / name), name);
                }
            }
            // The conditional picks one of the two counters and the increment applies to that one.
            ++(inFirstPhase ? firstPhase : merge);
        }
        qInfo("write limits swept: %d failed in the first phase, %d in the merge, %d ran whole", firstPhase, merge,
              whole);
        // The sweep proves something only if it reached each kind of outcome. If the size of a run
        // changes so much that one is missed, this fails instead of passing with less covered.
        QVERIFY(firstPhase > 0 && merge > 0 && whole > 0);
    }

    // The same on a real full disk, where the test may mount one.
    void realFullDisk_keepsTheOldSets_data() {
        QTest::addColumn<bool>("fullBeforeTheFirstPhase");
        QTest::addRow("full before the first phase") << true;
        QTest::addRow("full before the merge") << false;
    }
    void realFullDisk_keepsTheOldSets() {
        QFETCH(bool, fullBeforeTheFirstPhase);
        RunFolder run;
        // 256 KiB has to hold the old sets and, in the second row, the new work files too, before
        // the filler takes up the rest.
        SmallDisk disk(run.path / "disk", 256 * 1024);
        if (!disk.mounted()) {
            QSKIP("no tmpfs can be mounted here");
        }
        QVERIFY(runInto(run, disk.path(), 3, 1));
        const SetFiles oldSets = readSets(disk.path(), 3);
        if (fullBeforeTheFirstPhase) {
            disk.fill("filler");
        }
        // The phases are called separately here, not through runInto(), because the second row has
        // to fill the disk between them. Seed 2 differs from the old sets' seed 1.
        common::Random random(2u);
        const TestCodesResult codes = GenerateTestCodes(run.settings, 3, 9, disk.path(),
                                                        {run.messages, run.prompt, run.display}, run.counter, random);
        QCOMPARE(codes.Success, !fullBeforeTheFirstPhase);
        if (codes.Success) {
            disk.fill("filler");
            const TestMergeResult merged =
                MergeTestSets(run.settings, codes.TestsToMerge, disk.path(), run.progress, run.messages, random);
            QVERIFY(merged.Failed);
            QCOMPARE(merged.SetsMerged, 0);
            // The error has to name the set that was kept, so the user knows the files of A still
            // belong together.
            QVERIFY2(merged.Error.find(". Set A was kept as it was.") != std::string::npos, merged.Error.c_str());
            QVERIFY(!fs::exists(disk.path() / "A.TMP")); // its code source stays the old one
        }
        QVERIFY2(run.messages.shown.back().find("No space left on device") != std::string::npos,
                 run.messages.shown.back().c_str());
        QCOMPARE(readSets(disk.path(), 3), oldSets);
        QCOMPARE(hiddenFiles(disk.path()), std::vector<std::string>());
    }

    // A read-only sheet keeps its whole set; the sets before it are new, those after it old.
    void readOnlySheet_keepsItsSetWholeAndSaysWhich() {
        RunFolder run;
        QVERIFY(runInto(run, run.path, 3, 1));
        const SetFiles oldSets = readSets(run.path, 3);
        // Only the sheet of B is made read-only, but its code source and answers must stay old
        // with it. A comes earlier and is already new by then; C comes after the stop and is left
        // alone.
        fs::permissions(run.path / "TEMPLATB.TST", fs::perms::owner_read);
        run.messages.shown.clear();
        QVERIFY(!runInto(run, run.path, 3, 2));
        const SetFiles now = readSets(run.path, 3);
        QVERIFY(now.at("TEMPLATA.QST") != oldSets.at("TEMPLATA.QST"));
        for (const char* name :
             {"TEMPLATB.QST", "TEMPLATB.TST", "TEMPLATB.ANS", "TEMPLATC.QST", "TEMPLATC.TST", "TEMPLATC.ANS"}) {
            QCOMPARE(now.at(name), oldSets.at(name));
        }
        QCOMPARE(run.messages.shown,
                 std::vector<std::string>{"Could not replace the test sheet " + (run.path / "TEMPLATB.TST").string() +
                                          ": the file is read-only. Set B was kept as it was."});
        QCOMPARE(hiddenFiles(run.path), std::vector<std::string>());
    }

    // Cancel leaves letters unmerged: one that has sheets keeps its old code source with
    // them, one that has none gets its new code source.
    void cancel_neverPutsANewCodeSourceBesideOldSheets() {
        RunFolder run;
        QVERIFY(runInto(run, run.path, 4, 1));
        const SetFiles oldSets = readSets(run.path, 4);
        // D keeps its old code source but loses both sheets, while C stays complete. This gives
        // the cancelled merge one unmerged letter of each kind.
        fs::remove(run.path / "TEMPLATD.TST");
        fs::remove(run.path / "TEMPLATD.ANS");
        // A and B are merged, C and D are left over. C has sheets, so its three files stay old; D
        // has none, so the text of D.TMP replaces its old code source.
        run.progress.cancelAt = 2;
        QVERIFY(run.generate(4).Success);
        const QByteArray codeTextD = readBytes(run.path / "D.TMP");
        const TestMergeResult merged = run.merge(4);
        QVERIFY(merged.Cancelled);
        const SetFiles now = readSets(run.path, 4);
        for (const char* name : {"TEMPLATC.QST", "TEMPLATC.TST", "TEMPLATC.ANS"}) {
            QCOMPARE(now.at(name), oldSets.at(name));
        }
        QCOMPARE(readBytes(run.path / "TEMPLATD.QST"), codeTextD);
        for (const char* work : {"C.TMP", "C.TML", "C.TMQ", "D.TMP", "D.TML", "D.TMQ"}) {
            QVERIFY2(!fs::exists(run.path / work), work);
        }
    }

    void deleteTestWorkFiles_removesThroughTheLetterAfterTestNum_data() {
        QTest::addColumn<int>("testNum");
        QTest::addColumn<QString>("kept");
        QTest::addRow("two tests: A to C go") << 2 << "D";
        QTest::addRow("26 tests: all go, nothing after Z") << 26 << "";
    }
    void deleteTestWorkFiles_removesThroughTheLetterAfterTestNum() {
        QFETCH(int, testNum);
        QFETCH(QString, kept);
        RunFolder run;
        for (int k = 1; k <= 26; ++k) {
            for (const char* ext : {".TMP", ".TML", ".TMQ"}) {
                writeBytes(run.path / (std::string(1, TestLetter(k)) + ext), "left over");
            }
        }
        // A finished set in the same folder must survive the deletion.
        writeBytes(run.path / "TEMPLATA.QST", "a set");
        DeleteTestWorkFiles(run.path, testNum);
        std::set<std::string> expected{"TEMPLATA.QST"};
        // The deletion goes one letter past testNum, so the first letter kept is testNum + 2. For
        // 2 tests A, B and C go and the files from D on stay; for 26 the loop starts at 28 and
        // expects no work file at all.
        for (int k = testNum + 2; k <= 26; ++k) {
            for (const char* ext : {".TMP", ".TML", ".TMQ"}) {
                expected.insert(std::string(1, TestLetter(k)) + ext);
            }
        }
        QCOMPARE(run.made(), expected);
        QCOMPARE(fs::exists(run.path / "D.TMP"), kept == "D");
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestSetGenerationRun)
#include "test_set_generation_run.moc"
