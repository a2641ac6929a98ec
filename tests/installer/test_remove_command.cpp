// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/installed_files.h"
#include "installer/program_group_conversation.h"
#include "installer/remove_command.h"
#include "installer/xdg_menu_service.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::installer;
using namespace taviq::test;

namespace {

// A copy that TINSTALL made in "Taviq", with the user's own files beside it, its menu items,
// and a file outside the folder that a link in it points to.
class Installation {
public:
    // Builds the state that an installation leaves behind, with one case for each way a listed
    // name can differ from what is on disk: another case, a link, a dangling link, no file at all,
    // and a path that leads out of the folder.
    Installation() {
        QDir root(m_root.path());
        root.mkpath("Taviq");
        // NOT.THERE is listed but not created, so a removal has to pass over it without failing.
        // ../outside.txt names a real file one level up, which must survive although it is listed.
        writeBytes(path("Taviq/TCONTROL.TXT"),
                   "+~/Taviq\r\ntaviq\r\nTAVIQ.PHR\r\nTAVIQ.WRI\r\nTaviq.qch\r\nNOT.THERE\r\n../outside.txt\r\n"
                   "TCONTROL.TXT\r\n");
        // The literal is split because E is a hexadecimal digit: written in one piece, the escape
        // would run on and take the E with it.
        writeBytes(path("Taviq/taviq"), "\x7f"
                                        "ELF");
        QFile::setPermissions(path("Taviq/taviq"), QFile::permissions(path("Taviq/taviq")) | QFile::ExeOwner);
        writeBytes(path("Taviq/taviq.phr"), "phrases");   // listed, in another case
        writeBytes(path("Taviq/MY CLASS.PHR"), "my own"); // the user's
        writeBytes(path("Taviq/TAVIQ.QSO"), "a run");     // made by Taviq
        writeBytes(path("outside.txt"), "not ours");
        QFile::link(path("outside.txt"), path("Taviq/TAVIQ.WRI")); // a link: removed itself
        // QFile::exists follows links and says false for this one, so a removal that relied on it
        // would leave the link behind.
        QFile::link(path("nowhere"), path("Taviq/Taviq.qch"));     // a link to nothing
        // The data and configuration homes lie in the temporary folder, so the menu files of
        // whoever runs the tests are not touched.
        XdgMenuService menus(dataHome(), configHome());
        // The answers are dropped on purpose: in a fresh group the two ReplaceItem commands are
        // refused, and that is normal.
        for (const QString& command : ProgmanCommands(path("Taviq"))) {
            menus.carryOut(command);
        }
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString dataHome() const { return path("data"); }
    QString configHome() const { return path("config"); }

    // Lists the folder with its subfolders as sorted relative names, since the iterator promises
    // no order. System is needed to see dangling links and Hidden to see dot files. A folder that
    // does not exist gives an empty list, the same as an empty one.
    QStringList entries(const QString& folder) const {
        QStringList names;
        QDirIterator it(path(folder), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            names << QDir(path(folder)).relativeFilePath(it.next());
        }
        names.sort();
        return names;
    }

    // Runs the command as a user at a terminal would, with the answer as its input and its output
    // kept for the checks. The menu service is a new one over the same folders, so it knows the
    // group from the files alone, as a later run of the program would.
    int remove(const QString& folder, const QString& answer, QString* shown = nullptr) const {
        XdgMenuService menus(dataHome(), configHome());
        QString input = answer, output;
        QTextStream in(&input), out(&output);
        const int status = RunRemoveCommand(folder, menus, in, out);
        if (shown) {
            *shown = output;
        }
        return status;
    }

private:
    QTemporaryDir m_root;
};

} // namespace

// Each test builds its own Installation, runs the removal on it with a given answer, and compares
// the folders and the printed text with what should be left.
class TestRemoveCommand : public QObject {
    Q_OBJECT

private slots:
    void yes_removesTheListedFilesAndMenuItems_andNothingElse_data() {
        QTest::addColumn<QString>("answer");
        QTest::addRow("y") << "y\n";
        // Blanks around the answer and its case do not matter.
        QTest::addRow("yes, with blanks") << "  YES \n";
    }
    void yes_removesTheListedFilesAndMenuItems_andNothingElse() {
        QFETCH(QString, answer);
        Installation s;
        QString shown;
        QCOMPARE(s.remove(s.path("Taviq"), answer, &shown), 0);
        // The user's own files and what Taviq made stay, and so does their folder.
        QCOMPARE(s.entries("Taviq"), QStringList({"MY CLASS.PHR", "TAVIQ.QSO"}));
        QCOMPARE(readBytes(s.path("outside.txt")), QByteArray("not ours"));
        // The menu folders the group needed go with it once empty.
        QCOMPARE(s.entries("data"), QStringList({"applications"}));
        QCOMPARE(s.entries("config"), QStringList());
        // The names are as they stand on disk, so taviq.phr and not the TAVIQ.PHR of the list. The
        // line end in the search keeps the path of taviq from being found inside that of
        // taviq.phr.
        for (const QString name : {"taviq", "taviq.phr", "TAVIQ.WRI", "Taviq.qch", "TCONTROL.TXT"}) {
            QVERIFY2(shown.contains(s.path("Taviq/" + name) + "\n"), qPrintable(name));
        }
        QVERIFY(!shown.contains("MY CLASS"));
        QVERIFY(shown.contains("Remove them? [y/N] "));
        QVERIFY(shown.endsWith("Removed.\n"));
    }

