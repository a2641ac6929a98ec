#include "common/file_ops.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

class TestFileOps : public QObject {
    Q_OBJECT

private slots:
    void fileExists_onlyForReadableFiles() {
        QTemporaryDir dir;
        const fs::path file = dir.filePath("A.TMP").toStdString();
        QVERIFY(!FileExists(""));
        QVERIFY(!FileExists(file));
        QVERIFY(!FileExists(dir.path().toStdString()));
        writeBytes(file, "x");
        QVERIFY(FileExists(file));
    }

    void renameFile_failsSilentlyOverAnExistingTarget() {
        QTemporaryDir dir;
        const fs::path a = dir.filePath("A.TMP").toStdString(), b = dir.filePath("B.QST").toStdString();
        writeBytes(a, "new");
        writeBytes(b, "old");
        RenameFile(a, b);
        QCOMPARE(readBytes(b), QByteArray("old"));
        DeleteFile(b);
        DeleteFile(b); // a missing file is no error
        RenameFile(a, b);
        QCOMPARE(readBytes(b), QByteArray("new"));
        QVERIFY(!fs::exists(a));
    }

    void writeFileAtomic_replacesAndLeavesNoTemporaryFile() {
        QTemporaryDir dir;
        const fs::path target = dir.filePath("TAVIQ.QSO").toStdString();
        writeBytes(target, "old");
        QCOMPARE(WriteFileAtomic(target, "new text\r\n"), std::string());
        QCOMPARE(readBytes(target), QByteArray("new text\r\n"));
        QCOMPARE(std::distance(fs::directory_iterator(dir.path().toStdString()), fs::directory_iterator()), 1);
    }

    // The replaced file keeps its permissions, a shared one too; a new file gets the usual ones.
    void writeFileAtomic_keepsThePermissionsOfTheFileItReplaces_data() {
        QTest::addColumn<int>("before"); // -1: no file yet
        QTest::addColumn<int>("after");
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QTest::addRow("private file") << 0600 << 0600;
        QTest::addRow("shared file") << 0664 << 0664;
        QTest::addRow("new file") << -1 << int(0666 & ~mask);
    }
    void writeFileAtomic_keepsThePermissionsOfTheFileItReplaces() {
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const fs::path target = dir.filePath("TAVIQ.QSO").toStdString();
        if (before >= 0) {
            writeBytes(target, "old");
            fs::permissions(target, fs::perms(before));
        }
        QCOMPARE(WriteFileAtomic(target, "new"), std::string());
        QCOMPARE(int(fs::status(target).permissions() & fs::perms::mask), after);
    }

    void writeFileAtomic_inAMissingFolder_reportsAndKeepsNothing() {
        QTemporaryDir dir;
        const fs::path target = dir.filePath("no/such/TAVIQ.QSO").toStdString();
        QVERIFY(!WriteFileAtomic(target, "x").empty());
        QVERIFY(!fs::exists(target));
    }

    void replaceFile_putsTheNewFileInPlace() {
        QTemporaryDir dir;
        const fs::path tmp = dir.filePath("QSO.TMP").toStdString(), qso = dir.filePath("TAVIQ.QSO").toStdString();
        writeBytes(tmp, "new");
        writeBytes(qso, "old");
        QCOMPARE(ReplaceFile(tmp, qso), std::string());
        QCOMPARE(readBytes(qso), QByteArray("new"));
        QVERIFY(!ReplaceFile(tmp, qso).empty()); // the source is gone now
        QCOMPARE(readBytes(qso), QByteArray("new"));
    }

    void findFileAnyCase_findsTheNameOnDisk() {
        QTemporaryDir dir;
        const fs::path onDisk = dir.filePath("Taviq.Phr").toStdString();
        writeBytes(onDisk, "x");
        QCOMPARE(FindFileAnyCase(dir.filePath("TAVIQ.PHR").toStdString()), onDisk);
        QCOMPARE(FindFileAnyCase(onDisk), onDisk);
        const fs::path missing = dir.filePath("TAVIQ.TOP").toStdString();
        QCOMPARE(FindFileAnyCase(missing), missing);
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "test_file_ops.moc"
