// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/program_group_conversation.h"
#include "installer/xdg_menu_service.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::installer;
using namespace taviq::test;

namespace {

// A user's data and configuration folders and an installed Taviq, all in a temporary folder.
class Desktop {
public:
    // Creates the two files that the AddItem commands point to. The data and configuration folders
    // are left for the service to make.
    Desktop() {
        QDir(m_root.path()).mkpath("Taviq");
        // The literal is split so that the hexadecimal escape does not take in the E that follows
        // it.
        write("Taviq/taviq",
              "\x7f"
              "ELF",
              true);
        write("Taviq/TAVIQ.WRI", "{\\rtf1 Taviq}", false);
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString dataHome() const { return path("data"); }
    QString configHome() const { return path("config"); }
    QString destination() const { return path("Taviq"); }

    // Tests that write into a new folder make that folder first. The permission is added to those
    // the file already has, so that it stays readable.
    void write(const QString& relative, const QByteArray& bytes, bool executable) const {
        writeBytes(path(relative), bytes);
        if (executable) {
            // QVERIFY in a helper returns from the helper alone: the test is marked as failed, but
            // its remaining lines still run.
            QVERIFY(QFile::setPermissions(path(relative),
                                          QFile::permissions(path(relative)) | QFile::ExeOwner | QFile::ExeUser));
        }
    }

    QByteArray read(const QString& relative) const { return readBytes(path(relative)); }

    // Every file under the data and configuration folders, relative to the root.
    QStringList menuFiles() const {
        // Links to files are listed, but folders and special files such as a FIFO are not. A top
        // folder that does not exist adds nothing, so an empty list means that no menu file is
        // left.
        QStringList files;
        for (const QString& top : {dataHome(), configHome()}) {
            QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                files << QDir(m_root.path()).relativeFilePath(it.next());
            }
        }
        // Gives the order the tests write their lists in: config before data, and
        // taviq-morse-taviq-wri.desktop before taviq-morse-taviq.desktop, because '-' sorts before
        // '.'.
        files.sort();
        return files;
    }

private:
    QTemporaryDir m_root;
};

const QString DirectoryFile = QStringLiteral("data/desktop-directories/taviq-morse.directory");
const QString MenuFile = QStringLiteral("config/menus/applications-merged/taviq-morse.menu");
// The file name is made from the group and the title in small letters, so Morse and TAVIQ give
// taviq-morse-taviq.
const QString ProgramEntry = QStringLiteral("data/applications/taviq-morse-taviq.desktop");
// The dot of a title becomes a hyphen: TAVIQ.WRI gives taviq-wri.
const QString DocumentEntry = QStringLiteral("data/applications/taviq-morse-taviq-wri.desktop");

// The fixtures hold @DEST@ where the folder belongs, since the temporary folder has another name
// on each run.
QByteArray expected(const QString& name, const QString& destination) {
    return readBytes(taviq::test::fixturePath("installer/menu/" + name)).replace("@DEST@", destination.toUtf8());
}

// Goes on after a refusal, so answer number n belongs to command number n.
QList<bool> carryOutAll(XdgMenuService& service, const QStringList& commands) {
    QList<bool> answers;
    for (const QString& command : commands) {
        answers << service.carryOut(command);
    }
    return answers;
}

// Gives the first line that begins with the key and an equals sign, so "Exec" does not find
// "TryExec=...". Without such a line the result is empty, which fails a comparison with any real
// line.
QByteArray lineOf(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(key + '=')) {
            return line;
        }
    }
    return {};
}

} // namespace

// Checks XdgMenuService by the files it leaves in a temporary data and configuration folder. Some
// tests put it behind a ProgramGroupConversation, where commands arrive as posted messages, and
// the others call carryOut directly and read each answer at once. The later tests take items away
// again and check that nothing outside the group is changed.
class TestXdgMenuService : public QObject {
    Q_OBJECT

private slots:
    void conversation_writesExactlyTheMenuFilesOfTheGroup() {
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        ProgramGroupConversation conversation(&service);
        conversation.CreateProgramGroup(desktop.destination());
        QVERIFY(conversation.conversationOpen());
        QVERIFY(!QFileInfo::exists(desktop.path(DirectoryFile))); // commands are carried out later
        // Runs the event loop until the posted commands and the end have been handled, or fails
        // when the wait runs out.
        QTRY_VERIFY(!conversation.conversationOpen());

        // Sorted as menuFiles gives them. A temporary or stray file left by the service would make
        // the lists differ.
        QCOMPARE(desktop.menuFiles(), QStringList({MenuFile, DocumentEntry, ProgramEntry, DirectoryFile}));
        QCOMPARE(desktop.read(DirectoryFile), expected("taviq-morse.directory", desktop.destination()));
        QCOMPARE(desktop.read(MenuFile), expected("taviq-morse.menu", desktop.destination()));
        QCOMPARE(desktop.read(ProgramEntry), expected("taviq-morse-taviq.desktop", desktop.destination()));
        QCOMPARE(desktop.read(DocumentEntry), expected("taviq-morse-taviq-wri.desktop", desktop.destination()));
        // The ReplaceItem commands of a fresh group were refused.
        QVERIFY(conversation.groupFailed());
    }

