// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the Run menu's programs: executable files with their working directory, documents
// through the desktop's association (a private set of XDG folders with a test association
// whose "program" records how it was started), the old shell's error numbers, and the
// splitting of desktop entries' Exec lines.
#include "app/desktop_association.h"
#include "app/run_program.h"
#include "shell/message_box.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <unistd.h>

using namespace taviq::shell;
using namespace taviq::app;
namespace mb = taviq::shell::message_box_testing;

namespace {

// The file and the folders it needs, with the permissions when given.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    // Writing a file does not create its folders, so they come first. Paths such as
    // xdg/data/applications/taviq/viewer.desktop need several levels, and mkpath also succeeds
    // when they already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    taviq::test::writeBytes(path, bytes);
    // Empty flags count as false here, so a caller that gives no permissions leaves the file with
    // those it was created with.
    if (permissions) {
        QVERIFY(QFile::setPermissions(path, permissions));
    }
}

// Rights for the owner alone, which is who the tests run as. On a folder the execute bit is the
// right to enter it, so the same value also reopens a closed folder.
constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// How a recorder started: its working directory, then one line per argument.
struct Started {
    // The first line of the record, as printed by pwd.
    QString directory;
    // The remaining lines. The script prints "$@", which leaves out the program's own name, so a
    // start without arguments gives an empty list.
    QStringList arguments;
};

} // namespace

// Runs real scripts through ShellOpen and RunProgram and checks what they were given. A test
// writes its files, desktop entry and default lists under one temporary folder, calls ShellOpen,
// and takes std::nullopt as success or a number as the shell's error. The started recorder writes
// its directory and arguments to one shared record file, which waitForStart reads back. This
// depends on the environment set up once in initTestCase and on init deleting the record and the
// associations before each row.
class TestRunProgram : public QObject {
    Q_OBJECT

private:
    // Everything the tests write lies under this folder, which is deleted with the object.
    QTemporaryDir m_root;
    QString m_work;     // a working directory for the programs
    QString m_record;   // what the last recorder wrote
    QString m_recorder; // a program that writes down how it was started
    // Becomes XDG_DATA_HOME and holds the desktop entries. init deletes it whole, so a test has to
    // write its entries anew.
    QString m_dataHome;
    // Becomes XDG_CONFIG_HOME and holds the default lists. The folder stays for the whole run, and
    // init deletes just the two lists in it.
    QString m_configHome;

    QString path(const QString& name) const { return m_root.filePath(name); }

    // A recorder script: its working directory and its arguments, written in one rename so
    // that the test never reads half a record.
    void makeRecorder(const QString& file) {
        // The record's path is written into the script, so m_record must be set before this runs.
        // The braces send the output of pwd and the loop to one file, and printf with %s writes an
        // argument such as -e or one with backslashes unchanged, which echo might not. The mv
        // stays within one folder, so it is a plain rename.
        const QByteArray script = "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                  QFile::encodeName(m_record) + ".part' && mv '" + QFile::encodeName(m_record) +
                                  ".part' '" + QFile::encodeName(m_record) + "'\n";
        writeFile(file, script, kExecutable);
    }

    // Waits for the record, since the started program runs on its own and may write it after
    // ShellOpen has returned. If nothing appears within ten seconds the test is marked failed and
    // an empty Started comes back. The record is left in place, so a second call in the same test
    // would read the same start again.
    Started waitForStart() {
        Started started;
        // On failure the macro returns without a value, which a function returning Started cannot
        // do. The lambda gives it a void function to leave.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 10000); }();
        QFile file(m_record);
        if (file.open(QIODevice::ReadOnly)) {
            QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            // The script ends each line with a newline, so splitting "/w\n-x\n" gives "/w", "-x"
            // and an empty piece. Just that one piece is dropped, so an empty last argument would
            // still be seen.
            if (!lines.isEmpty() && lines.last().isEmpty()) {
                lines.removeLast();
            }
            if (!lines.isEmpty()) {
                // takeFirst also removes the directory from the list, so what is left is the
                // arguments alone.
                started.directory = lines.takeFirst();
                started.arguments = lines;
            }
        }
        return started;
    }

