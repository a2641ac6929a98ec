// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace taviq::test;

namespace {

// Runs the generate-qso command in a working folder and checks the exit code, both output streams
// and the bytes of the files it leaves. A test plants its input files, passes options through
// m_folder.run, then reads the folder back. Many tests add fixedScripts, whose scripts give one
// known text, so the whole output can be compared with kFixedQso. The expected exit codes are 0
// for success, 2 for bad arguments or a file that cannot be used, and 1 for a run whose generation
// fails.
const QByteArray kFixedQso = "CQ CQ DE G4ABC UR RST 599";

} // namespace

// Qt Test calls the private slots by itself, and a slot whose name ends in _data fills the table
// for the slot of the same name. A QCOMPARE or QVERIFY that fails returns from its slot at once,
// so cleaning up that must happen stands before the checks.
class TestGenerateQsoCommand : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests. The command runs in this folder, so a relative name such as
    // class.txt or out.qso given as an option is the same file as m_folder.file of that name.
    CommandFolder m_folder;

    // With these scripts a class 1 QSO is kFixedQso whatever the seed, so tests can leave --seed
    // out. Class 2 adds " NAME JOHN". A test that appends one of these options again relies on the
    // later value being the one used.
    QStringList fixedScripts() const {
        return {"--phrases", fixturePath("qso/fixed.phr"), "--topics", fixturePath("qso/fixed.top"), "--class", "1"};
    }