    void group_isSeenByDesktopsWithAPrefixedMenu() {
        Desktop desktop;
        // The system's menus: LXDE's, with a prefix, and one whose merged folder the user has.
        QDir(desktop.path({})).mkpath("xdg/menus");
        // Made before the service runs, as a real folder, so that the service finds the place
        // already taken.
        QDir(desktop.path({})).mkpath("config/menus/xfce-applications-merged");
        desktop.write("xdg/menus/lxde-applications.menu", "<Menu/>", false);
        desktop.write("xdg/menus/xfce-applications.menu", "<Menu/>", false);
        // This one has no prefix. Its merged folder is applications-merged, where the group's menu
        // file goes in any case.
        desktop.write("xdg/menus/applications.menu", "<Menu/>", false);
        desktop.write("config/menus/xfce-applications-merged/other.menu", "<Menu/>", false);
        // The variable belongs to the whole process, so it is put back for the tests that follow.
        // No check that could return early stands between the change and the restoring.
        const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
        // The first entry does not exist, so the service has to pass over it and go on to the
        // second.
        qputenv("XDG_CONFIG_DIRS", (QStringLiteral("/no/such/folder:") + desktop.path("xdg")).toLocal8Bit());
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        qputenv("XDG_CONFIG_DIRS", saved);

        // The name follows from the system's menu file: lxde-applications.menu reads
        // lxde-applications-merged. The link makes that folder lead to the group's menu file, so
        // there is no second copy to keep in step.
        const QFileInfo lxde(desktop.path("config/menus/lxde-applications-merged"));
        QVERIFY(lxde.isSymLink());
        QVERIFY(QFileInfo::exists(lxde.filePath() + QStringLiteral("/taviq-morse.menu")));
        // A folder the user already has is left as it is.
        QVERIFY(!QFileInfo(desktop.path("config/menus/xfce-applications-merged")).isSymLink());
        QVERIFY(!QFileInfo::exists(desktop.path("config/menus/xfce-applications-merged/taviq-morse.menu")));
    }

    void menuFiles_passTheDesktopValidator() {
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (validator.isEmpty()) {
            QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
        }
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        // Guards against an empty list of commands, with which there would be nothing to validate.
        QVERIFY(!carryOutAll(service, ProgmanCommands(desktop.destination())).isEmpty());
        // The .menu file is left out because it is XML and not a desktop entry, which is what this
        // validator reads.
        for (const QString& file : {DirectoryFile, ProgramEntry, DocumentEntry}) {
            QProcess check;
            check.start(validator, {desktop.path(file)});
            QVERIFY(check.waitForFinished());
            // Output on an exit status of 0 fails as well, so that a mere warning does not slip
            // through.
            QVERIFY2(check.exitCode() == 0 && check.readAll().isEmpty(), qPrintable(file));
        }
    }