    // Writes a desktop entry below the applications folder; entryId is a relative path and may
    // name a subfolder. A code such as %f in exec survives because arg replaces just the %1
    // marker.
    void associate(const QString& entryId, const QString& exec, const QString& mimeTypes = QString()) {
        QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Test viewer\nExec=%1\n").arg(exec);
        // Without a MimeType key the entry claims no type, and a default list has to name it
        // before it can be chosen.
        if (!mimeTypes.isEmpty()) {
            entry += QStringLiteral("MimeType=%1\n").arg(mimeTypes);
        }
        writeFile(m_dataHome + QStringLiteral("/applications/") + entryId, entry.toUtf8());
    }

    // Writes the user's common list. Each line has the form type=entry and must bring its own
    // newline; several entries are separated by semicolons and stand in order of preference.
    void setDefaults(const QByteArray& lines) {
        writeFile(m_configHome + QStringLiteral("/mimeapps.list"), "[Default Applications]\n" + lines);
    }

private slots:
    // Qt Test calls this once before the other tests. The order matters: the paths come first
    // because the recorder script contains one of them, and the environment is set before any
    // program is started, so the programs inherit it.
    void initTestCase() {
        QVERIFY(m_root.isValid());
        m_work = path("work");
        QDir().mkpath(m_work);
        m_record = path("started.txt");
        m_recorder = path("bin/recorder");
        makeRecorder(m_recorder);
        // The desktop's folders are the test's own; only the MIME type database is the system's.
        m_dataHome = path("xdg/data");
        m_configHome = path("xdg/config");
        QDir().mkpath(path("xdg/system-data"));
        QDir().mkpath(path("xdg/system-config"));
        QDir().mkpath(m_configHome);
        // XDG_DATA_DIRS will point to the private folder, which would hide the system's MIME
        // types. The link keeps them reachable without letting in the system's desktop entries.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), path("xdg/system-data/mime")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path("xdg/system-data")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path("xdg/system-config")));
        // In lower case this name is the prefix of the desktop's own list, testdesk-mimeapps.list,
        // which some tests write.
        qputenv("XDG_CURRENT_DESKTOP", "TestDesk");
        // The test's bin folder comes first, so a recorder placed there is found before a system
        // program of the same name. The system folders stay because the recorder script needs mv.
        qputenv("PATH", QFile::encodeName(path("bin")) + ":/usr/bin:/bin");
    }

    // Qt Test calls this before each test function and again for each data row. With the old
    // record gone, waitForStart can only see the current row's program, and a missing record shows
    // that nothing was started. Files in the work folder are kept between rows, so the tests write
    // the ones they need.
    void init() {
        QFile::remove(m_record);
        QDir(m_dataHome).removeRecursively();
        QFile::remove(m_configHome + QStringLiteral("/mimeapps.list"));
        QFile::remove(m_configHome + QStringLiteral("/testdesk-mimeapps.list"));
        mb::clear();
    }

    // An @ in a row stands for the test folder, whose path is known only at run time. Names
    // without it are relative to the current directory, which the test sets to that same folder.
    void executable_startsInItsWorkingDirectory_data() {
        QTest::addColumn<QString>("file");      // as typed in "Program name"
        QTest::addColumn<QString>("directory"); // as typed in "Path to program"
        QTest::addColumn<QString>("startedIn");
        QTest::addRow("name in the working directory") << "prog.sh"
                                                       << "work"
                                                       << "work";
        QTest::addRow("full path, other working directory") << "@/work/prog.sh"
                                                            << "@"
                                                            << "@";
        // No recorder is put in the work folder, so this name can only be found through PATH, in
        // bin. It must still start in work.
        QTest::addRow("bare name found in PATH") << "recorder"
                                                 << "work"
                                                 << "work";
        QTest::addRow("no directory: the current one") << "@/work/prog.sh"
                                                       << ""
                                                       << "@";
    }

