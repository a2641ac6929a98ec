// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file: the old file stays whole until the new one is complete; a link the user
// chose is written at its target, a name the program chose is replaced as a link; devices,
// FIFOs and the standard output are written through; read-only files are kept; temporary
// files have a name that says what they are for, fit the name limit, and go away when a
// save fails, when a signal stops the program, or, after a kill -9, at the next save.
#include "common/file_save.h"
#include "common/output_file.h"
#include "common/temporary_files.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

namespace {

bool isRoot() {
    return ::geteuid() == 0;
}

// The bytes a FIFO receives while fn writes into it. The reading end is open before fn runs,
// so a writer finds a reader at once, and what fn writes waits in the pipe until it is read.
QByteArray readFifoWhile(const fs::path& fifo, const std::function<void()>& fn) {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    fn();
    QByteArray got;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        got.append(buffer, n);
    }
    ::close(fd);
    return got;
}

// Runs fn in a child process and returns its wait status.
int inChild(const std::function<void()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        fn();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

} // namespace

class TestFileSave : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { FailWritesAfterForTesting(std::nullopt); }

    void save_replacesTheFileAndLeavesNoTemporaryFile() {
        TempFolder folder;
        const fs::path target = folder.path / "TAVIQ.QSO";
        writeBytes(target, "old");
        QCOMPARE(SaveFileBytes(target, "new text\r\n", "QSO file"), std::string());
        QCOMPARE(readBytes(target), QByteArray("new text\r\n"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // The replaced file keeps its permissions, a shared one too; a new file gets the usual ones.
    void save_keepsThePermissionsOfTheFileItReplaces_data() {
        QTest::addColumn<int>("before"); // -1: no file yet
        QTest::addColumn<int>("after");
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QTest::addRow("private file") << 0600 << 0600;
        QTest::addRow("shared file") << 0664 << 0664;
        QTest::addRow("new file") << -1 << int(0666 & ~mask);
    }
    void save_keepsThePermissionsOfTheFileItReplaces() {
        QFETCH(int, before);
        QFETCH(int, after);
        TempFolder folder;
        const fs::path target = folder.path / "TAVIQ.QSO";
        if (before >= 0) {
            writeBytes(target, "old");
            fs::permissions(target, fs::perms(before));
        }
        QCOMPARE(SaveFileBytes(target, "new", "QSO file"), std::string());
        QCOMPARE(int(fs::status(target).permissions() & fs::perms::mask), after);
    }

    // Every message names the file the user asked for, never the temporary file.
    void save_failures_nameTheUsersFileAndKeepTheOldOne_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("error"); // %1: the folder
        QTest::addRow("folder missing") << "missing folder"
                                        << "Could not create the template %1/no/t.tpl: No such file or directory";
        QTest::addRow("a file where the folder should be")
            << "file as folder"
            << "Could not create the template %1/file/t.tpl: Not a directory";
        QTest::addRow("a folder of that name") << "folder"
                                               << "Could not save the template %1/t.tpl: it is a folder";
        QTest::addRow("read-only file") << "read-only"
                                        << "Could not replace the template %1/t.tpl: the file is read-only";
        QTest::addRow("disk full") << "full"
                                   << "Could not write the template %1/t.tpl: No space left on device";
        QTest::addRow("folder not writable") << "locked folder"
                                             << "Could not create the template %1/locked/t.tpl: Permission denied";
    }
    void save_failures_nameTheUsersFileAndKeepTheOldOne() {
        QFETCH(QString, situation);
        QFETCH(QString, error);
        TempFolder folder;
        fs::path target = folder.path / "t.tpl";
        if (situation == "missing folder") {
            target = folder.path / "no" / "t.tpl";
        } else if (situation == "file as folder") {
            writeBytes(folder.path / "file", "x");
            target = folder.path / "file" / "t.tpl";
        } else if (situation == "folder") {
            fs::create_directory(target);
        } else if (situation == "read-only") {
            writeBytes(target, "old");
            fs::permissions(target, fs::perms::owner_read);
        } else if (situation == "full") {
            writeBytes(target, "old");
            FailWritesAfterForTesting(3);
        } else if (situation == "locked folder") {
            if (isRoot()) {
                QSKIP("root writes into any folder");
            }
            fs::create_directory(folder.path / "locked");
            fs::permissions(folder.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
            target = folder.path / "locked" / "t.tpl";
        }
        QCOMPARE(QString::fromStdString(SaveFileBytes(target, "new text", "template")),
                 error.arg(QString::fromStdString(folder.path.string())));
        if (situation == "read-only" || situation == "full") {
            QCOMPARE(readBytes(target), QByteArray("old"));
        }
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // A 250-byte name leaves little room: the temporary name is cut to fit, and still says
    // which file it is for.
    void save_targetWithALongName_works() {
        TempFolder folder;
        const std::string name = std::string(246, 'q') + ".QSO";
        const fs::path target = folder.path / name;
        writeBytes(target, "old");
        FileSave save(target, "QSO file");
        QCOMPARE(save.open(), std::string());
        const std::vector<std::string> temporary = hiddenFiles(folder.path);
        QCOMPARE(temporary.size(), std::size_t(1));
        QVERIFY(temporary[0].size() <= 255);
        QVERIFY(temporary[0].starts_with("." + std::string(200, 'q')));
        QVERIFY(IsTemporaryFileName(temporary[0]));
        save.write("new");
        QCOMPARE(save.commit(), std::string());
        QCOMPARE(readBytes(target), QByteArray("new"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    void save_temporaryNameSaysWhatItIsFor() {
        TempFolder folder;
        FileSave save(folder.path / "TAVIQ.QSO", "QSO file");
        QCOMPARE(save.open(), std::string());
        const std::vector<std::string> temporary = hiddenFiles(folder.path);
        QCOMPARE(temporary.size(), std::size_t(1));
        const std::string expectedStart = ".TAVIQ.QSO.taviq-new-" + std::to_string(::getpid()) + "-";
        QVERIFY2(temporary[0].starts_with(expectedStart), temporary[0].c_str());
        save.cancel();
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // A kill -9 leaves the temporary file of a process that no longer runs: the next save in
    // the folder removes it, whichever file it was for, while one of a running process stays.
    void save_removesStaleTemporaryFilesOfEveryFile() {
        TempFolder folder;
        const fs::path target = folder.path / "TAVIQ.QSO";
        const std::string dead = ".TAVIQ.QSO.taviq-new-" + std::to_string(finishedProcessId()) + "-AbC123";
        const std::string running = ".TAVIQ.QSO.taviq-new-" + std::to_string(::getppid()) + "-XyZ789";
        const std::string other = ".OTHER.QSO.taviq-new-" + std::to_string(finishedProcessId()) + "-AbC123";
        for (const std::string& name : {dead, running, other}) {
            writeBytes(folder.path / name, "left over");
        }
        QCOMPARE(SaveFileBytes(target, "new", "QSO file"), std::string());
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>{running});
        // Left by a kill after that save: the save after it removes it too.
        writeBytes(folder.path / other, "left over");
        QCOMPARE(SaveFileBytes(target, "newer", "QSO file"), std::string());
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>{running});
    }

    // Ctrl+C, SIGTERM and SIGHUP during a save remove its temporary file; the program still
    // ends by the signal, and the old file is untouched.
    void save_stoppedBySignal_removesItsTemporaryFile_data() {
        QTest::addColumn<int>("signal");
        QTest::addRow("Ctrl+C") << SIGINT;
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGHUP") << SIGHUP;
    }
    void save_stoppedBySignal_removesItsTemporaryFile() {
        QFETCH(int, signal);
        TempFolder folder;
        const fs::path target = folder.path / "TAVIQ.QSO";
        writeBytes(target, "old");
        const int status = inChild([&] {
            for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
                ::signal(s, SIG_DFL);
            }
            FileSave save(target, "QSO file");
            if (!save.open().empty()) {
                ::_exit(3);
            }
            save.write("half a file");
            ::raise(signal);
            ::_exit(4);
        });
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
        QCOMPARE(readBytes(target), QByteArray("old"));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // A link the user chose is written at its target, through a chain of links and a
    // relative one too; the link stays a link. A dangling link creates its target.
    void save_linkTheUserChose_replacesItsTarget_data() {
        QTest::addColumn<bool>("chain");
        QTest::addColumn<bool>("dangling");
        QTest::addRow("link") << false << false;
        QTest::addRow("chain of links") << true << false;
        QTest::addRow("dangling link") << false << true;
    }
    void save_linkTheUserChose_replacesItsTarget() {
        QFETCH(bool, chain);
        QFETCH(bool, dangling);
        TempFolder folder;
        fs::create_directory(folder.path / "elsewhere");
        const fs::path real = folder.path / "elsewhere" / "real.qso";
        if (!dangling) {
            writeBytes(real, "old");
            fs::permissions(real, fs::perms(0640));
        }
        const fs::path link = folder.path / "TAVIQ.QSO";
        if (chain) {
            fs::create_symlink("elsewhere/real.qso", folder.path / "middle");
            fs::create_symlink("middle", link);
        } else {
            fs::create_symlink("elsewhere/real.qso", link);
        }
        QCOMPARE(SaveFileBytes(link, "new", "QSO file"), std::string());
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(readBytes(real), QByteArray("new"));
        if (!dangling) {
            QCOMPARE(int(fs::status(real).permissions() & fs::perms::mask), 0640);
        }
        QCOMPARE(hiddenFiles(folder.path / "elsewhere"), std::vector<std::string>());
    }

    // A name the program chose that is a link is replaced as a link: the file it pointed at
    // stays as it was.
    void save_linkWhereTheProgramNamesAFile_isReplacedAsALink() {
        TempFolder folder;
        const fs::path outside = folder.path / "outside";
        writeBytes(outside, "keep me");
        fs::create_directory(folder.path / "work");
        const fs::path sheet = folder.path / "work" / "TEMPLATA.TST";
        fs::create_symlink(outside, sheet);
        QCOMPARE(SaveFileBytes(sheet, "sheet", "test sheet", LinkPolicy::ReplaceLink), std::string());
        QVERIFY(!fs::is_symlink(sheet));
        QCOMPARE(readBytes(sheet), QByteArray("sheet"));
        QCOMPARE(readBytes(outside), QByteArray("keep me"));
    }

    // A FIFO or a device is written through: it stays what it was.
    void save_fifo_isWrittenThrough() {
        TempFolder folder;
        const fs::path fifo = folder.path / "out.qso";
        QVERIFY(makeFifo(fifo));
        const QByteArray got =
            readFifoWhile(fifo, [&] { QCOMPARE(SaveFileBytes(fifo, "QSO text\r\n", "QSO file"), std::string()); });
        QCOMPARE(got, QByteArray("QSO text\r\n"));
        QVERIFY(fs::is_fifo(fifo));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // The desktop program never waits for a reader: a FIFO nobody reads is refused at once.
    void save_fifoWithoutReader_isRefusedWhenTheSaveMustNotWait() {
        TempFolder folder;
        const fs::path fifo = folder.path / "out.qso";
        QVERIFY(makeFifo(fifo));
        QCOMPARE(
            SaveFileBytes(fifo, "x", "QSO file", LinkPolicy::WriteTarget, SpecialFiles::WriteThroughWithoutWaiting),
            "Could not write the QSO file " + fifo.string() + ": no program is reading it");
        const QByteArray got = readFifoWhile(fifo, [&] {
            QCOMPARE(SaveFileBytes(fifo, "QSO", "QSO file", LinkPolicy::WriteTarget,
                                   SpecialFiles::WriteThroughWithoutWaiting),
                     std::string());
        });
        QCOMPARE(got, QByteArray("QSO"));
    }

    void save_deviceNode_isWrittenThroughAndStaysADevice() {
        TempFolder folder;
        const fs::path device = folder.path / "null";
        if (!makeNullDevice(device)) {
            QSKIP("device nodes cannot be made here");
        }
        const fs::path link = folder.path / "TAVIQ.QSO";
        fs::create_symlink(device, link);
        QCOMPARE(SaveFileBytes(device, "x", "QSO file"), std::string());
        QCOMPARE(SaveFileBytes(link, "x", "QSO file"), std::string());
        QVERIFY(fs::is_character_file(device));
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(hiddenFiles(folder.path), std::vector<std::string>());
    }

    // The program's own standard output is written through its descriptor: a pipe works.
    void save_devStdout_writesToTheStandardOutput_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("/dev/stdout") << "/dev/stdout";
        QTest::addRow("/dev/fd/1") << "/dev/fd/1";
        QTest::addRow("/proc/self/fd/1") << "/proc/self/fd/1";
    }
    void save_devStdout_writesToTheStandardOutput() {
        QFETCH(QString, name);
        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        const int status = inChild([&] {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::_exit(SaveFileBytes(name.toStdString(), "to the pipe", "QSO file").empty() ? 0 : 5);
        });
        ::close(pipeEnds[1]);
        char buffer[64];
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        ::close(pipeEnds[0]);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(QByteArray(buffer, int(std::max<ssize_t>(n, 0))), QByteArray("to the pipe"));
    }

    // A file that exists only where none was, a default template, refuses a FIFO instead of
    // waiting for its reader.
    void save_newFileOnly_refusesAFifo() {
        TempFolder folder;
        const fs::path fifo = folder.path / "t.tpl";
        QVERIFY(makeFifo(fifo));
        const std::string error = SaveFileBytes(fifo, "x", "template", LinkPolicy::WriteTarget, SpecialFiles::Refuse);
        QCOMPARE(QString::fromStdString(error), QString::fromStdString("Could not create the template " +
                                                                       fifo.string() + ": it is not a regular file"));
        QVERIFY(fs::is_fifo(fifo));
    }

    // A run's work file is made anew: a link of that name is removed, never followed.
    void createWorkFile_removesALinkOfThatNameAndNeverFollowsIt_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("link to a file outside") << "link";
        QTest::addRow("dangling link") << "dangling";
        QTest::addRow("old work file") << "file";
    }
    void createWorkFile_removesALinkOfThatNameAndNeverFollowsIt() {
        QFETCH(QString, kind);
        TempFolder folder;
        const fs::path outside = folder.path / "outside";
        const fs::path work = folder.path / "A.TMP";
        if (kind == "link") {
            writeBytes(outside, "keep me");
            fs::create_symlink(outside, work);
        } else if (kind == "dangling") {
            fs::create_symlink(outside, work);
        } else {
            writeBytes(work, "old run");
        }
        const int fd = CreateWorkFile(work);
        QVERIFY(fd >= 0);
        QVERIFY(WriteAll(fd, "new"));
        ::close(fd);
        QVERIFY(!fs::is_symlink(work));
        QCOMPARE(readBytes(work), QByteArray("new"));
        if (kind == "link") {
            QCOMPARE(readBytes(outside), QByteArray("keep me"));
        } else {
            QVERIFY(!fs::exists(outside));
        }
    }

    // A full disk is seen at the first write that fails: everything after it is dropped.
    void outputFile_stopsAtTheFirstFailedWrite() {
        TempFolder folder;
        OutputFile out;
        out.attach(CreateWorkFile(folder.path / "QSO.TMP"), "the QSO file x");
        FailWritesAfterForTesting(70000);
        const std::string block(40000, 'q');
        QVERIFY(out.write(block));
        QVERIFY(out.write(block)); // buffered: the first 64 KB go out with the next write
        QVERIFY(!out.write(block));
        QVERIFY(out.failed());
        QCOMPARE(out.close(true), std::string("Could not write the QSO file x: No space left on device"));
    }

    // A real full disk, where the test may mount one: the old file stays whole.
    void save_onAFullDisk_keepsTheOldFile() {
        TempFolder folder;
        SmallDisk disk(folder.path / "disk", 64 * 1024);
        if (!disk.mounted()) {
            QSKIP("no tmpfs can be mounted here");
        }
        const fs::path target = disk.path() / "TAVIQ.QSO";
        writeBytes(target, "old QSOs");
        disk.fill("filler");
        const std::string error = SaveFileBytes(target, std::string(100000, 'n'), "QSO file");
        QVERIFY2(error.find("the QSO file " + target.string()) != std::string::npos, error.c_str());
        QCOMPARE(readBytes(target), QByteArray("old QSOs"));
        QCOMPARE(hiddenFiles(disk.path()), std::vector<std::string>());
    }
};

QTEST_GUILESS_MAIN(TestFileSave)
#include "test_file_save.moc"
