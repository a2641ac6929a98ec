// SPDX-License-Identifier: GPL-3.0-or-later
// Test generation under faults, run as a whole program: killed with SIGKILL at random
// moments of a 26-set run, every set is old or new, never mixed, and the next run clears
// what the killed one left; links in the working folder are never followed; templates and
// settings that are FIFOs, devices or huge sparse files are refused without waiting.
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq::test;

namespace {

constexpr int kSets = 26;
const char* const kKinds[] = {".QST", ".TST", ".ANS"};

using Files = std::map<std::string, QByteArray>; // name -> bytes

fs::path toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString setFile(int k, const char* kind) {
    return QStringLiteral("TEMPLAT") + QChar('A' + k) + kind;
}

// The arguments of a run of 26 sets (or count) into the folder it runs in.
QStringList runArguments(const QString& seed, int count = kSets) {
    return {"generate-tests",
            "--phrases",
            fixturePath("written_tests/RUN.PHR"),
            "--topics",
            fixturePath("written_tests/RUN.TOP"),
            "--require",
            "",
            "--template",
            "TEMPLATE.TPL",
            "--count",
            QString::number(count),
            "--qso-on-answers",
            "--seed",
            seed};
}

Files readSets(const QString& folder, int count = kSets) {
    Files files;
    for (int k = 0; k < count; ++k) {
        for (const char* kind : kKinds) {
            files[setFile(k, kind).toStdString()] = readBytes(folder + "/" + setFile(k, kind));
        }
    }
    return files;
}

// A run started in the folder and killed with SIGKILL after the delay (none: run to the end).
void runKilledAfter(const QString& folder, std::optional<std::chrono::microseconds> delay) {
    const QByteArray program = QFile::encodeName(binPath("taviq"));
    std::vector<QByteArray> words{program};
    for (const QString& argument : runArguments("2")) {
        words.push_back(argument.toUtf8());
    }
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(where.constData()) != 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (delay) {
        std::this_thread::sleep_for(*delay);
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
}

} // namespace

// Where the runs are made: in memory where the system has a tmpfs for everyone, as a run
// syncs every sheet to the disk and the test makes more than 80 runs.
QString runFolderTemplate() {
    return QFileInfo("/dev/shm").isDir() && QFileInfo("/dev/shm").isWritable() ? "/dev/shm/taviq-faults-XXXXXX"
                                                                               : QString();
}

class TestGenerateTestsFaults : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir{runFolderTemplate()};

    QString folder(const QString& name) const { return m_dir.filePath(name); }