    void executable_startsInItsWorkingDirectory() {
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(QString, startedIn);
        makeRecorder(path("work/prog.sh"));
        // Gives the relative rows their base, and is itself the expected directory when the row
        // leaves the directory empty.
        QDir::setCurrent(m_root.path());
        const QString root = m_root.path();
        file.replace(u'@', root);
        directory.replace(u'@', root);
        QCOMPARE(ShellOpen(file, directory), std::nullopt);
        const Started started = waitForStart();
        // A relative "work" becomes the folder below the root, while "@" has become the root's
        // absolute path, which absoluteFilePath returns unchanged.
        QCOMPARE(started.directory, QDir(root).absoluteFilePath(startedIn.replace(u'@', root)));
        QCOMPARE(started.arguments, QStringList());
    }

    // The rows use markers for paths known only at run time: @ in exec is the recorder, and among
    // the expected arguments "#" is the document's full path and "url" its file URL.
    void document_opensWithTheAssociatedProgram_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("entryId");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("declared");    // the entry's MimeType
        QTest::addColumn<QByteArray>("defaults"); // the user's mimeapps.list
        QTest::addColumn<QStringList>("arguments");
        const QByteArray text = "CQ CQ DE G4ABC\r\n";
        QTest::addRow("default application of text/plain")
            << "notes.txt" << text << "taviq-viewer.desktop"
            << "@ %f"
            << "" << QByteArray("text/plain=taviq-viewer.desktop\n") << QStringList{"#"};
        // With no default list written, the entry's own MimeType line is all that links it to the
        // document.
        QTest::addRow("an entry that declares the type")
            << "notes.txt" << text << "taviq-viewer.desktop"
            << "@ --view %u"
            << "text/plain;" << QByteArray() << QStringList{"--view", "url"};
        QTest::addRow("code source: a text of a type of its own")
            << "TEMPLATA.QST" << text << "taviq-viewer.desktop"
            << "@ %f"
            << "" << QByteArray("text/plain=taviq-viewer.desktop\n") << QStringList{"#"};
        // gone.desktop is not written anywhere, so the search has to go on to the second name in
        // the list.
        QTest::addRow("first default not installed: the next one")
            << "notes.txt" << text << "taviq-viewer.desktop"
            << "@ %F"
            << "" << QByteArray("text/plain=gone.desktop;taviq-viewer.desktop;\n") << QStringList{"#"};
        // The file lies at taviq/viewer.desktop, but the list calls it taviq-viewer.desktop: in an
        // entry's ID the folder separator becomes a dash.
        QTest::addRow("entry in a subfolder, named with a dash")
            << "notes.txt" << text << "taviq/viewer.desktop"
            << "@ %f"
            << "" << QByteArray("text/plain=taviq-viewer.desktop\n") << QStringList{"#"};
        QTest::addRow("executable mark on a plain text: a document")
            << "marked.txt" << text << "taviq-viewer.desktop"
            << "@ %f"
            << "" << QByteArray("text/plain=taviq-viewer.desktop\n") << QStringList{"#"};
        QTest::addRow("name with blanks stays one argument")
            << "my notes.txt" << text << "taviq-viewer.desktop"
            << "\"@\" %f"
            << "" << QByteArray("text/plain=taviq-viewer.desktop\n") << QStringList{"#"};
    }

    void document_opensWithTheAssociatedProgram() {
        QFETCH(QString, document);
        QFETCH(QByteArray, contents);
        QFETCH(QString, entryId);
        QFETCH(QString, exec);
        QFETCH(QString, declared);
        QFETCH(QByteArray, defaults);
        QFETCH(QStringList, arguments);
        const QString file = path("work/") + document;
        // The document whose name starts with "marked" gets the execute permission. Its text has
        // no #! line, and it must go to the viewer instead of being run.
        writeFile(file, contents, document.startsWith("marked") ? kExecutable : QFile::Permissions{});
        associate(entryId, exec.replace(u'@', m_recorder), declared);
        if (!defaults.isEmpty()) {
            setDefaults(defaults);
        }
        // The document is given by its bare name and looked up in the working directory, yet the
        // viewer must receive the full path.
        QCOMPARE(ShellOpen(document, m_work), std::nullopt);
        const Started started = waitForStart();
        QCOMPARE(started.directory, m_work);
        for (QString& argument : arguments) {
            if (argument == "#") {
                argument = file;
            } else if (argument == "url") {
                argument = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
            }
        }
        QCOMPARE(started.arguments, arguments);
    }

    // A program for a terminal is given one, as the desktop's launcher would.
    void terminalProgram_startsInATerminal() {
        // The recorder takes the name of the terminal program, so the record shows the command
        // line handed to the terminal. vi itself is not run.
        makeRecorder(path("bin/x-terminal-emulator"));
        writeFile(path("work/notes.txt"), "text\r\n");
        writeFile(m_dataHome + "/applications/taviq-vi.desktop",
                  "[Desktop Entry]\nType=Application\nName=Vi\nTerminal=true\nExec=vi %f\n");
        setDefaults("text/plain=taviq-vi.desktop\n");
        QCOMPARE(ShellOpen("notes.txt", m_work), std::nullopt);
        const Started started = waitForStart();
        QCOMPARE(started.directory, m_work);
        QCOMPARE(started.arguments, (QStringList{"-e", "vi", path("work/notes.txt")}));
        QFile::remove(path("bin/x-terminal-emulator"));
    }

    // Both lists name a default for text/plain, each with its own entry. The --desk and --common
    // arguments tell in the record which entry was chosen.
    void desktopList_winsOverTheCommonList() {
        writeFile(path("work/notes.txt"), "text\r\n");
        associate("taviq-viewer.desktop", m_recorder + " --desk %f");
        associate("taviq-other.desktop", m_recorder + " --common %f");
        setDefaults("text/plain=taviq-other.desktop\n");
        writeFile(m_configHome + "/testdesk-mimeapps.list",
                  "[Default Applications]\ntext/plain=taviq-viewer.desktop\n");
        QCOMPARE(ShellOpen("notes.txt", m_work), std::nullopt);
        QCOMPARE(waitForStart().arguments, (QStringList{"--desk", path("work/notes.txt")}));
    }

    // A list that no reader may read whole (one that would block or fill memory) is passed
    // over: the next one decides.
    void unreadableList_isPassedOver_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("a FIFO") << "fifo";
        QTest::addRow("a link to /dev/zero") << "zero";
        QTest::addRow("a folder") << "folder";
    }
    void unreadableList_isPassedOver() {
        QFETCH(QString, kind);
        writeFile(path("work/notes.txt"), "text\r\n");
        associate("taviq-viewer.desktop", m_recorder + " --common %f");
        // The common list is the valid one, so the --common argument in the record proves that the
        // search went past the desktop's list. Opening a FIFO that has no writer would block the
        // reader.
        setDefaults("text/plain=taviq-viewer.desktop\n");
        const QString desktopList = m_configHome + "/testdesk-mimeapps.list";
        if (kind == "fifo") {
            QVERIFY(taviq::test::makeFifo(QFile::encodeName(desktopList).toStdString()));
        } else if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", desktopList));
        } else {
            QVERIFY(QDir().mkpath(desktopList));
        }
        // Runs even when a comparison leaves the test early. remove deletes the FIFO or the link
        // and rmdir the folder; the call that does not fit simply fails. init could not clear the
        // folder, as it uses QFile::remove.
        const auto removeList = qScopeGuard([&] {
            QFile::remove(desktopList);
            QDir().rmdir(desktopList);
        });
        QCOMPARE(ShellOpen("notes.txt", m_work), std::nullopt);
        QCOMPARE(waitForStart().arguments, (QStringList{"--common", path("work/notes.txt")}));
    }

    void failure_givesTheShellsNumber_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("error");
        QTest::addRow("program not there") << "zembrit.exe"
                                           << "work" << int(ShellFileNotFound);
        QTest::addRow("no program name") << ""
                                         << "work" << int(ShellFileNotFound);
        // The work folder exists but nodir below it does not, so the answer is the path error,
        // unlike zembrit.exe, where only the file is missing.
        QTest::addRow("folder of the program not there") << "nodir/zembrit"
                                                         << "work" << int(ShellPathNotFound);
        QTest::addRow("working directory not there") << "prog.sh"
                                                     << "nowhere" << int(ShellPathNotFound);
        QTest::addRow("working directory is a file") << "prog.sh"
                                                     << "work/prog.sh" << int(ShellPathNotFound);
        QTest::addRow("text with no associated program") << "notes.txt"
                                                         << "work" << int(ShellNoAssociation);
        QTest::addRow("association removed") << "removed.txt"
                                             << "work" << int(ShellNoAssociation);
        // The entry exists and is the default, but its program is absent. That counts as having no
        // association, not as a missing file.
        QTest::addRow("associated program not installed") << "gone.txt"
                                                          << "work" << int(ShellNoAssociation);
        QTest::addRow("executable that cannot run") << "broken"
                                                    << "work" << int(ShellBadFormat);
    }

    void failure_givesTheShellsNumber() {
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(int, error);
        QDir::setCurrent(m_root.path());
        makeRecorder(path("work/prog.sh"));
        writeFile(path("work/notes.txt"), "text\r\n");
        if (file == "removed.txt") {
            writeFile(path("work/removed.txt"), "text\r\n");
            // The entry declares text/plain, which would be enough to open the file. The Removed
            // Associations section written next must cancel that.
            associate("taviq-viewer.desktop", m_recorder + " %f", "text/plain;");
            setDefaults("");
            writeFile(m_configHome + "/mimeapps.list", "[Removed Associations]\ntext/plain=taviq-viewer.desktop;\n");
        }
        if (file == "gone.txt") {
            writeFile(path("work/gone.txt"), "text\r\n");
            associate("taviq-viewer.desktop", path("bin/not-installed") + " %f");
            setDefaults("text/plain=taviq-viewer.desktop\n");
        }
        if (file == "broken") {
            // The script exists and may be executed, but its interpreter does not exist, so the
            // system refuses to start it. The expected number is the bad format one, not file not
            // found.
            writeFile(path("work/broken"), "#!/nonexistent/interpreter\n", kExecutable);
        }
        QCOMPARE(ShellOpen(file, directory), std::optional<int>(error));
        // Nothing was started: the program started next is the one the record shows.
        QVERIFY(!QFile::exists(m_record));
        QCOMPARE(ShellOpen("prog.sh", "work"), std::nullopt);
        const Started started = waitForStart();
        QCOMPARE(started.directory, m_work);
        QCOMPARE(started.arguments, QStringList());
    }

    void noPermission_givesAccessDenied_data() {
        QTest::addColumn<QString>("target"); // made unusable
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addRow("unreadable document") << "work/locked.txt"
                                             << "locked.txt"
                                             << "work";
        // No prog.sh is put in this folder; being unable to enter the folder decides the number.
        QTest::addRow("working directory closed") << "closed"
                                                  << "prog.sh"
                                                  << "closed";
    }

    void noPermission_givesAccessDenied() {
        // The superuser can read and enter everything, so neither row would give an error.
        if (::geteuid() == 0) {
            QSKIP("permissions do not bind the superuser");
        }
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QDir::setCurrent(m_root.path());
        associate("taviq-viewer.desktop", m_recorder + " %f");
        setDefaults("text/plain=taviq-viewer.desktop\n");
        writeFile(path("work/locked.txt"), "text\r\n");
        QDir().mkpath(path("closed"));
        // Write permission alone leaves the document unreadable and the folder impossible to
        // enter, so one setting serves both rows.
        QVERIFY(QFile::setPermissions(path(target), QFile::WriteOwner));
        QCOMPARE(ShellOpen(file, directory), std::optional<int>(ShellAccessDenied));
        // Gives back reading and entering, so that the temporary folder can be cleared at the end.
        QFile::setPermissions(path(target), kExecutable);
    }

    void runProgram_reportsTheErrorNumberAndNamesTheProgram_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder"); // under the test folder
        QTest::addColumn<QString>("said");   // after the error line; %1: the working folder
        QTest::addRow("no such program") << "zembrit.exe"
                                         << "work"
                                         << "\"zembrit.exe\" (working folder %1): there is no such file.";
        QTest::addRow("no such folder") << "prog.sh"
                                        << "gone"
                                        << "\"prog.sh\" (working folder %1): there is no such folder.";
        QTest::addRow("no name") << ""
                                 << "work"
                                 << "No program is named.";
    }
    void runProgram_reportsTheErrorNumberAndNamesTheProgram() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(QString, said);
        QWidget mainWindow;
        // The answer is queued before RunProgram shows its message box.
        mb::queueAnswer(IdOk);
        // ShellOpen gives the number that RunProgram must report for the same input. It shows no
        // box itself, as exactly one is counted after both calls.
        const std::optional<int> error = ShellOpen(file, path(folder));
        QVERIFY(error);
        RunProgram(&mainWindow, file, path(folder));
        QCOMPARE(mb::shown().size(), 1);
        // The number, a blank line and then the row's sentence. arg is called only when the
        // sentence has a %1, because "No program is named." has no place for the folder.
        QCOMPARE(mb::shown()[0].text, QStringLiteral("Could not open executable, shell error %1\n\n").arg(*error) +
                                          (said.contains("%1") ? said.arg(path(folder)) : said));
        QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
        QCOMPARE(mb::shown()[0].flags, unsigned(MbOk | MbIconStop));
    }

    void runProgram_success_showsNothing() {
        makeRecorder(path("work/prog.sh"));
        QWidget mainWindow;
        RunProgram(&mainWindow, "prog.sh", m_work);
        // Waiting for the record first means the program has really started by the time the boxes
        // are checked.
        QCOMPARE(waitForStart().directory, m_work);
        QVERIFY(mb::shown().isEmpty());
    }

    // The rows share one document, whose name has a blank: it must stay a single argument as a
    // path and become %20 in a URL.
    void execLine_isSplitAsDesktopEntriesSay_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        const QString file = "/tmp/my notes.txt";
        QTest::addRow("file code") << "viewer %f" << QStringList{"viewer", file};
        QTest::addRow("no file code: the file last") << "viewer --new" << QStringList{"viewer", "--new", file};
        QTest::addRow("url code inside an argument")
            << "viewer --open=%u" << QStringList{"viewer", "--open=file:///tmp/my%20notes.txt"};
        QTest::addRow("quoted program with a blank")
            << "\"/opt/my viewer/run\" %F" << QStringList{"/opt/my viewer/run", file};
        QTest::addRow("escapes inside quotes") << "viewer \"say \\\"hi\\\" \\$HOME \\\\ \\`x\\`\" %f"
                                               << QStringList{"viewer", "say \"hi\" $HOME \\ `x`", file};
        // %i alone gives two arguments, --icon and the icon's name, while %c is filled in within
        // its argument.
        QTest::addRow("icon, name and entry codes")
            << "viewer %i --title=%c %k %f"
            << QStringList{"viewer", "--icon", "ic", "--title=Viewer", "/apps/v.desktop", file};
        QTest::addRow("obsolete codes vanish, %% is a percent sign")
            << "viewer %d %m 100%% %f" << QStringList{"viewer", "100%", file};
        QTest::addRow("blanks and tabs between arguments") << "  viewer \t %f  " << QStringList{"viewer", file};
        // A malformed line gives an empty list, the same result as an empty line, and not a partly
        // split one.
        QTest::addRow("unterminated quote") << "viewer \"%f" << QStringList{};
        QTest::addRow("empty") << "" << QStringList{};
    }

    void execLine_isSplitAsDesktopEntriesSay() {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        QCOMPARE(ExpandExecLine(exec, "/tmp/my notes.txt", "Viewer", "ic", "/apps/v.desktop"), arguments);
    }
};

// Creates a QApplication, which the tests that build a QWidget need.
QTEST_MAIN(TestRunProgram)
#include "test_run_program.moc"
