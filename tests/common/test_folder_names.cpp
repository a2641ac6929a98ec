// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_save.h"
#include "common/folder_names.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

#include <QTest>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

// Checks the lookup of names in one folder regardless of case, and the removal of temporary files
// left by dead processes. The lookup test fills a real folder and compares whole paths. The sweep
// test depends on the lifetime of a FolderNames object: while it exists the folder counts as swept
// and saves leave stale files alone, and once it is destroyed the next save cleans up again.
class TestFolderNames : public QObject {
    Q_OBJECT

private slots:
    // Among a thousand other names, so that names share slots of the table.
    void file_findsTheNameWhateverItsCase_data() {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("wanted");
        // The file name in the returned path; it equals the wanted name when nothing on disk
        // matches.
        QTest::addColumn<QString>("found");
        QTest::addRow("missing: as given") << QStringList{} << "A.TMP"
                                           << "A.TMP";
        QTest::addRow("exact") << QStringList{"A.TMP"} << "A.TMP"
                               << "A.TMP";
        QTest::addRow("another case on disk") << QStringList{"TemplatA.Qst"} << "TEMPLATA.QST"
                                              << "TemplatA.Qst";
        // All three names match when case is ignored, so the exact one must win wherever it stands
        // in the folder. This row needs a file system that tells case apart.
        QTest::addRow("the exact spelling first") << QStringList{"a.tmp", "A.TMP", "a.TMP"} << "A.TMP"
                                                  << "A.TMP";
        // The bytes are a small and a capital E with acute accent in UTF-8. They do not match each
        // other, so the wanted name comes back unchanged.
        QTest::addRow("only A to Z fold") << QStringList{"\xC3\xA9.TMP"} << "\xC3\x89.TMP"
                                          << "\xC3\x89.TMP";
        QTest::addRow("a longer or shorter name is another") << QStringList{"A.TM", "AA.TMP", "A.TMPX"} << "A.TMP"
                                                             << "A.TMP";
    }
    void file_findsTheNameWhateverItsCase() {
        QFETCH(QStringList, onDisk);
        QFETCH(QString, wanted);
        QFETCH(QString, found);
        TempFolder folder;
        for (int i = 0; i < 1000; ++i) {
            writeBytes(folder.path / ("junk" + std::to_string(i) + ".dat"), "");
        }
        for (const QString& name : onDisk) {
            writeBytes(folder.path / name.toStdString(), "x");
        }
        const FolderNames names(folder.path);
        QCOMPARE(names.file(wanted.toStdString()), folder.path / found.toStdString());
        QCOMPARE(names.file("JUNK999.DAT"), folder.path / "junk999.dat");
        // A folder that does not exist gives no error, just the path as asked.
        QCOMPARE(FolderNames(folder.path / "gone").file("A.TMP"), folder.path / "gone" / "A.TMP");
    }

    // One sweep for a run: what killed processes left is removed, and the saves of the run
    // do not look again while it lasts; a save after it does.
    void removeStaleTemporaryFiles_sweepsOnceForTheRun() {
        TempFolder folder;
        const std::string dead = ".A.TMP.taviq-new-" + std::to_string(finishedProcessId()) + "-AbC123";
        // The parent process still runs while the test does, so its file must survive every sweep.
        const std::string running = ".A.TMP.taviq-new-" + std::to_string(::getppid()) + "-XyZ789";
        writeBytes(folder.path / dead, "left over");
        writeBytes(folder.path / running, "being written");
        const std::string later = ".A.TMP.taviq-new-" + std::to_string(finishedProcessId()) + "-Def456";
        {
            // The inner block ends the life of this object before the checks that follow it.
            FolderNames names(folder.path);
            names.removeStaleTemporaryFiles();
            QVERIFY(!fs::exists(folder.path / dead));
            QVERIFY(fs::exists(folder.path / running));
            QVERIFY(IsSweptFolder(folder.path));
            // Another spelling of the same folder must be recognised too, so comparing the raw
            // path text would not be enough.
            QVERIFY(IsSweptFolder(folder.path / "." / ""));
            writeBytes(folder.path / later, "left over meanwhile");
            QCOMPARE(SaveFileBytes(folder.path / "A.TMP", "new", "work file"), std::string());
            // The stale file is still there, which shows that the save did not sweep.
            QVERIFY(fs::exists(folder.path / later));
        }
        QVERIFY(!IsSweptFolder(folder.path));
        QCOMPARE(SaveFileBytes(folder.path / "A.TMP", "newer", "work file"), std::string());
        // This save swept again, as the object was gone.
        QVERIFY(!fs::exists(folder.path / later));
        QVERIFY(fs::exists(folder.path / running));
        QCOMPARE(readBytes(folder.path / "A.TMP"), QByteArray("newer"));
    }
};

QTEST_GUILESS_MAIN(TestFolderNames)
#include "test_folder_names.moc"
