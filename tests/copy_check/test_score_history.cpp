#include "copy_check/score_history.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace taviq::copy_check;
using taviq::test::readBytes;
using taviq::test::TempFolder;
using taviq::test::writeBytes;

namespace {

ScoreRecord record(const std::string& student, double accuracy) {
    return {"2026-12-18 19:50", student, "TEST1.QST", 20, 15, 300, 270, accuracy, 120, 61.5};
}

const QByteArray kHeader =
    "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,Solid seconds\r\n";

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

class TestScoreHistory : public QObject {
    Q_OBJECT

private slots:
    void append_createsFolderAndHeaderOnce() {
        TempFolder folder;
        const auto file = folder.path / "data" / "taviq" / "scores.csv";
        QCOMPARE(AppendToHistory(file, record("Ann", 90.0)), std::string());
        QCOMPARE(AppendToHistory(file, record("Bob, jr. \"B\"", 45.5)), std::string());
        QCOMPARE(readBytes(file), kHeader + "2026-12-18 19:50,Ann,TEST1.QST,20.0,15.0,300,270,90.0,120,61.5\r\n"
                                            "2026-12-18 19:50,\"Bob, jr. \"\"B\"\"\",TEST1.QST,20.0,15.0,300,270,"
                                            "45.5,120,61.5\r\n");
        const History history = ReadHistory(view(readBytes(file)));
        QCOMPARE(history.DamagedLines, 0);
        QCOMPARE(history.Records.size(), std::size_t(2));
        QCOMPARE(history.Records[0], record("Ann", 90.0));
        QCOMPARE(history.Records[1], record("Bob, jr. \"B\"", 45.5));
    }

    void append_afterALineWithoutEnd_startsANewLine() {
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        writeBytes(file, kHeader + "2026-12-01 10:00,Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0");
        QCOMPARE(AppendToHistory(file, record("Ann", 80.0)), std::string());
        const History history = ReadHistory(view(readBytes(file)));
        QCOMPARE(history.Records.size(), std::size_t(2));
        QCOMPARE(history.DamagedLines, 0);
    }

    void read_passesOverDamagedLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addRow("too few fields") << QByteArray("2026-12-01 10:00,Ann,A.QST,20.0");
        QTest::addRow("a number that is not one") << QByteArray("2026-12-01 10:00,Ann,A.QST,fast,20.0,10,9,90.0,5,3.0");
        QTest::addRow("an open quote") << QByteArray("2026-12-01 10:00,\"Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0");
        QTest::addRow("more right than sent") << QByteArray("2026-12-01 10:00,Ann,A.QST,20.0,20.0,10,11,90.0,5,3.0");
        QTest::addRow("binary bytes") << QByteArray("\x01\x02\xff\xfe", 4);
        QTest::addRow("half a line cut off by a full disk") << QByteArray("2026-12-01 10:00,Ann,A.Q");
    }
    void read_passesOverDamagedLines() {
        QFETCH(QByteArray, line);
        const QByteArray good = "2026-12-02 10:00,Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0";
        const History history = ReadHistory(view(kHeader + good + "\r\n" + line + "\n\r\n" + good + "\n"));
        QCOMPARE(history.Records.size(), std::size_t(2));
        QCOMPARE(history.DamagedLines, 1);
    }

    void recordsOf_matchesTheNameIgnoringCaseAndBlanks() {
        History history;
        history.Records = {record("Ann", 1), record("Bob", 2), record(" ann ", 3), record("", 4)};
        const std::vector<ScoreRecord> ann = RecordsOf(history, "ANN");
        QCOMPARE(ann.size(), std::size_t(2));
        QCOMPARE(ann[1].Accuracy, 3.0);
        QCOMPARE(RecordsOf(history, "").size(), std::size_t(1));
    }

    void append_toAReadOnlyFile_isReportedAndLosesNothing() {
        if (::geteuid() == 0) {
            QSKIP("root writes read-only files");
        }
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        QCOMPARE(AppendToHistory(file, record("Ann", 90.0)), std::string());
        const QByteArray before = readBytes(file);
        QVERIFY(::chmod(file.c_str(), 0444) == 0);
        const std::string error = AppendToHistory(file, record("Ann", 10.0));
        QVERIFY2(error.find("scores.csv") != std::string::npos, error.c_str());
        QCOMPARE(readBytes(file), before);
    }

    void append_toAFullDisk_isReported() {
        // /dev/full takes no byte: the write fails as on a full disk.
        const std::filesystem::path full = "/dev/full";
        if (::access(full.c_str(), W_OK) != 0) {
            QSKIP("no /dev/full");
        }
        const std::string error = AppendToHistory(full, record("Ann", 90.0));
        QVERIFY2(error.find("No space left") != std::string::npos, error.c_str());
    }

    void append_whereNoFolderCanBeMade_isReported() {
        TempFolder folder;
        writeBytes(folder.path / "taviq", "a file, not a folder");
        const std::string error = AppendToHistory(folder.path / "taviq" / "scores.csv", record("Ann", 90.0));
        QVERIFY2(!error.empty(), error.c_str());
    }
};

QTEST_GUILESS_MAIN(TestScoreHistory)
#include "test_score_history.moc"