    // With the record of what was copied, a file the user edited since is kept and named;
    // the files as they were copied go.
    void editedFiles_stayAndAreNamed() {
        Installation s;
        InstalledFiles copied;
        for (const QString name : {"taviq", "taviq.phr", "TCONTROL.TXT"}) {
            // The record is keyed by the name in capitals, so taviq.phr is entered as TAVIQ.PHR,
            // whatever its case on disk.
            copied.insert(name.toUpper(), FileChecksum(s.path("Taviq/" + name)));
        }
        // The record has to be written before the edit below, so that it holds the checksum of the
        // file as it was copied.
        QVERIFY(WriteInstalledFiles(s.path("Taviq"), copied));
        writeBytes(s.path("Taviq/taviq.phr"), "phrases the teacher edited");
        QString shown;
        QCOMPARE(s.remove(s.path("Taviq"), "y\n", &shown), 0);
        QCOMPARE(readBytes(s.path("Taviq/taviq.phr")), QByteArray("phrases the teacher edited"));
        QVERIFY(!QFileInfo::exists(s.path("Taviq/taviq")));
        QVERIFY(!QFileInfo::exists(s.path("Taviq/TCONTROL.TXT")));
        // The record itself goes too, or it would keep the folder from becoming empty.
        QVERIFY(!QFileInfo::exists(s.path("Taviq/.TCONTROL.SUM")));
        QVERIFY2(shown.contains("changed since they were installed, and stay too:\n  " + s.path("Taviq/taviq.phr")),
                 qPrintable(shown));
    }

    void anythingButYes_removesNothing_data() {
        QTest::addColumn<QString>("answer");
        QTest::addRow("n") << "n\n";
        QTest::addRow("just Enter") << "\n";
        // No line at all, as when the input is closed. It must count as no.
        QTest::addRow("end of input") << "";
        // Begins with "yes", so an answer matched by its beginning alone would pass here.
        QTest::addRow("yesterday") << "yesterday\n";
    }
    void anythingButYes_removesNothing() {
        QFETCH(QString, answer);
        Installation s;
        const QStringList before = s.entries("");
        QString shown;
        // Declining is a normal outcome and gives status 0, the same as a removal.
        QCOMPARE(s.remove(s.path("Taviq"), answer, &shown), 0);
        // The comparison starts at the root, so it covers the menu files as well as the folder.
        QCOMPARE(s.entries(""), before);
        QVERIFY(shown.endsWith("Nothing removed.\n"));
    }

    void folderLeftEmpty_isRemovedToo() {
        Installation s;
        // With the two unlisted files gone, everything left in the folder is on the list, and the
        // folder can go too.
        QVERIFY(QFile::remove(s.path("Taviq/MY CLASS.PHR")));
        QVERIFY(QFile::remove(s.path("Taviq/TAVIQ.QSO")));
        // The slash at the end must not keep the folder from being recognised, either for its
        // files or for its menu items.
        QCOMPARE(s.remove(s.path("Taviq") + "/", "y\n"), 0);
        QVERIFY(!QFileInfo::exists(s.path("Taviq")));
        QCOMPARE(readBytes(s.path("outside.txt")), QByteArray("not ours"));
    }

    void folderWithoutControlFile_isRefusedUntouched_data() {
        QTest::addColumn<QString>("folder");
        QTest::addRow("no control file") << "Plain";
        QTest::addRow("no such folder") << "Nothing";
    }
    void folderWithoutControlFile_isRefusedUntouched() {
        QFETCH(QString, folder);
        Installation s;
        QVERIFY(QDir(s.path("")).mkpath("Plain"));
        // The file has a name that an installation would list. Without a control file in the
        // folder nothing shows that it was installed, so it has to stay.
        writeBytes(s.path("Plain/taviq"), "mine");
        // Taken after Plain is made. For the folder that does not exist, the comparison also shows
        // that the command does not create it.
        const QStringList before = s.entries("");
        QString shown;
        QCOMPARE(s.remove(s.path(folder), "y\n", &shown), 1);
        QCOMPARE(s.entries(""), before);
        QVERIFY(shown.contains("TCONTROL.TXT"));
    }
};

QTEST_GUILESS_MAIN(TestRemoveCommand)
#include "test_remove_command.moc"