    // Laid out by a desktop's main menu (pyxdg's reading of the menu rules), the group's items
    // are under the group alone: not also under a menu of their categories, nor under Other.
    void groupItems_appearInTheGroupAlone() {
        const QString python = QStringLiteral("/usr/bin/python3"); // pyxdg is the system Python's
        // The result is other than 0 both when Python cannot be started and when the import fails,
        // and either way the test is skipped.
        if (QProcess::execute(python, {"-c", "import xdg.Menu"}) != 0) {
            QSKIP("pyxdg (python3-xdg) is not installed");
        }
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));

        const QString mainMenu = fixturePath("installer/desktop_menu");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", desktop.configHome());
        // The fixture stands in for the system's configuration, so the layout does not depend on
        // the desktop installed on the machine.
        environment.insert("XDG_CONFIG_DIRS", mainMenu);
        environment.insert("XDG_DATA_HOME", desktop.dataHome());
        // This folder does not exist. It keeps the machine's own programs out of the menu, which
        // would otherwise add lines to the output.
        environment.insert("XDG_DATA_DIRS", desktop.path("no-system-data"));
        QProcess places;
        places.setProcessEnvironment(environment);
        // MENU_PLACES comes from the build and is the script to run. It is given the main menu and
        // prints one line for each place, with the menu and then the entry.
        places.start(python, {QStringLiteral(MENU_PLACES), mainMenu + "/menus/applications.menu"});
        QVERIFY(places.waitForFinished());
        QVERIFY2(places.exitCode() == 0, places.readAllStandardError().constData());
        QStringList lines = QString::fromUtf8(places.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        lines.sort();
        // An item shown in a second menu would add a line of its own, so two lines mean one place
        // for each item.
        QCOMPARE(lines, QStringList({"Morse taviq-morse-taviq-wri.desktop", "Morse taviq-morse-taviq.desktop"}));
    }

    void sixCommands_areAnsweredInOrder_data() {
        QTest::addColumn<bool>("installedBefore");
        QTest::addColumn<QList<bool>>("answers");
        // In order: CreateGroup and ShowGroup succeed, the first ReplaceItem finds no TAVIQ, its
        // AddItem succeeds, the second ReplaceItem finds no TAVIQ.WRI, and its AddItem succeeds.
        QTest::addRow("fresh: the ReplaceItem commands find nothing")
            << false << QList<bool>{true, true, false, true, false, true};
        QTest::addRow("again: the items are replaced") << true << QList<bool>{true, true, true, true, true, true};
    }
    void sixCommands_areAnsweredInOrder() {
        QFETCH(bool, installedBefore);
        QFETCH(QList<bool>, answers);
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        QVERIFY(service.carryOut("[CreateGroup(Morse)]")); // makes the folders, as the opening would
        if (installedBefore) {
            // The first run leaves both items in place, so in the run that is checked each
            // ReplaceItem finds one to remove.
            carryOutAll(service, ProgmanCommands(desktop.destination()));
        }
        QCOMPARE(carryOutAll(service, ProgmanCommands(desktop.destination())), answers);
        // The menu file is the same in both cases: installing again does not list an item twice.
        QCOMPARE(desktop.read(MenuFile), expected("taviq-morse.menu", desktop.destination()));
    }

    void replaceItem_removesTheItemFromTheMenu() {
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        // No CreateGroup is needed again, because the service still works on the group that the
        // earlier commands opened.
        QVERIFY(service.carryOut("[ReplaceItem(TAVIQ.WRI)]"));
        QVERIFY(!QFileInfo::exists(desktop.path(DocumentEntry)));
        QVERIFY(!desktop.read(MenuFile).contains("taviq-morse-taviq-wri.desktop"));
        QVERIFY(desktop.read(MenuFile).contains("<Filename>taviq-morse-taviq.desktop</Filename>"));
        // The item is gone, so a second request finds nothing and is refused.
        QVERIFY(!service.carryOut("[ReplaceItem(TAVIQ.WRI)]"));
    }

    void badCommands_areRefused_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("command");
        const QStringList group{"[CreateGroup(Morse)]"};
        QTest::addRow("an item before any group") << QStringList() << "[AddItem(/opt/taviq,TAVIQ)]";
        QTest::addRow("a replace before any group") << QStringList() << "[ReplaceItem(TAVIQ)]";
        QTest::addRow("showing a group that does not exist") << group << "[ShowGroup(Radio,1)]";
        QTest::addRow("an unknown command") << group << "[DeleteEverything(Morse)]";
        QTest::addRow("no closing bracket") << group << "[CreateGroup(Radio)";
        QTest::addRow("no brackets") << group << "CreateGroup(Radio)";
        // Two well-formed commands with a stray character after them. The whole text has to be
        // refused, without carrying out the good part.
        QTest::addRow("two commands in one") << group << "[CreateGroup(Radio)][ShowGroup(Radio,1)]x";
        QTest::addRow("a group without a name") << group << "[CreateGroup()]";
        QTest::addRow("an item without a title") << group << "[AddItem(/opt/taviq,)]";
        QTest::addRow("an item without a command line") << group << "[AddItem(,TAVIQ)]";
        // Without a comma there is no telling the command line from the title.
        QTest::addRow("an item without a comma") << group << "[AddItem(/opt/taviq)]";
    }
    void badCommands_areRefused() {
        QFETCH(QStringList, before);
        QFETCH(QString, command);
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        // The commands that set the scene must succeed, or the refusal below could have another
        // cause.
        QCOMPARE(carryOutAll(service, before), QList<bool>(before.size(), true));
        const QStringList filesBefore = desktop.menuFiles();
        QVERIFY(!service.carryOut(command));
        // A refused command must leave no file behind, such as the start of a group named Radio.
        QCOMPARE(desktop.menuFiles(), filesBefore);
    }

    // In the expected lines @ stands for the temporary root, filled in by the test. Exec is
    // escaped twice, first for the quoted argument and then for the string value of a desktop
    // entry, while Path gets the second step alone.
    void folderNames_reachTheMenuEntryUnchanged_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QByteArray>("path");
        QTest::addRow("blanks") << "My Radio" << QByteArray("Exec=\"@/My Radio/taviq\"")
                                << QByteArray("Path=@/My Radio");
        QTest::addRow("dollar and backtick")
            << "a$b`c" << QByteArray("Exec=\"@/a\\\\$b\\\\`c/taviq\"") << QByteArray("Path=@/a$b`c");
        QTest::addRow("double quote") << "a\"b" << QByteArray("Exec=\"@/a\\\\\"b/taviq\"") << QByteArray("Path=@/a\"b");
        // One backslash becomes two inside the quotes and four in the file. In Path it becomes
        // two.
        QTest::addRow("backslash") << "a\\b" << QByteArray("Exec=\"@/a\\\\\\\\b/taviq\"")
                                   << QByteArray("Path=@/a\\\\b");
        // A percent sign begins a field code in Exec, so a literal one is doubled. Path knows no
        // field codes and keeps a single one.
        QTest::addRow("percent sign") << "50%" << QByteArray("Exec=\"@/50%%/taviq\"") << QByteArray("Path=@/50%");
        // The command line holds a comma too, so the title has to be taken from after the last
        // comma, not the first.
        QTest::addRow("comma and brackets")
            << "a,b (c)" << QByteArray("Exec=\"@/a,b (c)/taviq\"") << QByteArray("Path=@/a,b (c)");
        QTest::addRow("70 characters") << QString(70, u'x')
                                       << QByteArray("Exec=\"@/" + QByteArray(70, 'x') + "/taviq\"")
                                       << QByteArray("Path=@/" + QByteArray(70, 'x'));
    }
    void folderNames_reachTheMenuEntryUnchanged() {
        QFETCH(QString, folder);
        QFETCH(QByteArray, exec);
        QFETCH(QByteArray, path);
        Desktop desktop;
        QVERIFY(QDir(desktop.path("")).mkdir(folder));
        // The program is put into the new folder because the item has to point to a file that is
        // there.
        desktop.write(folder + "/taviq",
                      "\x7f"
                      "ELF",
                      true);
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        const QString destination = desktop.path(folder);
        // The commands are written out here because this folder holds a program but no TAVIQ.WRI
        // for the second item.
        QVERIFY(service.carryOut("[CreateGroup(Morse)]"));
        QVERIFY(service.carryOut("[AddItem(" + destination + "/taviq,TAVIQ)]"));
        const QByteArray entry = desktop.read(ProgramEntry);
        // The parent of the Taviq folder is the temporary root that @ stands for.
        const QByteArray root = QFileInfo(desktop.destination()).path().toUtf8();
        QCOMPARE(lineOf(entry, "Exec"), exec.replace("@", root));
        QCOMPARE(lineOf(entry, "Path"), path.replace("@", root));
    }

    void itemFile_isFoundWhateverItsCase_andRunByItsKind() {
        Desktop desktop;
        // The command still asks for TAVIQ.WRI, so the service has to look through the folder
        // without regard to case.
        QVERIFY(QFile::rename(desktop.path("Taviq/TAVIQ.WRI"), desktop.path("Taviq/Taviq.wri")));
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        QCOMPARE(carryOutAll(service, ProgmanCommands(desktop.destination())).last(), true);
        // The entry must carry the name as it is on disk, since a file system that tells case
        // apart would not open the other spelling. A document goes through xdg-open, and the
        // program is started directly.
        QCOMPARE(lineOf(desktop.read(DocumentEntry), "Exec"),
                 "Exec=xdg-open \"" + desktop.destination().toUtf8() + "/Taviq.wri\"");
        QCOMPARE(lineOf(desktop.read(ProgramEntry), "Exec"), "Exec=\"" + desktop.destination().toUtf8() + "/taviq\"");
    }

    void programIcon_isThePictureBesideTheProgram_andTheGroups() {
        Desktop desktop;
        // No split is needed in this literal: P is not a hexadecimal digit, so the escape ends by
        // itself.
        desktop.write("Taviq/taviq.png", "\x89PNG", false);
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        const QByteArray icon = "Icon=" + desktop.destination().toUtf8() + "/taviq.png";
        QCOMPARE(lineOf(desktop.read(ProgramEntry), "Icon"), icon);
        // CreateGroup names no folder, so the group's icon can be known only when the program's
        // AddItem arrives. The directory file has to be updated then.
        QCOMPARE(lineOf(desktop.read(DirectoryFile), "Icon"), icon);
    }

    void writeDocument_opensItsHtmlCopy_whereThereIsOne() {
        Desktop desktop;
        // Shares its base name with TAVIQ.WRI, though in another case.
        desktop.write("Taviq/Taviq.HTML", "<p>read me</p>", false);
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        const QByteArray entry = desktop.read(DocumentEntry);
        // The title stays that of the document; only the file that is opened changes.
        QCOMPARE(lineOf(entry, "Name"), QByteArray("Name=TAVIQ.WRI"));
        QCOMPARE(lineOf(entry, "Exec"), "Exec=xdg-open \"" + desktop.destination().toUtf8() + "/Taviq.HTML\"");
    }

    // Removing the copy in one folder takes its items away, and the group with the last of them.
    void removeItemsIn_removesTheItemsOfThatFolderOnly() {
        Desktop desktop;
        QVERIFY(QDir(desktop.path("")).mkpath("Other"));
        desktop.write("Other/taviq",
                      "\x7f"
                      "ELF",
                      true);
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        // A different title gives the second copy an entry file of its own in the same group. With
        // the title TAVIQ it would share the first copy's entry.
        QVERIFY(service.carryOut("[AddItem(" + desktop.path("Other/taviq") + ",TAVIQ OTHER)]"));
        const QString otherEntry = QStringLiteral("data/applications/taviq-morse-taviq-other.desktop");

        QStringList removed;
        // The folder is given with a slash at its end, and below without one: both forms must
        // match the items.
        QVERIFY(service.removeItemsIn(desktop.destination() + "/", &removed));
        // One item is left, so the group's menu and directory files stay with it.
        QCOMPARE(desktop.menuFiles(), QStringList({MenuFile, otherEntry, DirectoryFile}));
        // The list names the deleted entries with their full paths. The menu file is rewritten,
        // not removed, and so is not on it.
        QCOMPARE(removed, QStringList({desktop.path(DocumentEntry), desktop.path(ProgramEntry)}));
        QVERIFY(!desktop.read(MenuFile).contains("taviq-morse-taviq.desktop"));
        QVERIFY(desktop.read(MenuFile).contains("<Filename>taviq-morse-taviq-other.desktop</Filename>"));

        // The list of removed files is optional. This takes the last item, and with it the menu
        // and directory files.
        QVERIFY(service.removeItemsIn(desktop.path("Other")));
        QCOMPARE(desktop.menuFiles(), QStringList());
    }

    // The group's file read for its name may have been put in place by someone else: a FIFO
    // there neither blocks the removal nor ends up in the menu.
    void removeItemsIn_aFifoInPlaceOfTheGroupFile_isPassedOver() {
        Desktop desktop;
        QVERIFY(QDir(desktop.path("")).mkpath("Other"));
        desktop.write("Other/taviq",
                      "\x7f"
                      "ELF",
                      true);
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        QVERIFY(service.carryOut("[AddItem(" + desktop.path("Other/taviq") + ",TAVIQ OTHER)]"));
        QVERIFY(QFile::remove(desktop.path(DirectoryFile)));
        // Opening a FIFO for reading waits until someone opens it for writing. Nobody does here,
        // so a plain read of the group file would hang the test.
        QVERIFY(taviq::test::makeFifo(QFile::encodeName(desktop.path(DirectoryFile)).toStdString()));
        QVERIFY(service.removeItemsIn(desktop.destination() + "/"));
        // The group's name cannot be read from its file, yet the menu must still be written with
        // the item that remains.
        QVERIFY(desktop.read(MenuFile).contains("<Filename>taviq-morse-taviq-other.desktop</Filename>"));
    }

    // The value of blocked is a path where a plain file is put in the place of a needed folder.
    // Such a file stops the service even when the tests run as root, whom permission bits would
    // not hold back.
    void opening_isAnsweredOnlyWhenTheMenuFoldersCanBeWritten_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("answered");
        QTest::addRow("folders writable") << "" << true;
        QTest::addRow("data folder is a file") << "data" << false;
        QTest::addRow("applications folder is a file") << "data/applications" << false;
        QTest::addRow("menu folder is a file") << "config/menus" << false;
    }
    void opening_isAnsweredOnlyWhenTheMenuFoldersCanBeWritten() {
        QFETCH(QString, blocked);
        QFETCH(bool, answered);
        Desktop desktop;
        if (!blocked.isEmpty()) {
            // The parent of "data/applications" is "data", which has to exist first. For "data"
            // alone the parent is ".", the root itself, and nothing is made.
            QVERIFY(QDir(desktop.path("")).mkpath(QFileInfo(blocked).path()));
            desktop.write(blocked, "not a folder", false);
        }
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        ProgramGroupConversation conversation(&service);
        conversation.CreateProgramGroup(desktop.destination());
        // Answered before CreateProgramGroup goes on, or never.
        QCOMPARE(conversation.conversationOpen(), answered);
        // The failure is known as soon as CreateProgramGroup returns, without running the event
        // loop.
        QCOMPARE(conversation.groupFailed(), !answered);
    }

    // The menu files are the program's own names: a link standing at one, to a file outside or
    // dangling, is replaced by the file, and what it leads to stays as it was.
    void menuFiles_neverFollowLinks_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dangling");
        QTest::addRow("merged menu to an outside file") << MenuFile << false;
        QTest::addRow("directory entry, dangling") << DirectoryFile << true;
        QTest::addRow("program entry to an outside file") << ProgramEntry << false;
    }
    void menuFiles_neverFollowLinks() {
        QFETCH(QString, file);
        QFETCH(bool, dangling);
        Desktop desktop;
        const QString outside = desktop.path("outside.txt");
        // For the dangling case the target is left out, so the link leads to a name that does not
        // exist yet.
        if (!dangling) {
            writeBytes(outside, "not yours");
        }
        // The link has to stand before the service runs, so its folder is made here and not by the
        // service.
        QVERIFY(QDir().mkpath(QFileInfo(desktop.path(file)).path()));
        QVERIFY(QFile::link(outside, desktop.path(file)));
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        QVERIFY(!QFileInfo(desktop.path(file)).isSymLink());
        // A real file with content has taken the place of the link, so removing the link alone
        // would not pass.
        QVERIFY(desktop.read(file).size() > 0);
        if (dangling) {
            // Writing through a dangling link would create its target, so a file appearing here
            // would show that the link was followed.
            QVERIFY(!QFileInfo::exists(outside));
        } else {
            QCOMPARE(readBytes(outside), QByteArray("not yours"));
        }
    }

    // Removing the last group removes the menu folders it needed, once nothing else is in them.
    void removeItemsIn_removesTheEmptyMenuFolders() {
        Desktop desktop;
        XdgMenuService service(desktop.dataHome(), desktop.configHome());
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        // The two items of the one copy are also the last of the group, so the group goes with
        // them.
        QVERIFY(service.removeItemsIn(desktop.destination()));
        QVERIFY(!QFileInfo::exists(desktop.path("config/menus/applications-merged")));
        QVERIFY(!QFileInfo::exists(desktop.path("data/desktop-directories")));
        // A folder that holds another program's file stays.
        carryOutAll(service, ProgmanCommands(desktop.destination()));
        // Written after the group is back, because the folder did not exist before that.
        desktop.write("config/menus/applications-merged/other.menu", "<Menu/>", false);
        QVERIFY(service.removeItemsIn(desktop.destination()));
        QVERIFY(QFileInfo::exists(desktop.path("config/menus/applications-merged/other.menu")));
    }
};

// The conversation tests depend on posted messages, so a QCoreApplication is needed, but no
// display.
QTEST_GUILESS_MAIN(TestXdgMenuService)
#include "test_xdg_menu_service.moc"
