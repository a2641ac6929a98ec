// SPDX-License-Identifier: GPL-3.0-or-later
// Both checkers on names that are no script file a checker can read: a FIFO without a
// writer, a folder, /dev/zero and a sparse file far larger than any script. Each is refused
// at once as a file that cannot be opened, with the reason, without waiting and without
// reading it into memory.

#include "test_script_check_support.h"

#include <QTest>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace taviq;

class TestScriptCheckSpecialFiles : public QObject {
    Q_OBJECT

private slots:
    void specialFile_cannotBeOpened_data() {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        for (const char* checker : {"topics", "phrases"}) {
            QTest::addRow("%s: FIFO without a writer", checker) << checker << "fifo"
                                                                << "it is not a regular file";
            QTest::addRow("%s: a folder", checker) << checker << "folder"
                                                   << "it is a folder";
            QTest::addRow("%s: missing", checker) << checker << "missing"
                                                  << "No such file or directory";
            QTest::addRow("%s: /dev/zero", checker) << checker << "zero"
                                                    << "it is not a regular file";
            QTest::addRow("%s: 20 GB sparse file", checker) << checker << "sparse"
                                                            << "it is larger than 256 MB";
            QTest::addRow("%s: one byte over 256 MB, sparse", checker) << checker << "over"
                                                                       << "it is larger than 256 MB";
        }
    }
    void specialFile_cannotBeOpened() {
        QFETCH(QString, checker);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        fs::path file = fs::path(dir.path().toStdString()) / "TAVIQ.TOP";
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
        } else if (kind == "folder") {
            fs::create_directory(file);
        } else if (kind == "zero") {
            file = "/dev/zero";
        } else if (kind != "missing") {
            test::writeBytes(file, "[AB]\r\nX\r\n");
            fs::resize_file(file, kind == "sparse" ? std::uintmax_t{20} << 30 : (std::uintmax_t{256} << 20) + 1);
        }
        const script::ScriptCheck check = test::checkerNamed(checker)(file);
        QCOMPARE(check.Result.ErrorCode, -1);
        QCOMPARE(QString::fromStdString(check.ReadError), reason);
        QCOMPARE(check.LineNumber, 0);
        QCOMPARE(check.Result.ErrorLine, script::InitialErrorLine());
    }

    // A file of the largest size read is checked like any other.
    void fileOfExactly256Megabytes_isChecked() {
        QTemporaryDir dir;
        const fs::path file = fs::path(dir.path().toStdString()) / "TAVIQ.TOP";
        test::writeBytes(file, "[AB]\r\nX\r\n");
        fs::resize_file(file, std::uintmax_t{256} << 20); // a NUL line after the first two
        const script::ScriptCheck check = script::CheckTopicsFile(file);
        QCOMPARE(check.Result.ErrorCode, 1);
        QCOMPARE(check.LineNumber, 3);
    }
};

QTEST_GUILESS_MAIN(TestScriptCheckSpecialFiles)
#include "test_script_check_special_files.moc"
