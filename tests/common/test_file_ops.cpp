// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_ops.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

// Checks the helpers that test for, rename, delete and look up files, using real files in a
// temporary folder made anew for each test.
class TestFileOps : public QObject {
    Q_OBJECT

private slots:
    void fileExists_onlyForReadableFiles() {
        QTemporaryDir dir;
        const fs::path file = dir.filePath("A.TMP").toStdString();
        QVERIFY(!FileExists(""));
        QVERIFY(!FileExists(file));
        // A folder is there on disk, but does not count as a file.
        QVERIFY(!FileExists(dir.path().toStdString()));
        writeBytes(file, "x");
        QVERIFY(FileExists(file));
    }

    void renameFile_failsSilentlyOverAnExistingTarget() {
        QTemporaryDir dir;
        const fs::path a = dir.filePath("A.TMP").toStdString(), b = dir.filePath("B.QST").toStdString();
        writeBytes(a, "new");
        writeBytes(b, "old");
        // The refusal is seen in the target, which must still hold the old bytes.
        RenameFile(a, b);
        QCOMPARE(readBytes(b), QByteArray("old"));
        DeleteFile(b);
        DeleteFile(b); // a missing file is no error
        // The same rename now succeeds, as the target is gone.
        RenameFile(a, b);
        QCOMPARE(readBytes(b), QByteArray("new"));
        QVERIFY(!fs::exists(a));
    }

    void findFileAnyCase_findsTheNameOnDisk() {
        QTemporaryDir dir;
        const fs::path onDisk = dir.filePath("Taviq.Phr").toStdString();
        writeBytes(onDisk, "x");
        QCOMPARE(FindFileAnyCase(dir.filePath("TAVIQ.PHR").toStdString()), onDisk);
        QCOMPARE(FindFileAnyCase(onDisk), onDisk);
        const fs::path missing = dir.filePath("TAVIQ.TOP").toStdString();
        // With no match in any case, the path comes back as it was given.
        QCOMPARE(FindFileAnyCase(missing), missing);
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "test_file_ops.moc"
