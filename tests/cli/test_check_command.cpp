// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <pty.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace taviq::test;

namespace {

// What the program writes on a terminal: its standard output and error are a pseudo
// terminal, whose line ends (CR LF) are given back as LF.
QByteArray outputOnTerminal(const QString& program, const QStringList& arguments, const QString& folder) {
    // forkpty opens a terminal pair and forks. The child gets the terminal as its standard input,
    // output and error, and the parent reads what is written there through this descriptor.
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // The child changes folder, not the test process, so relative names among the arguments
        // resolve there and later tests keep their working folder. _exit ends the child without
        // running the test program's own exit handlers.
        if (::chdir(QFile::encodeName(folder).constData()) != 0) {
            ::_exit(127);
        }
        // These arrays own the bytes argv points to, so the list is completed first and stays
        // alive until execv replaces the process.
        std::vector<QByteArray> words{QFile::encodeName(program)};
        for (const QString& argument : arguments) {
            words.push_back(argument.toUtf8());
        }
        std::vector<char*> argv;
        for (QByteArray& word : words) {
            argv.push_back(word.data());
        }
        // execv finds the end of the arguments by this null pointer. It takes argv[0] as a path
        // and does not search PATH.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    QByteArray out;
    char buffer[4096];
    ssize_t n = 0;
    // The output is read to its end before waitpid: a child facing a full terminal buffer would
    // block while the parent waited for it. On Linux the read fails with EIO once the child's side
    // is closed, so a negative result ends the loop as well as 0.
    while ((n = ::read(terminal, buffer, sizeof buffer)) > 0) {
        out.append(buffer, n);
    }
    ::close(terminal);
    ::waitpid(child, nullptr, 0);
    // The exit status is not kept, so callers judge by the text alone. A failed chdir or execv
    // shows as empty output.
    return out.replace("\r\n", "\n");
}

// The expected text with the file's name in place of %1.
QString withName(const QString& text, const QString& name) {
    // replace works in place, hence the copy. Text without %1 comes back unchanged, so clean rows
    // go through the same comparison as faulty ones, where QString::arg would warn of a missing
    // marker.
    return QString(text).replace("%1", name);
}

} // namespace

// Runs check-topics and check-phrases and compares output, error text and exit code. The rows hold
// to one scheme: 0 for a script without faults, 1 for a faulty script reported on standard output,
// 2 for a file or command line that cannot be used, reported on standard error. Qt Test pairs a
// function with its _data function, where there is one, and calls it once per row.
class TestCheckCommand : public QObject {
    Q_OBJECT

private:
    CommandFolder m_folder;

private slots:
    // Qt Test calls init before every test function and again before every data row, so plain
    // files of one row do not reach the next.
    void init() { m_folder.clear(); }

