// SPDX-License-Identifier: GPL-3.0-or-later
// Input files are read whole only when they are regular files within the limit: a FIFO, a
// device, a folder or a file that is too large is refused at once, never waited on or read
// into memory.
#include "common/bounded_read.h"
#include "common/file_ops.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

// Tests ReadBoundedFile from both sides of its rule: regular files up to the limit come back
// whole, and anything else gives no bytes and a reason in words. Each data row describes one file,
// which the test creates in a temporary folder of its own before reading it. The reasons are
// compared in full, so changing their wording means changing these rows too. The last test covers
// SizeText, whose wording of a size also appears in the refusals.
class TestBoundedRead : public QObject {
    Q_OBJECT

private slots:
    void regularFile_isReadWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("text") << QByteArray("TOPIC\r\nline\r\n");
        // The limit is inclusive: 100 bytes are read with a limit of 100, and the first row of the
        // oversized files shows 101 being refused.
        QTest::addRow("exactly at the limit") << QByteArray(100, 'x');
    }
    void regularFile_isReadWhole() {
        QFETCH(QByteArray, bytes);
        TempFolder folder;
        writeBytes(folder.path / "A.TPL", bytes);
        const BoundedRead read = ReadBoundedFile(folder.path / "A.TPL", 100);
        // For the empty file this asks whether there is a result, not whether it has content:
        // bytes must be present though it holds nothing. The check also has to come before
        // *read.bytes, which may only be used when a value is there.
        QVERIFY2(read.bytes, read.error.c_str());
        QCOMPARE(QByteArray::fromStdString(*read.bytes), bytes);
    }

    void oversizedFile_isRefused_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<quint64>("limit");
        QTest::addColumn<QString>("error");
        QTest::addRow("one byte over") << qint64(101) << quint64(100) << "it is larger than 100 bytes";
        // A sparse file takes no room on the disk: reading it would fill memory instead.
        QTest::addRow("20 GB sparse file")
            << (qint64(20) << 30) << quint64(kTextFileLimit) << "it is larger than 256 MB";
        // 64 KB is 65,536 bytes, so 65,537 is the smallest size that must be refused.
        QTest::addRow("settings file over 64 KB")
            << qint64(65537) << quint64(kSettingsFileLimit) << "it is larger than 64 KB";
    }
    void oversizedFile_isRefused() {
        QFETCH(qint64, size);
        QFETCH(quint64, limit);
        QFETCH(QString, error);
        TempFolder folder;
        const fs::path file = folder.path / "BIG.PHR";
        writeBytes(file, "x");
        // Setting the size instead of writing the data makes even the 20 GB row quick. The
        // conversion is needed because the test column is signed and resize_file() takes an
        // unsigned size.
        fs::resize_file(file, static_cast<std::uintmax_t>(size));
        const BoundedRead read = ReadBoundedFile(file, limit);
        QVERIFY(!read.bytes);
        QCOMPARE(QString::fromStdString(read.error), error);
    }

    void notARegularFile_isRefusedWithoutWaiting_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::addRow("FIFO without a writer") << "fifo"
                                               << "it is not a regular file";
        QTest::addRow("/dev/zero") << "zero"
                                   << "it is not a regular file";
        QTest::addRow("device node of the test") << "device"
                                                 << "it is not a regular file";
        QTest::addRow("folder") << "folder"
                                << "it is a folder";
        QTest::addRow("missing") << "missing"
                                 << "No such file or directory";
    }
    // Builds the kind named by the row, then expects a refusal at once. If ReadBoundedFile opened
    // the path in the ordinary way, the FIFO row would wait for a writer and the /dev/zero row
    // would never come to an end, so a regression may show as a hanging test.
    void notARegularFile_isRefusedWithoutWaiting() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        TempFolder folder;
        fs::path file = folder.path / "TAVIQ.TOP";
        if (kind == "fifo") {
            QVERIFY(makeFifo(file));
        } else if (kind == "zero") {
            // The system's own device is used directly, so this row needs no right to create
            // device nodes.
            file = "/dev/zero";
        } else if (kind == "device" && !makeNullDevice(file)) {
            // Creating a device node usually needs special rights. The && makes sure that it is
            // only tried for this row, and QSKIP leaves out this row alone while the others still
            // run.
            QSKIP("device nodes cannot be made here");
        } else if (kind == "folder") {
            fs::create_directory(file);
        }
        const BoundedRead read = ReadBoundedFile(file, kTextFileLimit);
        QVERIFY(!read.bytes);
        QCOMPARE(QString::fromStdString(read.error), error);
        // FileExists is false for each of these rows, although a FIFO, a device or a folder does
        // stand at the path in all but the missing one. Callers cannot use it to learn whether a
        // name is free.
        QVERIFY(!FileExists(file));
    }

    void sizeText_namesTheLimit() {
        QCOMPARE(SizeText(kTextFileLimit), std::string("256 MB"));
        QCOMPARE(SizeText(kSettingsFileLimit), std::string("64 KB"));
        // A thousand bytes stay in bytes and are not called 1 KB, since the units here count in
        // steps of 1024.
        QCOMPARE(SizeText(1000), std::string("1000 bytes"));
    }
};

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "test_bounded_read.moc"