    // A folder with the example templates and nothing else.
    QString freshFolder(const QString& name) const {
        const QString path = folder(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        writeBytes(path + "/TEMPLATE.TPL", readBytes(distPath("TEMPLATE.TPL")));
        writeBytes(path + "/TEMPLATE.TPA", readBytes(distPath("TEMPLATE.TPA")));
        return path;
    }

    void putFiles(const QString& path, const Files& files) const {
        for (const auto& [name, bytes] : files) {
            writeBytes(path + "/" + QString::fromStdString(name), bytes);
        }
    }

private slots:
    // A kill at any moment leaves each set old or new, whole. Only in the instant between a
    // set's renames may it be part new, and then the rest of it waits, complete, in its
    // temporary files. The next run clears everything the killed ones left.
    void killedAtRandomMoments_leavesEverySetOldOrNew() {
        const QString reference = freshFolder("reference");
        QCOMPARE(runProcess(binPath("taviq"), runArguments("1"), reference).exitCode, 0);
        const Files oldSets = readSets(reference);
        QCOMPARE(runProcess(binPath("taviq"), runArguments("2"), reference).exitCode, 0);
        const Files newSets = readSets(reference);
        // The two runs are told apart in every set (a file of the same bytes in both counts
        // as either).
        for (int k = 0; k < kSets; ++k) {
            bool differs = false;
            for (const char* kind : kKinds) {
                differs =
                    differs || oldSets.at(setFile(k, kind).toStdString()) != newSets.at(setFile(k, kind).toStdString());
            }
            QVERIFY2(differs, qPrintable(setFile(k, "")));
        }

        // How long a whole run takes here, so that the kills fall all over it.
        const QString work = folder("work");
        auto runTime = std::chrono::microseconds::max();
        for (int i = 0; i < 3; ++i) {
            freshFolder("work");
            putFiles(work, oldSets);
            const auto start = std::chrono::steady_clock::now();
            runKilledAfter(work, std::nullopt);
            runTime = std::min(runTime, std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - start));
            QCOMPARE(readSets(work), newSets);
        }

        constexpr int kKills = 40;
        int allOld = 0, allNew = 0, someNew = 0, betweenRenames = 0;
        QRandomGenerator random(20261218);
        for (int kill = 0; kill < kKills; ++kill) {
            freshFolder("work");
            putFiles(work, oldSets);
            const auto delay = std::chrono::microseconds(random.bounded(qint64(runTime.count()) + 1));
            runKilledAfter(work, delay);
            const Files now = readSets(work);
            int newCount = 0;
            for (int k = 0; k < kSets; ++k) {
                QString states;
                for (const char* kind : kKinds) {
                    const std::string name = setFile(k, kind).toStdString();
                    const QByteArray& bytes = now.at(name);
                    QVERIFY2(bytes == oldSets.at(name) || bytes == newSets.at(name),
                             qPrintable(QString("kill %1 after %2 us: %3 is neither old nor new")
                                            .arg(kill)
                                            .arg(delay.count())
                                            .arg(QString::fromStdString(name))));
                    states += bytes == oldSets.at(name) ? (bytes == newSets.at(name) ? '=' : 'o') : 'n';
                }
                if (!states.contains('o')) {
                    ++newCount;
                } else if (states.contains('n')) {
                    // Caught between renames: the code source goes first, then the sheets,
                    // each still old one complete in its temporary file.
                    QVERIFY2(states.lastIndexOf('n') < states.indexOf('o'), qPrintable(states));
                    for (int i = states.indexOf('o'); i < 3; ++i) {
                        const std::string name = setFile(k, kKinds[i]).toStdString();
                        if (states[i] == '=') {
                            continue;
                        }
                        bool waiting = false;
                        for (const std::string& hidden : hiddenFiles(toPath(work))) {
                            waiting = waiting || (hidden.starts_with("." + name + ".taviq-new-") &&
                                                  readBytes(toPath(work) / hidden) == newSets.at(name));
                        }
                        QVERIFY2(waiting, name.c_str());
                    }
                    ++betweenRenames;
                }
            }
            allOld += newCount == 0 ? 1 : 0;
            allNew += newCount == kSets ? 1 : 0;
            someNew += newCount > 0 && newCount < kSets ? 1 : 0;

            // The next run removes every temporary file and work file the killed one left.
            runKilledAfter(work, std::nullopt);
            QCOMPARE(readSets(work), newSets);
            QCOMPARE(hiddenFiles(toPath(work)), std::vector<std::string>());
            const QStringList left = QDir(work).entryList({"*.TMP", "*.TML", "*.TMQ"}, QDir::Files);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        }
        qInfo("%d kills over a run of %lld us: %d before any set was new, %d within the sets, %d after all; "
              "%d sets caught between their renames",
              kKills, static_cast<long long>(runTime.count()), allOld, someNew, allNew, betweenRenames);
    }

