// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced together stay together: after a kill between the renames the next start
// finishes them from the intent record; Ctrl+C and SIGTERM wait for the renames; a record
// that is damaged or leads out of the folder renames nothing; stale temporary files that a
// record names are put in place, not removed; one run at a time holds a folder's lock.
#include "common/replace_together.h"
#include "common/temporary_files.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

namespace {

const char* const kTargets[] = {"SETA.QST", "SETA.TST", "SETA.ANS"};

// An old set, and the new files of a run: A.TMP for the code source, and temporary files of
// process `owner` (this one unless told) for the sheets.
std::vector<Replacement> oldSetAndNewFiles(const fs::path& folder, pid_t owner = ::getpid()) {
    const std::string pid = std::to_string(owner);
    const fs::path froms[] = {folder / "A.TMP", folder / (".SETA.TST.taviq-new-" + pid + "-abcdef"),
                              folder / (".SETA.ANS.taviq-new-" + pid + "-abcdef")};
    std::vector<Replacement> replacements;
    for (int i = 0; i < 3; ++i) {
        writeBytes(folder / kTargets[i], "old");
        writeBytes(froms[i], "new");
        replacements.push_back({froms[i], folder / kTargets[i]});
    }
    return replacements;
}

QByteArray setOf(const fs::path& folder) {
    QByteArray set;
    for (const char* target : kTargets) {
        set += readBytes(folder / target) + " ";
    }
    return set.trimmed();
}

// Runs ReplaceTogether in a child that gets the signal after `renames` renames; its status.
int replaceWithSignal(const fs::path& folder, const std::vector<Replacement>& replacements, int renames, int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        SignalBeforeRenameForTesting(renames, signal);
        ::_exit(ReplaceTogether(folder, "SETA", replacements).error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

} // namespace

class TestReplaceTogether : public QObject {
    Q_OBJECT

private slots:
    void replace_putsAllInPlaceAndLeavesNoRecord() {
        TempFolder folder;
        const std::vector<Replacement> replacements = oldSetAndNewFiles(folder.path);
        const TogetherResult result = ReplaceTogether(folder.path, "SETA", replacements);
        QCOMPARE(result.error, std::string());
        QCOMPARE(setOf(folder.path), QByteArray("new new new"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    void killBetweenRenames_isFinishedByTheNextStart_data() {
        QTest::addColumn<int>("renames");
        QTest::addRow("before the first rename") << 0;
        QTest::addRow("after the code source") << 1;
        QTest::addRow("after the code source and the test sheet") << 2;
    }
    void killBetweenRenames_isFinishedByTheNextStart() {
        QFETCH(int, renames);
        TempFolder folder;
        const std::vector<Replacement> replacements = oldSetAndNewFiles(folder.path);
        const int status = replaceWithSignal(folder.path, replacements, renames, SIGKILL);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QVERIFY(setOf(folder.path) != "new new new");
        QCOMPARE(CompleteInterruptedReplacements(folder.path), 1);
        QCOMPARE(setOf(folder.path), QByteArray("new new new"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // A save in the folder meets the killed run's temporary files first: it puts them in
    // place instead of removing them as stale.
    void staleFilesARecordNames_arePutInPlaceNotRemoved() {
        TempFolder folder;
        const std::vector<Replacement> replacements = oldSetAndNewFiles(folder.path, finishedProcessId());
        std::string record;
        for (const Replacement& r : replacements) {
            record += r.from.filename().string() + "\t" + r.to.filename().string() + "\r\n";
        }
        writeBytes(folder.path / ".taviq-intent-SETA", QByteArray::fromStdString(record));
        fs::rename(replacements[0].from, replacements[0].to); // killed after the first rename
        RemoveStaleTemporaryFiles(folder.path);
        QCOMPARE(setOf(folder.path), QByteArray("new new new"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // Ctrl+C, SIGTERM and SIGHUP end the program only once the set is in place.
    void stopSignals_waitForTheRenames_data() {
        QTest::addColumn<int>("signal");
        QTest::addRow("SIGINT") << int(SIGINT);
        QTest::addRow("SIGTERM") << int(SIGTERM);
        QTest::addRow("SIGHUP") << int(SIGHUP);
    }
    void stopSignals_waitForTheRenames() {
        QFETCH(int, signal);
        TempFolder folder;
        const std::vector<Replacement> replacements = oldSetAndNewFiles(folder.path);
        const int status = replaceWithSignal(folder.path, replacements, 1, signal);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        QCOMPARE(setOf(folder.path), QByteArray("new new new"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // A record is the program's own: one that is damaged or names files outside the folder
    // renames nothing, and goes.
    void aRecordThatLeadsOutOrIsDamaged_renamesNothing_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addRow("a path out of the folder") << QByteArray("../outside\tSETA.QST\r\n");
        QTest::addRow("a path to the target elsewhere") << QByteArray("A.TMP\t/tmp/SETA.QST\r\n");
        QTest::addRow("no tab") << QByteArray("A.TMP SETA.QST\r\n");
        QTest::addRow("binary junk") << QByteArray("\x01\x02\0\xff", 4);
    }
    void aRecordThatLeadsOutOrIsDamaged_renamesNothing() {
        QFETCH(QByteArray, record);
        TempFolder folder;
        oldSetAndNewFiles(folder.path);
        writeBytes(folder.path / ".taviq-intent-SETA", record);
        CompleteInterruptedReplacements(folder.path);
        QCOMPARE(setOf(folder.path), QByteArray("old old old"));
        QVERIFY(!fs::exists(folder.path / ".taviq-intent-SETA"));
    }

    // While a run holds the folder's lock, others neither take it nor finish its record.
    void theLock_isHeldByOneRunAtATime() {
        TempFolder folder;
        FolderLock lock;
        QVERIFY(lock.tryLock(folder.path));
        writeBytes(folder.path / "A.TMP", "new");
        writeBytes(folder.path / "SETA.QST", "old");
        writeBytes(folder.path / ".taviq-intent-SETA", "A.TMP\tSETA.QST\r\n");
        const pid_t child = ::fork();
        if (child == 0) {
            FolderLock other;
            const bool took = other.tryLock(folder.path);
            const int completed = CompleteInterruptedReplacements(folder.path);
            ::_exit(!took && completed == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(readBytes(folder.path / "SETA.QST"), QByteArray("old"));
        QCOMPARE(CompleteInterruptedReplacements(folder.path, &lock), 1);
        QCOMPARE(readBytes(folder.path / "SETA.QST"), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestReplaceTogether)
#include "test_replace_together.moc"