    // stdout holds %1 where the checked file's name goes.
    void checkedFile_isReported_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        // The last line of a script needs no line end: G4ABC counts as a line here.
        QTest::addRow("clean topics file")
            << "check-topics" << QByteArray("[CALL]\r\nG4ABC") << 0 << "No errors detected\n";
        QTest::addRow("clean phrase file")
            << "check-phrases" << QByteArray("[1:1 CQ]\r\nCQ DE >CALL") << 0 << "No errors detected\n";
        QTest::addRow("topics error") << "check-topics" << QByteArray("[CALL]\r\nG4ABC\r\n[rig>xyz]\r\nIC") << 1
                                      << "%1:3: error 9: Invalid cross reference.\n  [RIG>XYZ]\n";
        QTest::addRow("phrase error, bare LF lines")
            << "check-phrases" << QByteArray("[1:1 CQ]\ncq de >call\n[2:1 RST]\nur rst is #rst.\n") << 1
            << "%1:4: error 13: Bad character in topic reference.\n  UR RST IS #RST.\n";
        QTest::addRow("empty topics file: line 0 and the initial error line")
            << "check-topics" << QByteArray() << 1 << "%1:0: error 10: No section headers found.\n  Error line\n";
        // That no header exists is known at the end of the file, so the last of the three lines is
        // named. It is quoted without its two trailing spaces.
        QTest::addRow("comments only: the number of lines") << "check-topics" << QByteArray(";A\r\n;B\r\n;C  \r\n") << 1
                                                            << "%1:3: error 10: No section headers found.\n  ;C\n";
        // The second line has 100 characters, 20 over the limit of 80.
        QTest::addRow("long line: its first 39 characters")
            << "check-phrases"
            << "[1:1 CQ]\r\n" + QByteArray(100, 'x') << 1
            << "%1:2: error 1: Maximum line length is 80 characters.\n  " + QString(39, 'X') + "\n";
    }
    void checkedFile_isReported() {
        QFETCH(QString, command);
        QFETCH(QByteArray, script);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        writeBytes(m_folder.file("MY.SCR"), script);
        const ProcessResult result = m_folder.run({command, m_folder.file("MY.SCR")});
        // A fault in the script is a result and not a failure of the command, so standard error
        // stays empty even in rows with exit code 1.
        QCOMPARE(result.err, QByteArray());
        // fromLatin1 maps each byte to one character, so an unexpected byte shows up in the
        // comparison. The report names the file just as the command line gave it.
        QCOMPARE(QString::fromLatin1(result.out), withName(out, m_folder.file("MY.SCR")));
        QCOMPARE(result.exitCode, exitCode);
    }

    void fixtureScripts_areReported_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addRow("practice topics") << "check-topics"
                                         << "check/qso.top" << 0 << "No errors detected\n";
        QTest::addRow("practice phrases") << "check-phrases"
                                          << "check/qso.phr" << 0 << "No errors detected\n";
        QTest::addRow("faulty phrases") << "check-phrases"
                                        << "check/bad_reference.phr" << 1
                                        << "%1:5: error 13: Bad character in topic reference.\n  UR RST IS #RST.\n";
    }
    void fixtureScripts_areReported() {
        QFETCH(QString, command);
        QFETCH(QString, fixture);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        const ProcessResult result = m_folder.run({command, fixturePath(fixture)});
        QCOMPARE(QString::fromLatin1(result.out), withName(out, fixturePath(fixture)));
        QCOMPARE(result.exitCode, exitCode);
    }

    // The reader's one message, with the reason: a FIFO without a writer must not block, and a
    // file far larger than any script is refused before it is read.
    void fileThatCannotBeOpened_givesTheMessageOnStderr_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("err");
        for (const char* command : {"check-topics", "check-phrases"}) {
            // The two commands word the message differently, so the template is chosen here.
            // string_view compares characters, where == on two char pointers would compare
            // addresses. %1 stays in the text until withName fills it in.
            const QString text = std::string_view(command) == "check-topics"
                                     ? "taviq: Could not open script file %1: "
                                     : "taviq: Could not open file script file %1: ";
            // addRow formats the row name like printf, so the four kinds are told apart under each
            // command, eight rows in all.
            QTest::addRow("%s, missing", command) << command << "missing" << text + "No such file or directory\n";
            QTest::addRow("%s, a folder", command) << command << "folder" << text + "it is a folder\n";
            QTest::addRow("%s, a FIFO", command) << command << "fifo" << text + "it is not a regular file\n";
            QTest::addRow("%s, over the size limit", command)
                << command << "large" << text + "it is larger than 256 MB\n";
        }
    }
    void fileThatCannotBeOpened_givesTheMessageOnStderr() {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, err);
        const QString name = m_folder.file("SCRIPT.SCR");
        // For "missing" no branch applies, and the name is left without a file.
        if (kind == "folder") {
            QDir().mkpath(name);
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);
        } else if (kind == "large") {
            writeBytes(name, "[CALL]\r\nX\r\n");
            // 256 << 20 is 268435456 bytes, and one byte more is the smallest size over the limit.
            // resize extends the file, so the test need not write that much data itself.
            QVERIFY(QFile::resize(name, (qint64{256} << 20) + 1));
        }
        const ProcessResult result = m_folder.run({command, name});
        // The folder's clearing leaves folders and FIFOs: they go here, before a check can fail.
        QFile::remove(name);
        // remove takes the file or the FIFO and rmdir the empty folder. The call that does not fit
        // the row fails, and its result is ignored.
        QDir().rmdir(name);
        QCOMPARE(QString::fromLatin1(result.err), withName(err, name));
        QCOMPARE(result.out, QByteArray());
        // Code 2 tells a file that could not be checked from one that was checked and found
        // faulty, which gives 1.
        QCOMPARE(result.exitCode, 2);
    }

    // Without FILE the command checks the file of the Topics or Phrases setting.
    void withoutFile_checksTheFileOfTheSetting_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::addRow("topics") << "check-topics"
                                << "Topics";
        QTest::addRow("phrases") << "check-phrases"
                                 << "Phrases";
    }
    void withoutFile_checksTheFileOfTheSetting() {
        QFETCH(QString, command);
        QFETCH(QString, key);
        writeBytes(m_folder.file("GOOD.SCR"), command == "check-topics" ? "[CALL]\r\nX" : "[1:1 CQ]\r\nX");
        // The two-argument form of arg fills both markers in one pass, so a %1 or %2 inside the
        // folder's path would not be taken for a marker.
        writeBytes(m_folder.file("SET.INI"),
                   QString("[Taviq]\r\n%1=%2\r\n").arg(key, m_folder.file("GOOD.SCR")).toLatin1());
        ProcessResult result = m_folder.run({command, "--settings", m_folder.file("SET.INI")});
        QCOMPARE(result.out, QByteArray("No errors detected\n"));
        QCOMPARE(result.exitCode, 0);

        // The setting now points to a file that was never made. The failure must name that file,
        // which shows that the path came from the setting. This run also joins the option and its
        // value with =, where the first gave them as two words.
        writeBytes(m_folder.file("SET.INI"),
                   QString("[Taviq]\r\n%1=%2\r\n").arg(key, m_folder.file("GONE.SCR")).toLatin1());
        result = m_folder.run({command, "--settings=" + m_folder.file("SET.INI")});
        // The start of the message differs between the two commands, so its end is compared.
        QVERIFY2(result.err.endsWith(m_folder.file("GONE.SCR").toLatin1() + ": No such file or directory\n"),
                 result.err);
        QCOMPARE(result.exitCode, 2);
    }

    // With no settings file, the default names TAVIQ.TOP and TAVIQ.PHR in the working
    // folder are used, found whatever the case of their names.
    void withoutSettings_checksTheDefaultScriptsAnyCase_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("out");
        // Both scripts are faulty because a clean one prints no file name. The name in the report
        // shows which file was found, spelled as it is on disk.
        QTest::addRow("topics") << "check-topics"
                                << "taviq.top" << QByteArray("[AB]\r\nX\r\n[AB]")
                                << "%1:3: error 13: Duplicate section header.\n  [AB]\n";
        QTest::addRow("phrases") << "check-phrases"
                                 << "Taviq.Phr" << QByteArray("[1:1 A]\r\n[2:1 B]")
                                 << "%1:2: error 11: No phrases in previous section.\n  [2:1 B]\n";
    }
    void withoutSettings_checksTheDefaultScriptsAnyCase() {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QByteArray, script);
        QFETCH(QString, out);
        writeBytes(m_folder.file(name), script);
        const ProcessResult result = m_folder.run({command});
        QCOMPARE(QString::fromLatin1(result.out), withName(out, name));
        QCOMPARE(result.exitCode, 1);
    }

    void usageErrors_exitWith2_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("two files") << QStringList{"check-topics", "A.TOP", "B.TOP"};
        QTest::addRow("unknown option") << QStringList{"check-phrases", "--class", "3"};
        QTest::addRow("settings without a file") << QStringList{"check-topics", "--settings"};
        QTest::addRow("settings file missing") << QStringList{"check-phrases", "--settings", "/nonexistent/T.INI"};
    }
    void usageErrors_exitWith2() {
        QFETCH(QStringList, arguments);
        const ProcessResult result = m_folder.run(arguments);
        QVERIFY(!result.err.isEmpty());
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.exitCode, 2);
    }

    void help_describesTheCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addRow("topics") << "check-topics";
        QTest::addRow("phrases") << "check-phrases";
    }
    void help_describesTheCommand() {
        QFETCH(QString, command);
        const ProcessResult result = m_folder.run({command, "--help"});
        QVERIFY(result.out.startsWith(("Usage: taviq " + command + " [options] [FILE]").toLatin1()));
        QVERIFY(result.out.contains("--settings"));
        QCOMPARE(result.exitCode, 0);
        // The program's general help must list the command too.
        QVERIFY(m_folder.run({"--help"}).out.contains(command.toLatin1()));
    }

    // A script cannot retitle or clear the terminal that shows its faulty line: on a terminal
    // its control characters are shown; through a pipe they stay byte for byte.
    void faultyLine_controlCharactersAreShownOnATerminalOnly() {
        // Besides ESC, BEL and DEL the line holds the bytes C2 9B, the UTF-8 form of the control
        // character U+009B, which some terminals obey like ESC [.
        writeBytes(m_folder.file("esc.top"), QByteArray(";A\r\n;\x1b]0;PWNED\x07\x1b[2J\x7f\xc2\x9b\r\n"));
        const QByteArray raw = ";\x1b]0;PWNED\x07\x1b[2J\x7f\xc2\x9b";
        const ProcessResult piped = m_folder.run({"check-topics", "esc.top"});
        QCOMPARE(piped.exitCode, 1);
        QCOMPARE(piped.out, "esc.top:2: error 10: No section headers found.\n  " + raw + "\n");
        const QByteArray shown = outputOnTerminal(binPath("taviq"), {"check-topics", "esc.top"}, m_folder.path());
        // ESC shows as ^[, BEL as ^G, DEL as ^? and the pair C2 9B as \x9b. ESC [2J therefore
        // becomes ^[[2J, where the second bracket is the script's own.
        QCOMPARE(shown, QByteArray("esc.top:2: error 10: No section headers found.\n  ;^[]0;PWNED^G^[[2J^?\\x9b\n"));
    }

    void openFailure_fileNameIsShownOnATerminal() {
        // The name itself carries the control character here. The message goes to standard error,
        // which outputOnTerminal captures together with standard output.
        const QByteArray shown = outputOnTerminal(
            binPath("taviq"), {"check-topics", QString::fromLatin1("gone\x1b[2J.top")}, m_folder.path());
        QVERIFY2(shown.contains("gone^[[2J.top: No such file or directory\n"), shown.constData());
        QVERIFY(!shown.contains('\x1b'));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"