    // Names the run gives its files, made links to files outside by someone else: the links
    // are replaced, the files outside stay as they were.
    void linksInTheWorkingFolder_areNeverFollowed_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("code text") << "A.TMP";
        QTest::addRow("question list") << "A.TML";
        QTest::addRow("blanked text") << "A.TMQ";
        QTest::addRow("code source") << "TEMPLATA.QST";
        QTest::addRow("test sheet") << "TEMPLATA.TST";
        QTest::addRow("answer sheet") << "TEMPLATA.ANS";
        QTest::addRow("dangling link as the answer sheet") << "TEMPLATB.ANS";
    }
    void linksInTheWorkingFolder_areNeverFollowed() {
        QFETCH(QString, name);
        const QString work = freshFolder("links");
        const QString outside = folder("outside");
        writeBytes(outside, "not yours");
        if (name == "TEMPLATB.ANS") {
            QVERIFY(QFile::link(folder("nowhere"), work + "/" + name));
        } else {
            QVERIFY(QFile::link(outside, work + "/" + name));
        }
        QStringList arguments = runArguments("2");
        arguments.replace(arguments.indexOf(QString::number(kSets)), "2");
        QCOMPARE(runProcess(binPath("taviq"), arguments, work).exitCode, 0);
        QCOMPARE(readBytes(outside), QByteArray("not yours"));
        QVERIFY(!QFile::exists(folder("nowhere")));
        if (!name.endsWith(".TMP") && !name.endsWith(".TML") && !name.endsWith(".TMQ")) {
            QVERIFY(!QFileInfo(work + "/" + name).isSymLink());
            QVERIFY(readBytes(work + "/" + name) != "not yours");
        }
        QFile::remove(outside);
    }

    // Inputs that are not plain files end the run at once with "Could not open", and nothing
    // is written.
    void templateOrSettingsNotAPlainFile_isRefusedAtOnce_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        for (const char* kind : {"fifo", "zero", "device", "sparse"}) {
            QTest::addRow("template: %s", kind) << "template" << kind << "Could not open the template ";
            QTest::addRow("settings file: %s", kind) << "settings" << kind << "Could not read the settings file ";
        }
    }
    void templateOrSettingsNotAPlainFile_isRefusedAtOnce() {
        QFETCH(QString, what);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString work = freshFolder("inputs");
        const QString name = work + (what == "template" ? "/BAD.TPL" : "/bad.ini");
        if (kind == "fifo") {
            QVERIFY(makeFifo(toPath(name)));
        } else if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", name));
        } else if (kind == "device" && !makeNullDevice(toPath(name))) {
            QSKIP("device nodes cannot be made here");
        } else if (kind == "sparse") {
            writeBytes(name, "x");
            fs::resize_file(toPath(name), std::uintmax_t{20} << 30);
        }
        if (what == "template") {
            writeBytes(work + "/BAD.TPA", readBytes(distPath("TEMPLATE.TPA")));
        }
        QStringList arguments = runArguments("2");
        if (what == "template") {
            arguments.replace(arguments.indexOf("TEMPLATE.TPL"), "BAD.TPL");
        } else {
            arguments << "--settings" << name;
        }
        const ProcessResult result = runProcess(binPath("taviq"), arguments, work);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        QVERIFY(QDir(work).entryList({"TEMPLATA.*", "A.TM?"}, QDir::Files).isEmpty());
    }

    // A kill between a set's renames, made exact by strace: the next command of any kind that
    // reads the folder's sets completes the set, so all three files are new.
    void killBetweenRenames_theNextCommandCompletesTheSet_data() {
        QTest::addColumn<int>("rename");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("next");
        const QStringList score{"score", "TEMPLATA.QST", "TEMPLATA.QST"};
        const QStringList pdf{"pdf", "TEMPLATA.TST", "--output", "sheet.pdf"};
        QTest::addRow("killed after the code source, then score") << 3 << "KILL" << score;
        QTest::addRow("killed after the test sheet, then pdf") << 4 << "KILL" << pdf;
        QTest::addRow("killed after the record, then generate-tests") << 2 << "KILL" << runArguments("2", 1);
        QTest::addRow("Ctrl+C after the code source") << 3 << "INT" << score;
        QTest::addRow("SIGTERM after the test sheet") << 4 << "TERM" << score;
    }
    void killBetweenRenames_theNextCommandCompletesTheSet() {
        QFETCH(int, rename);
        QFETCH(QString, signal);
        QFETCH(QStringList, next);
        if (QStandardPaths::findExecutable("strace").isEmpty()) {
            QSKIP("strace is needed to stop the run at one rename");
        }
        const QString reference = freshFolder("reference1");
        QCOMPARE(runProcess(binPath("taviq"), runArguments("1", 1), reference).exitCode, 0);
        const Files oldSet = readSets(reference, 1);
        QCOMPARE(runProcess(binPath("taviq"), runArguments("2", 1), reference).exitCode, 0);
        const Files newSet = readSets(reference, 1);
        QVERIFY(oldSet != newSet);

        const QString work = freshFolder("stopped");
        putFiles(work, oldSet);
        const QString inject =
            QStringLiteral("inject=rename,renameat,renameat2:signal=%1:when=%2").arg(signal).arg(rename);
        const ProcessResult stopped =
            runProcess("strace",
                       QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                                   inject, binPath("taviq")} +
                           runArguments("2", 1),
                       work);
        QVERIFY2(stopped.exitCode != 0, stopped.err.constData());
        const Files between = readSets(work, 1);
        if (signal == "KILL") {
            QVERIFY2(between != newSet, "the kill came after the renames");
        } else {
            // Ctrl+C and SIGTERM wait for the set's renames.
            QCOMPARE(between, newSet);
        }
        runProcess(binPath("taviq"), next, work);
        QCOMPARE(readSets(work, 1), newSet);
        QCOMPARE(hiddenFiles(toPath(work)), std::vector<std::string>());
    }

    // Two runs at once in one folder: the second waits for the first, and both succeed.
    void twoRunsAtOnce_bothSucceed() {
        const QString work = freshFolder("together");
        QProcess first;
        QProcess second;
        for (QProcess* run : {&first, &second}) {
            run->setWorkingDirectory(work);
            run->start(binPath("taviq"), runArguments(run == &first ? "1" : "2"));
        }
        for (QProcess* run : {&first, &second}) {
            QVERIFY(run->waitForFinished(60000));
            QCOMPARE(run->exitCode(), 0);
        }
        const QString messages = QString::fromUtf8(first.readAllStandardError() + second.readAllStandardError());
        QVERIFY2(!messages.contains("Could not"), qPrintable(messages));
        QCOMPARE(hiddenFiles(toPath(work)), std::vector<std::string>());
    }

    // The work files of a run go with it: a Ctrl+C removes them, and after a kill the next
    // run removes those of every letter, even when it makes fewer sets.
    void workFiles_goWithTheRun_data() {
        QTest::addColumn<QString>("signal");
        QTest::addRow("Ctrl+C") << "INT";
        QTest::addRow("SIGTERM") << "TERM";
        QTest::addRow("kill -9, then a run of one set") << "KILL";
    }
    void workFiles_goWithTheRun() {
        QFETCH(QString, signal);
        if (QStandardPaths::findExecutable("strace").isEmpty()) {
            QSKIP("strace is needed to stop the run at one rename");
        }
        const QString work = freshFolder("workfiles");
        // Stopped in the renames of the first set, when every letter's work files are there.
        const QString inject = QStringLiteral("inject=rename,renameat,renameat2:signal=%1:when=3").arg(signal);
        runProcess("strace",
                   QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e", inject,
                               binPath("taviq")} +
                       runArguments("2"),
                   work);
        if (signal == "KILL") {
            QVERIFY(!QDir(work).entryList({"*.TMP"}, QDir::Files).isEmpty());
            QCOMPARE(runProcess(binPath("taviq"), runArguments("3", 1), work).exitCode, 0);
        }
        const QStringList left = QDir(work).entryList({"*.TMP", "*.TML", "*.TMQ"}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        QCOMPARE(hiddenFiles(toPath(work)), std::vector<std::string>());
    }

    // A disk that fills during the run: it fails, and leaves neither work files nor
    // temporary files.
    void fullDisk_leavesNoWorkFiles() {
        const SmallDisk disk(toPath(folder("small")), 48 * 1024);
        if (!disk.mounted()) {
            QSKIP("mounting a small tmpfs needs root");
        }
        const QString work = QString::fromStdString(disk.path().string());
        writeBytes(work + "/TEMPLATE.TPL", readBytes(distPath("TEMPLATE.TPL")));
        writeBytes(work + "/TEMPLATE.TPA", readBytes(distPath("TEMPLATE.TPA")));
        const ProcessResult result = runProcess(binPath("taviq"), runArguments("2"), work);
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.contains("No space left on device"), result.err.constData());
        const QStringList left = QDir(work).entryList({"*.TMP", "*.TML", "*.TMQ"}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        QCOMPARE(hiddenFiles(disk.path()), std::vector<std::string>());
    }
};

QTEST_GUILESS_MAIN(TestGenerateTestsFaults)
#include "test_generate_tests_faults.moc"