private slots:
    // Called before each test and before each row of its table, so a TAVIQ.QSO from one row cannot
    // satisfy the next. Folders and FIFOs are not cleared.
    void init() { m_folder.clear(); }

    // Each row holds the arguments added after the fixed scripts and a piece of text the error
    // must hold: the option at fault, or the file or stray word itself.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("count 0") << QStringList{"--count", "0"} << "--count";
        QTest::addRow("count not a number") << QStringList{"--count", "3x"} << "--count";
        // 10 and 0 try both sides of the class range, the second one also in the --option=value
        // form.
        QTest::addRow("class 10") << QStringList{"--class", "10"} << "--class";
        QTest::addRow("class 0") << QStringList{"--class=0"} << "--class";
        QTest::addRow("character speed above 40") << QStringList{"--speed", "41,10"} << "--speed";
        QTest::addRow("code speed below 5") << QStringList{"--speed", "18,4"} << "--speed";
        // Character speed comes first and code speed second. Both 10 and 18 are within 5 to 40, so
        // only their order can be the reason for the refusal.
        QTest::addRow("code speed above character speed") << QStringList{"--speed", "10,18"} << "--speed";
        QTest::addRow("one speed only") << QStringList{"--speed", "18"} << "--speed";
        QTest::addRow("unknown action") << QStringList{"--on-missing", "shout"} << "--on-missing";
        // 4294967296 is 2 to the power 32, one more than the seed that fixedSeed_repeatsTheRun
        // uses with success.
        QTest::addRow("seed too big") << QStringList{"--seed", "4294967296"} << "--seed";
        QTest::addRow("negative seed") << QStringList{"--seed", "-1"} << "--seed";
        // The row's arguments come last on the command line, so nothing follows --count that could
        // be taken for its value.
        QTest::addRow("option without its value") << QStringList{"--count"} << "--count";
        QTest::addRow("unknown option") << QStringList{"--colour", "red"} << "--colour";
        QTest::addRow("stray argument") << QStringList{"TAVIQ.QSO"} << "TAVIQ.QSO";
        QTest::addRow("flag with a value") << QStringList{"--no-speed=1"} << "--no-speed";
        QTest::addRow("settings file that does not exist") << QStringList{"--settings", "nosuch.ini"} << "nosuch.ini";
        QTest::addRow("no minutes") << QStringList{"--minutes", "0"} << "--minutes";
        QTest::addRow("a tolerance not a number") << QStringList{"--minutes", "2", "--tolerance", "a"} << "--tolerance";
        QTest::addRow("attempts 0") << QStringList{"--attempts", "0"} << "--attempts";
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // The old file is planted first so that the last check can tell a run refused in time from
        // one that had already emptied or replaced the file.
        writeBytes(m_folder.file("TAVIQ.QSO"), "old QSOs\r\n");
        const ProcessResult result = m_folder.run(QStringList{"generate-qso"} + fixedScripts() + arguments);
        // 2 marks arguments that were refused; arguments that are valid but lead to no QSO give 1
        // instead.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), QByteArray("old QSOs\r\n"));
    }

    // A set of a length: whole QSOs, as many as end it within the tolerance of its minutes.
    void minutes_makeASetOfThatLengthCutAtAQsoEnd() {
        // One minute with a tolerance of 10 seconds allows a set of 0:50 to 1:10. Equal character
        // and code speeds let the summary name a single speed, 20 wpm.
        const ProcessResult result = m_folder.run(
            QStringList{"generate-qso", "--minutes", "1", "--tolerance", "10", "--speed", "20,20", "--seed", "1"} +
            fixedScripts());
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        const QByteArray file = readBytes(m_folder.file("TAVIQ.QSO"));
        // The file must open with the speed code line and close with a whole QSO and its empty
        // line, which shows that the set was not cut inside a QSO.
        QVERIFY2(file.startsWith("@20,20\r\n") && file.endsWith(kFixedQso + "\r\n\r\n"), file.constData());
        // The three alternatives cover 0:50 to 0:59, 1:00 to 1:09 and 1:10, which is exactly 60
        // seconds plus or minus 10.
        const QRegularExpressionMatch summary =
            QRegularExpression("^(\\d+) QSOs, (0:5\\d|1:0\\d|1:10) at 20 wpm\n$").match(QString(result.out));
        QVERIFY2(summary.hasMatch(), result.out.constData());
        // Every QSO is the same text, so counting that text in the file checks the number the
        // summary claims.
        QCOMPARE(summary.captured(1).toInt(), int(file.count(kFixedQso)));
    }

    // A tolerance of 0 asks for a set that ends at exactly 1:00, which QSOs of this one length do
    // not meet at 20 wpm. The arguments themselves are valid, so the exit code is 1 and not 2.
    void minutes_thatNoSetCanEndWithin_sayWhyAndKeepTheFile() {
        writeBytes(m_folder.file("TAVIQ.QSO"), "old QSOs\r\n");
        const ProcessResult result = m_folder.run(
            QStringList{"generate-qso", "--minutes", "1", "--tolerance", "0", "--speed", "20,20", "--attempts", "3"} +
            fixedScripts());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("would not let the set end within 0:00 of 1:00"), result.err.constData());
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), QByteArray("old QSOs\r\n"));
    }

    // The out and err columns are pieces to look for, not whole outputs. Every byte array contains
    // an empty one, so an empty column makes no demand on that stream.
    void topLevel_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addRow("--version") << QStringList{"--version"} << 0
                                   << QByteArray("taviq (Taviq) 0.00\nCopyright (C) 2026 the Taviq contributors\n"
                                                 "License GPLv3+: GNU GPL version 3 or later")
                                   << QByteArray();
        QTest::addRow("--help lists generate-qso")
            << QStringList{"--help"} << 0 << QByteArray("generate-qso") << QByteArray();
        QTest::addRow("generate-qso --help")
            << QStringList{"generate-qso", "--help"} << 0 << QByteArray("--on-missing ACTION") << QByteArray();
        // One letter longer than the real command, so a match on the beginning of the name would
        // wrongly accept it.
        QTest::addRow("unknown command") << QStringList{"generate-qsos"} << 2 << QByteArray()
                                         << QByteArray("unknown command 'generate-qsos'");
        QTest::addRow("unknown option") << QStringList{"--verbose"} << 2 << QByteArray()
                                        << QByteArray("unknown option '--verbose'");
        QTest::addRow("--settings without its file")
            << QStringList{"--settings"} << 2 << QByteArray() << QByteArray("taviq generate-qso --settings FILE");
        // The --settings option belongs to the command, so the error must say that it goes after
        // the command's name.
        QTest::addRow("--settings before a command")
            << QStringList{"--settings", "a.ini", "generate-qso"} << 2 << QByteArray() << QByteArray("after its name");
    }

    // The arguments go in as they stand, without fixedScripts, because the command name or its
    // absence is itself under test.
    void topLevel() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const ProcessResult result = m_folder.run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.contains(out), result.out.constData());
        QVERIFY2(result.err.contains(err), result.err.constData());
    }

    // Checked before anything is written, with the reader's reason; a FIFO must not block.
    void missingScript_isAUsageErrorAndKeepsTheQsoFile_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("message");
        // Two options with four kinds of bad script make eight rows.
        for (const char* option : {"--phrases", "--topics"}) {
            // The string_view compares the characters; == between two const char pointers would
            // compare addresses.
            const QByteArray text(std::string_view(option) == "--phrases" ? "Could not open file *.PHR script file"
                                                                          : "Could not open file *.TOP script file");
            // The %1 stays in the message as plain bytes. The path of the script is put in by the
            // test, which builds it from the working folder.
            QTest::addRow("%s, missing", option)
                << option << "missing" << text + ": Could not read %1: No such file or directory\n";
            QTest::addRow("%s, a folder", option)
                << option << "folder" << text + ": Could not read %1: it is a folder\n";
            QTest::addRow("%s, a FIFO", option)
                << option << "fifo" << text + ": Could not read %1: it is not a regular file\n";
            QTest::addRow("%s, over the size limit", option)
                << option << "large" << text + ": Could not read %1: it is larger than 256 MB\n";
        }
    }

    // Makes the kind of script the row names at one fixed path. The kind "missing" matches no
    // branch, so nothing is made there.
    void missingScript_isAUsageErrorAndKeepsTheQsoFile() {
        QFETCH(QString, option);
        QFETCH(QString, kind);
        QFETCH(QByteArray, message);
        writeBytes(m_folder.file("TAVIQ.QSO"), "old QSOs\r\n");
        const QString script = m_folder.file("SCRIPT.XXX");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(script));
        } else if (kind == "fifo") {
            // Nothing opens this FIFO for writing, so a plain blocking open for reading would wait
            // for ever. The command has to find out what the path is before it opens it that way.
            QCOMPARE(::mkfifo(QFile::encodeName(script).constData(), 0644), 0);
        } else if (kind == "large") {
            // The file begins like a script, then grows to one byte over the limit: 256 shifted
            // left by 20 is 268,435,456, and the file gets 268,435,457 bytes. Resizing saves the
            // test from writing them all.
            writeBytes(script, "[CALL]\r\nX\r\n");
            QVERIFY(QFile::resize(script, (qint64{256} << 20) + 1));
        }
        // The bad script follows the fixed ones, so it takes the place of the good file given
        // earlier for the same option.
        const ProcessResult result =
            m_folder.run(QStringList{"generate-qso"} + fixedScripts() + QStringList{option, script});
        // The folder's clearing leaves folders and FIFOs: they go here, before a check can fail.
        QFile::remove(script);
        // QFile::remove does not delete a folder, so the folder row needs rmdir. For the other
        // kinds the path is already gone and this call does nothing.
        QDir().rmdir(script);
        QCOMPARE(result.exitCode, 2);
        // The reason must be the end of the error output, so a second message after it would fail
        // the row. The path is encoded as the file system has it, to match the bytes printed.
        QVERIFY2(result.err.endsWith(message.replace("%1", QFile::encodeName(script))), result.err.constData());
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), QByteArray("old QSOs\r\n"));
    }

    // A run that wrote no QSO keeps the QSO file and says so; the exit status stays 1.
    void generationThatFails_exitsWith1AndKeepsTheQsoFile() {
        writeBytes(m_folder.file("TAVIQ.QSO"), "old QSOs\r\n");
        // The fixed text holds no Z, so each attempt at replacing the QSO gives the same text and
        // fails the same way. Five QSOs are asked for, but the run must give up at number 1.
        const ProcessResult result = m_folder.run(QStringList{"generate-qso", "--count", "5", "--require", "Z",
                                                              "--on-missing", "replace", "--speed", "20,15"} +
                                                  fixedScripts());
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, QByteArray("taviq: Could not generate a QSO number 1: none of its 11 attempts held Z, "
                                        "which Character Checking requires of every QSO.\n"
                                        "taviq: No QSO was generated; the QSO file TAVIQ.QSO was kept.\n"));
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), QByteArray("old QSOs\r\n"));
        // The old file alone is left, so a temporary file that stayed behind after the failure
        // would show here.
        QCOMPARE(m_folder.files(), QStringList{"TAVIQ.QSO"});
    }

    // The first run takes nearly everything from the settings file; the second overrides several
    // of its values with options. After each one the settings file must be the same byte for byte.
    void settingsFile_givesTheDefaults_andIsNeverChanged() {
        // The scripts are named relative to the working folder, so that the settings file is the
        // same wherever the tree is checked out.
        for (const QString name : {"fixed.phr", "fixed.top"}) {
            QVERIFY(QFile::copy(fixturePath("qso/" + name), m_folder.file(name)));
        }
        // The comment line, the CRLF ends and the order of the keys would be likely to change if
        // the command loaded and saved the file, so comparing the bytes catches a rewrite.
        const QByteArray ini = "; mine\r\n[Taviq]\r\nCheckFlags=0\r\nCheckCharacters=KZ\r\nQSONum=2\r\nQSOClass=2\r\n"
                               "EmbedSpeedCodes=1\r\nCharacterSpeed=18\r\nCodeSpeed=10\r\nQSOFilename=out.qso\r\n"
                               "Phrases=fixed.phr\r\nTopics=fixed.top\r\n";
        writeBytes(m_folder.file("my.ini"), ini);
        // CheckFlags=0 is a new file: the default action, replace, fails on the missing K and Z.
        ProcessResult result =
            m_folder.run({"generate-qso", "--settings", m_folder.file("my.ini"), "--on-missing", "warn"});
        // The text lacks K and Z, yet the run succeeds: with warn the QSO is kept and gets a note
        // of what is missing.
        QCOMPARE(result.exitCode, 0);
        const QByteArray qso = kFixedQso + " NAME JOHN\r\n@Not in this QSO: K Z \r\n\r\n\r\n";
        // QSONum=2 gives the QSO twice, each with its own note, while the speed code line stands
        // once at the top of the file.
        QCOMPARE(readBytes(m_folder.file("out.qso")), "@18,10\r\n" + qso + qso);
        QCOMPARE(readBytes(m_folder.file("my.ini")), ini);

        // Here --no-speed overrides EmbedSpeedCodes, --class overrides QSOClass, --count overrides
        // QSONum and --output overrides QSOFilename. The scripts still come from the settings
        // file. The option is also written with = this time.
        result = m_folder.run({"generate-qso", "--settings=" + m_folder.file("my.ini"), "--no-speed", "--require", "",
                               "--class", "1", "--count", "1", "--output", "other.qso"});
        QCOMPARE(result.exitCode, 0);
        // No speed code line, no name and one QSO: each override took effect.
        QCOMPARE(readBytes(m_folder.file("other.qso")), kFixedQso + "\r\n\r\n");
        QCOMPARE(readBytes(m_folder.file("my.ini")), ini);
    }

    void defaultSettingsFile_isNotCreated() {
        // Read from the environment of the test itself, so whatever starts the test must set it.
        // Were it empty, the last check would look at /taviq in the root folder and prove nothing.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!config.isEmpty());
        const ProcessResult result = m_folder.run(QStringList{"generate-qso", "--require", ""} + fixedScripts());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), kFixedQso + "\r\n\r\n");
        QVERIFY(!QDir(config + "/taviq").exists());
    }

    // The text has C and Q as capitals only. If small letters were taken as they are, no attempt
    // would pass and the run would end with 1, as in
    // generationThatFails_exitsWith1AndKeepsTheQsoFile.
    void requiredSmallLetters_meanCapitals() {
        const ProcessResult result =
            m_folder.run(QStringList{"generate-qso", "--require", "cq", "--on-missing", "replace"} + fixedScripts());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), kFixedQso + "\r\n\r\n");
    }

    // Three QSOs are asked for in each row, and none can hold the required Z. The written column
    // is the number of QSOs in the file, and prompts the number of questions asked.
    void ask_takesTheAnswersFromTheTerminal_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("prompts");
        // i keeps QSO 1. r tries QSO 2 again, which gives the same text and a third prompt; x is
        // no answer, so that prompt reads on and takes ignore. a gives up at QSO 3. That makes 4
        // prompts, 2 QSOs written and exit code 1.
        QTest::addRow("ignore, retry then ignore, abort") << QByteArray("i\nr\nx\nignore\na\n") << 1 << 2 << 4;
        QTest::addRow("ignore every QSO") << QByteArray("i\ni\ni\n") << 0 << 3 << 3;
        // Unlike an abort, a prompt closed by the end of input loses only its own QSO: the run
        // goes on and asks for all three, then ends with nothing written.
        QTest::addRow("end of input closes each prompt") << QByteArray() << 1 << 0 << 3;
    }

    void ask_takesTheAnswersFromTheTerminal() {
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(int, written);
        QFETCH(int, prompts);
        const ProcessResult result = m_folder.run(
            QStringList{"generate-qso", "--count", "3", "--require", "Z", "--on-missing", "ask"} + fixedScripts(),
            input);
        QCOMPARE(result.exitCode, exitCode);
        // Counts the heading of a prompt, which is not repeated when an answer is not understood.
        QCOMPARE(result.err.count("Characters missing from QSO number "), prompts);
        QVERIFY(result.err.contains("Characters missing from QSO number 1:  Z\n"));
        // No QSO written: no QSO file made.
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")),
                 written ? QByteArray(kFixedQso + "\r\n\r\n").repeated(written) : QByteArray("<missing>"));
    }

    // The seed is the largest 32-bit unsigned value, 4294967295. The two runs differ in nothing
    // but the name of their output.
    void fixedSeed_repeatsTheRun() {
        const QStringList arguments{"generate-qso",
                                    "--count",
                                    "30",
                                    "--seed",
                                    "4294967295",
                                    "--require",
                                    "",
                                    "--phrases",
                                    fixturePath("qso/weather.phr"),
                                    "--topics",
                                    fixturePath("qso/weather.top")};
        QCOMPARE(m_folder.run(arguments + QStringList{"--output", "a.qso"}).exitCode, 0);
        QCOMPARE(m_folder.run(arguments + QStringList{"--output", "b.qso"}).exitCode, 0);
        QCOMPARE(readBytes(m_folder.file("a.qso")), readBytes(m_folder.file("b.qso")));
        // Both kinds of weather turn up among the 30 QSOs, so the script did make choices and
        // equal files mean the same choices were repeated.
        QVERIFY(readBytes(m_folder.file("a.qso")).contains("SUNNY") &&
                readBytes(m_folder.file("a.qso")).contains("RAIN"));
    }

    void newQsoFile_getsTheUsualPermissions() {
        // umask can only be read by setting it, so it is set to 0 and put back at once, before the
        // command starts and inherits it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(m_folder.run(QStringList{"generate-qso", "--require", ""} + fixedScripts()).exitCode, 0);
        struct stat st {};
        QCOMPARE(::stat(m_folder.file("TAVIQ.QSO").toLocal8Bit().constData(), &st), 0);
        // With a mask of 022 the file must get 0644. A file saved through a private temporary
        // file, commonly 0600, would fail here unless its permissions were widened.
        QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
        QCOMPARE(m_folder.files(), QStringList{"TAVIQ.QSO"});
    }

    // The folders of the path do not exist. The error must name the path as the user gave it, and
    // the exit code is 2, not the 1 of a failed generation.
    void qsoFileThatCannotBeWritten_isReported() {
        const ProcessResult result =
            m_folder.run(QStringList{"generate-qso", "--output", "no/such/folder/TAVIQ.QSO"} + fixedScripts());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("no/such/folder/TAVIQ.QSO"), result.err.constData());
    }

    // Outputs that are not plain files are written through and stay what they are.
    void outputFifo_isWrittenThrough() {
        const QString fifo = m_folder.file("out.fifo");
        QVERIFY(makeFifo(QFile::encodeName(fifo).toStdString()));
        QByteArray got;
        // Opening a FIFO for writing normally waits for a reader, so another thread has to read
        // while the command runs. Until the join only that thread touches got.
        std::thread reader([&] {
            QFile in(fifo);
            if (in.open(QIODevice::ReadOnly)) {
                got = in.readAll();
            }
        });
        const ProcessResult result = m_folder.run(
            QStringList{"generate-qso", "--require", "", "--count", "2", "--output", "out.fifo"} + fixedScripts());
        // The join comes before any check: a failing check returns from the test, and destroying a
        // thread that was not joined ends the program. It also makes got ready to be read here.
        reader.join();
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(got, QByteArray(kFixedQso + "\r\n\r\n").repeated(2));
        // A save that renames a temporary file over the output would have left a regular file in
        // place of the FIFO.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        // Removed by hand, because clearing the folder leaves FIFOs.
        QFile::remove(fifo);
    }

    void outputDeviceNode_isWrittenThroughAndStaysADevice() {
        const std::string device = QFile::encodeName(m_folder.file("null")).toStdString();
        // Making a device node usually needs special rights, so without them the test is skipped
        // and not failed.
        if (!makeNullDevice(device)) {
            QSKIP("device nodes cannot be made here");
        }
        QCOMPARE(
            m_folder.run(QStringList{"generate-qso", "--require", "", "--output", "null"} + fixedScripts()).exitCode,
            0);
        struct stat st {};
        // lstat looks at the path itself, so a link to a device put in its place would not pass
        // for the device.
        QCOMPARE(::lstat(device.c_str(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
        // QDir::System is needed for the listing to include device nodes. Hidden files are listed
        // too, so a temporary file left beside the device would show.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"null"});
        QFile::remove(m_folder.file("null"));
    }

    void outputDevStdout_writesThePipe() {
        const ProcessResult result = m_folder.run(
            QStringList{"generate-qso", "--require", "", "--count", "2", "--output", "/dev/stdout"} + fixedScripts());
        QCOMPARE(result.exitCode, 0);
        // The standard output must be the QSOs and nothing else: a summary line mixed in would
        // spoil what the next program in a pipe reads.
        QCOMPARE(result.out, QByteArray(kFixedQso + "\r\n\r\n").repeated(2));
        QVERIFY(m_folder.files().isEmpty());
    }

    // A link chosen as the QSO file: its target is replaced, the link stays.
    void outputLink_replacesItsTarget() {
        QDir().mkdir(m_folder.file("real"));
        writeBytes(m_folder.file("real/my.qso"), "old QSOs\r\n");
        // The link's target is relative, so it is resolved from the folder that holds the link,
        // not from the process's working folder.
        QVERIFY(QFile::link("real/my.qso", m_folder.file("TAVIQ.QSO")));
        QCOMPARE(m_folder.run(QStringList{"generate-qso", "--require", ""} + fixedScripts()).exitCode, 0);
        QVERIFY(QFileInfo(m_folder.file("TAVIQ.QSO")).isSymLink());
        QCOMPARE(readBytes(m_folder.file("real/my.qso")), QByteArray(kFixedQso + "\r\n\r\n"));
        // A temporary file for the save may be made beside the target, so the target's folder is
        // the one to check for leftovers.
        QCOMPARE(QDir(m_folder.file("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"my.qso"});
    }

    // A read-only QSO file is never replaced: the run is refused before it starts.
    void readOnlyQsoFile_isKept() {
        writeBytes(m_folder.file("TAVIQ.QSO"), "old QSOs\r\n");
        // On Unix, renaming over a file needs write permission on the folder, not on the file. The
        // mode alone would therefore not stop a save by renaming; the command has to look at it.
        QFile::setPermissions(m_folder.file("TAVIQ.QSO"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const ProcessResult result = m_folder.run(QStringList{"generate-qso", "--require", ""} + fixedScripts());
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, QByteArray("taviq: Could not replace the QSO file TAVIQ.QSO: the file is read-only\n"));
        QCOMPARE(readBytes(m_folder.file("TAVIQ.QSO")), QByteArray("old QSOs\r\n"));
        QCOMPARE(m_folder.files(), QStringList{"TAVIQ.QSO"});
    }

    // A name of 250 bytes leaves no room for a longer temporary name: the save still works.
    void longQsoFileName_works() {
        // 246 letters and the 4 of .QSO make 250 bytes. With the usual limit of 255 bytes for a
        // name, only 5 could be added for a temporary one.
        const QString name = QString(246, 'q') + ".QSO";
        QCOMPARE(m_folder.run(QStringList{"generate-qso", "--require", "", "--output", name} + fixedScripts()).exitCode,
                 0);
        QCOMPARE(readBytes(m_folder.file(name)), QByteArray(kFixedQso + "\r\n\r\n"));
        QCOMPARE(m_folder.files(), QStringList{name});
    }

    // On a full disk the run stops at the first write that fails, even for 2,147,483,647
    // QSOs, names the QSO file, and keeps the old one.
    void fullDisk_stopsAtOnceAndKeepsTheQsoFile() {
        // 64 * 1024 gives a disk of 65,536 bytes, small enough to fill quickly.
        SmallDisk disk(QFile::encodeName(m_folder.file("disk")).toStdString(), 64 * 1024);
        if (!disk.mounted()) {
            QSKIP("no tmpfs can be mounted here");
        }
        const QString qsoFile = m_folder.file("disk/TAVIQ.QSO");
        // The old file has to be written before the disk is filled, as there would be no room for
        // it afterwards.
        writeBytes(qsoFile, "old QSOs\r\n");
        disk.fill("filler");
        // 2147483647 is the largest 32-bit signed int. A run that went on generating after the
        // failed write would take far too long, so coming back at all shows that it stopped.
        const ProcessResult result =
            m_folder.run(QStringList{"generate-qso", "--require", "", "--count", "2147483647", "--output", qsoFile} +
                         fixedScripts());
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err,
                 "taviq: Could not write the QSO file " + QFile::encodeName(qsoFile) + ": No space left on device\n");
        QCOMPARE(readBytes(qsoFile), QByteArray("old QSOs\r\n"));
        // QDir sorts by name without regard to case unless told otherwise, so filler comes before
        // TAVIQ.QSO.
        QCOMPARE(QDir(m_folder.file("disk")).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"filler", "TAVIQ.QSO"}));
    }

    // Each student of the roster gets a QSO file named after the student in the week's
    // folder, from a seed of their own: the same --seed gives the class the same files.
    void students_getAFileEachFromTheirOwnSeed() {
        // The line starting with a semicolon is a comment and gives no student. Ann has only a
        // name; Bob's second field is left empty and his third is his own seed, 77.
        writeBytes(m_folder.file("class.txt"), "; week 3\r\nAnn Smith\r\nBob, , 77\r\n");
        // --seed and its value must stay last, because the third run below cuts off the last
        // element to give another seed.
        const QStringList arguments{"generate-qso",
                                    "--phrases",
                                    distPath("TAVIQ.PHR"),
                                    "--topics",
                                    distPath("TAVIQ.TOP"),
                                    "--students",
                                    "class.txt",
                                    "--label",
                                    "WEEK3",
                                    "--count",
                                    "2",
                                    "--seed",
                                    "5"};
        const ProcessResult result = m_folder.run(arguments);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        // One line for each student in the order of the roster. The space in Ann Smith becomes an
        // underscore in the file name but stays in the message.
        QCOMPARE(result.out,
                 QByteArray("WEEK3/Ann_Smith.QST: 2 QSO(s) for Ann Smith\nWEEK3/Bob.QST: 2 QSO(s) for Bob\n"));
        const QByteArray ann = readBytes(m_folder.file("WEEK3/Ann_Smith.QST"));
        const QByteArray bob = readBytes(m_folder.file("WEEK3/Bob.QST"));
        QVERIFY(!ann.isEmpty() && !bob.isEmpty());
        QVERIFY(ann != bob);
        // The second run finds the week's folder and files already there and must replace them
        // with the same bytes.
        QCOMPARE(m_folder.run(arguments).exitCode, 0);
        QCOMPARE(readBytes(m_folder.file("WEEK3/Ann_Smith.QST")), ann);
        // Bob's seed is the roster's own: another run seed leaves his file as it was.
        QCOMPARE(m_folder.run(arguments.mid(0, arguments.size() - 1) + QStringList{"6"}).exitCode, 0);
        QCOMPARE(readBytes(m_folder.file("WEEK3/Bob.QST")), bob);
        // Ann has no seed in the roster, so hers follows from the run's, and going from 5 to 6
        // changes her file.
        QVERIFY(readBytes(m_folder.file("WEEK3/Ann_Smith.QST")) != ann);
    }

    // With --practise each student's QSOs must hold that student's own characters, from the
    // history: a Z that no QSO of the script sends fails Ann's file alone.
    void students_practiseTheirOwnCharacters() {
        writeBytes(m_folder.file("class.txt"), "Ann Smith\nBob\n");
        // The last column holds the characters to practise: Z for Ann Smith and G for Bob. His row
        // says bob in small letters, so names must match whatever their case.
        writeBytes(m_folder.file("scores.csv"),
                   "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,"
                   "Solid seconds,Label,Practise\n"
                   "2026-12-01 10:00,Ann Smith,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK1,Z\n"
                   "2026-12-01 10:05,bob,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK1,G\n");
        const ProcessResult result = m_folder.run(QStringList{"generate-qso"} + fixedScripts() +
                                                  QStringList{"--students", "class.txt", "--label", "WEEK2", "--count",
                                                              "1", "--practise", "--history", "scores.csv"});
        // One student without a file is enough for exit code 1, even though the other's file was
        // written.
        QCOMPARE(result.exitCode, 1);
        // G is in the call G4ABC, so Bob's QSO passes. He comes after Ann in the roster, which
        // shows that her failure does not end the run.
        QCOMPARE(result.out, QByteArray("WEEK2/Bob.QST: 1 QSO(s) for Bob, each holding G\n"));
        QVERIFY2(result.err.contains("no QSO file was written to WEEK2/Ann_Smith.QST"), result.err.constData());
        QVERIFY(!QFile::exists(m_folder.file("WEEK2/Ann_Smith.QST")));
        QVERIFY(readBytes(m_folder.file("WEEK2/Bob.QST")).contains(kFixedQso));
    }

    void students_usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        // --output names a single file, while --students makes one for each student, so the two
        // cannot be used together.
        QTest::addRow("--output beside --students")
            << QStringList{"--students", "class.txt", "--output", "x.qso"} << QByteArray("leave --output out");
        QTest::addRow("--label alone") << QStringList{"--label", "WEEK1"} << QByteArray("give --students too");
        QTest::addRow("--practise alone") << QStringList{"--practise"} << QByteArray("give --students too");
        QTest::addRow("no roster") << QStringList{"--students", "none.txt"}
                                   << QByteArray("Could not open the roster none.txt");
        // The second line of bad.txt has four fields, one more than the longest line used in these
        // tests. The error must give the file and the line, counted from 1.
        QTest::addRow("a roster line with four fields")
            << QStringList{"--students", "bad.txt"} << QByteArray("bad.txt: line 2: a line holds a name");
    }
    // Both rosters are written for every row, whether the row uses them or not, so one list of
    // expected files serves them all and any new file in the folder fails the check.
    void students_usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        writeBytes(m_folder.file("class.txt"), "Ann\n");
        writeBytes(m_folder.file("bad.txt"), "Ann\nBob, 1, 2, 3\n");
        const ProcessResult result = m_folder.run(QStringList{"generate-qso"} + fixedScripts() + arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), result.err.constData());
        QCOMPARE(m_folder.files(), (QStringList{"bad.txt", "class.txt"}));
    }
};

// The main function made here uses a QCoreApplication, so the tests need no display. The .moc file
// is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestGenerateQsoCommand)
#include "test_generate_qso_command.moc"
