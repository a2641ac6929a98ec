// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/output_file.h"
#include "copy_check/score_history.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace taviq::copy_check;
using taviq::test::fixturePath;
using taviq::test::makeFifo;
using taviq::test::makeNullDevice;
using taviq::test::readBytes;
using taviq::test::TempFolder;
using taviq::test::writeBytes;

namespace {

// Builds a scoring in which only the name, accuracy, label and practise text vary. The accuracy is
// free and need not match 270 of 300, so tests can also use it to tell records apart. The values
// are positional and must follow the field order of ScoreRecord.
ScoreRecord record(const std::string& student, double accuracy, const std::string& label = "WEEK1",
                   const std::string& practise = {}) {
    return {"2026-12-18 19:50", student, "TEST1.QST", 20, 15, 300, 270, accuracy, 120, 61.5, label, practise};
}

// The line end belongs to the constant, so tests can put lines straight after it, and a search for
// it finds the whole header line.
const QByteArray kHeader = "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,Solid "
                           "seconds,Label,Practise\n";

// The view owns nothing, so the bytes must outlive it. In ReadHistory(view(readBytes(file))) the
// temporary array lives until the end of the full expression, which covers the call but nothing
// after it.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

// Most tests append through AppendToHistory in a fresh temporary folder, then check the raw bytes
// of the file, what ReadHistory makes of them, or both. An empty string from AppendToHistory means
// success; otherwise it holds the error text. Since each test has its own folder, none depends on
// the files of another.
class TestScoreHistory : public QObject {
    Q_OBJECT

private slots:
    void append_createsFolderAndHeaderOnce() {
        TempFolder folder;
        // Neither data nor taviq exists yet, so the first append has to make both folders as well
        // as the file and its header. The second finds them there and must add its line only.
        const auto file = folder.path / "data" / "taviq" / "scores.csv";
        QCOMPARE(AppendToHistory(file, record("Ann", 90.0)), std::string());
        QCOMPARE(AppendToHistory(file, record("Bob, jr. \"B\"", 45.5, "")), std::string());
        // The name with a comma and quotes is wrapped in quotes with the inner ones doubled. An
        // empty label and an empty practise text still keep their commas, so each new line has
        // twelve fields.
        QCOMPARE(readBytes(file), kHeader + "2026-12-18 19:50,Ann,TEST1.QST,20.0,15.0,300,270,90.0,120,61.5,WEEK1,\n"
                                            "2026-12-18 19:50,\"Bob, jr. \"\"B\"\"\",TEST1.QST,20.0,15.0,300,270,"
                                            "45.5,120,61.5,,\n");
        const History history = ReadHistory(view(readBytes(file)));
        QCOMPARE(history.DamagedLines, 0);
        QCOMPARE(history.Records.size(), std::size_t(2));
        QCOMPARE(history.Records[0], record("Ann", 90.0));
        // Reading back must undo the quoting exactly. The numbers compare equal because the test
        // values have no more decimals than the file keeps.
        QCOMPARE(history.Records[1], record("Bob, jr. \"B\"", 45.5, ""));
    }

    // A history written before the label column, with CR LF: its scorings still count, and a
    // new scoring goes on after them, read back with its label.
    void historyBeforeLabels_isReadAndAppendedTo() {
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        const QByteArray old = readBytes(fixturePath("copy_check/history_before_labels.csv"));
        // Any content starts with an empty text, so without this check a missing or empty fixture
        // would make the startsWith below prove nothing.
        QVERIFY(!old.isEmpty());
        writeBytes(file, old);
        // The practise text holds a comma and a quote, the two characters that force quoting, so
        // the last field is tested for it too.
        QCOMPARE(AppendToHistory(file, record("Ann Smith", 90.0, "WEEK2", "W,\"")), std::string());
        const QByteArray bytes = readBytes(file);
        // The old bytes stay as they were, header and CR LF included. Lines of ten and of twelve
        // fields then stand in one file under the older header, and both forms must be read.
        QVERIFY(bytes.startsWith(old));
        const History history = ReadHistory(view(bytes));
        QCOMPARE(history.DamagedLines, 0);
        QCOMPARE(history.Records.size(), std::size_t(3));
        QCOMPARE(history.Records[0].Student, std::string("Ann Smith"));
        QCOMPARE(history.Records[0].Source, std::string("WEEK1/Ann_Smith.QST"));
        QCOMPARE(history.Records[0].SolidSeconds, 48.5);
        // A line of the older form has no label field, and its record gets an empty label instead
        // of counting as damaged.
        QCOMPARE(history.Records[0].Label, std::string());
        QCOMPARE(history.Records[1].Student, std::string("Bob, jr."));
        QCOMPARE(history.Records[2], record("Ann Smith", 90.0, "WEEK2", "W,\""));
    }

    void append_afterALineWithoutEnd_startsANewLine() {
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        // The last line has no line end. Appended directly, the new scoring would run into it and
        // both would be lost as one damaged line, so a line end has to be written first.
        writeBytes(file, kHeader + "2026-12-01 10:00,Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0,,");
        QCOMPARE(AppendToHistory(file, record("Ann", 80.0)), std::string());
        QVERIFY(readBytes(file).endsWith(
            "5,3.0,,\n2026-12-18 19:50,Ann,TEST1.QST,20.0,15.0,300,270,80.0,120,61.5,WEEK1,\n"));
        const History history = ReadHistory(view(readBytes(file)));
        QCOMPARE(history.Records.size(), std::size_t(2));
        QCOMPARE(history.DamagedLines, 0);
    }

    void read_passesOverDamagedLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addRow("too few fields") << QByteArray("2026-12-01 10:00,Ann,A.QST,20.0");
        // A line is good with ten fields, the older form, or with twelve. This one has thirteen
        // and the next has eleven, a label without the field after it, so both are refused.
        QTest::addRow("a field past the characters to practise")
            << QByteArray("2026-12-01 10:00,Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0,W1,X,Y");
        QTest::addRow("a label without its practise field")
            << QByteArray("2026-12-01 10:00,Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0,W1");
        QTest::addRow("a number that is not one") << QByteArray("2026-12-01 10:00,Ann,A.QST,fast,20.0,10,9,90.0,5,3.0");
        // The quote is never closed on its line. It must not swallow the lines after it, or the
        // good record that follows in the test would be lost too.
        QTest::addRow("an open quote") << QByteArray("2026-12-01 10:00,\"Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0");
        // Each field is a proper number here, but 11 right of 10 sent cannot be, so the values are
        // also checked against each other.
        QTest::addRow("more right than sent") << QByteArray("2026-12-01 10:00,Ann,A.QST,20.0,20.0,10,11,90.0,5,3.0");
        QTest::addRow("binary bytes") << QByteArray("\x01\x02\xff\xfe", 4);
        QTest::addRow("half a line cut off by a full disk") << QByteArray("2026-12-01 10:00,Ann,A.Q");
    }
    void read_passesOverDamagedLines() {
        QFETCH(QByteArray, line);
        const QByteArray good = "2026-12-02 10:00,Ann,A.QST,20.0,20.0,10,9,90.0,5,3.0";
        // The damaged line stands between two good ones, so both records are found only if reading
        // goes on after it. The line ends are mixed on purpose, and the blank line must count
        // neither as a record nor as damage.
        const History history = ReadHistory(view(kHeader + good + "\r\n" + line + "\n\r\n" + good + "\n"));
        QCOMPARE(history.Records.size(), std::size_t(2));
        QCOMPARE(history.DamagedLines, 1);
    }

    void recordsOf_matchesTheNameIgnoringCaseAndBlanks() {
        History history;
        // The accuracies 1 to 4 serve as tags: finding 3.0 in second place shows that " ann "
        // matched and that the order of the file is kept.
        history.Records = {record("Ann", 1), record("Bob", 2), record(" ann ", 3), record("", 4)};
        const std::vector<ScoreRecord> ann = RecordsOf(history, "ANN");
        QCOMPARE(ann.size(), std::size_t(2));
        QCOMPARE(ann[1].Accuracy, 3.0);
        // An empty name matches only the record without a name; it does not stand for all
        // students.
        QCOMPARE(RecordsOf(history, "").size(), std::size_t(1));
    }

    void append_toAReadOnlyFile_isReportedAndLosesNothing() {
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        QCOMPARE(AppendToHistory(file, record("Ann", 90.0)), std::string());
        const QByteArray before = readBytes(file);
        // The file is made read-only only after the first append, which had to create it. The
        // error must then name both the file and the reason, and the earlier scoring must stay as
        // it was.
        QVERIFY(::chmod(file.c_str(), 0444) == 0);
        const std::string error = AppendToHistory(file, record("Ann", 10.0));
        QVERIFY2(error.find("scores.csv") != std::string::npos, error.c_str());
        QVERIFY2(error.find("read-only") != std::string::npos, error.c_str());
        QCOMPARE(readBytes(file), before);
    }

    // A full disk in the middle of the line: the part line is taken back.
    void append_toAFullDisk_isReportedAndTakenBack() {
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        QCOMPARE(AppendToHistory(file, record("Ann", 90.0)), std::string());
        const QByteArray before = readBytes(file);
        // The limit lets writing begin and fail before the line is complete, so the append has
        // something to take back.
        taviq::common::FailWritesAfterForTesting(20);
        const std::string error = AppendToHistory(file, record("Ann", 10.0));
        // The limit is lifted before the checks, because a failing QVERIFY2 leaves the function at
        // once and would otherwise carry the limit into the tests after this one.
        taviq::common::FailWritesAfterForTesting(std::nullopt);
        QVERIFY2(error.find("No space left") != std::string::npos, error.c_str());
        QCOMPARE(readBytes(file), before);
    }

    // Only a regular file is a history: whatever else stands at its name is left as it is.
    void append_toWhatIsNoRegularFile_isRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addRow("FIFO") << "fifo"
                              << "not a regular file";
        QTest::addRow("device node") << "device"
                                     << "not a regular file";
        QTest::addRow("folder") << "folder"
                                << "folder";
        QTest::addRow("link to a history") << "link"
                                           << "symbolic link";
        // The link points to a file that does not exist. Opening it for writing with creation
        // allowed would make that file, so the test later checks that it is still absent.
        QTest::addRow("dangling link") << "dangling"
                                       << "symbolic link";
    }
    void append_toWhatIsNoRegularFile_isRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TempFolder folder;
        const auto file = folder.path / "scores.csv";
        const auto outside = folder.path / "outside.csv";
        if (kind == "fifo") {
            QVERIFY(makeFifo(file));
        } else if (kind == "device" && !makeNullDevice(file)) {
            QSKIP("device nodes cannot be made here");
        } else if (kind == "folder") {
            std::filesystem::create_directory(file);
        } else if (kind == "link") {
            writeBytes(outside, kHeader);
            std::filesystem::create_symlink(outside, file);
        } else if (kind == "dangling") {
            std::filesystem::create_symlink(outside, file);
        }
        // A FIFO opened for writing waits until a reader has it open. This reader, itself opened
        // without waiting, prevents that, so the append cannot hang here and must refuse the FIFO
        // for what it is. Other kinds need no reader and get -1.
        const int reader = kind == "fifo" ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const std::string error = AppendToHistory(file, record("Ann", 90.0));
        QVERIFY2(error.find("scores.csv") != std::string::npos, error.c_str());
        QVERIFY2(error.find(reason.toStdString()) != std::string::npos, error.c_str());
        if (reader >= 0) {
            char byte = 0;
            // The read returns 0 when no writer holds the FIFO and -1 when one does but has sent
            // nothing. Either way, no byte of the scoring went in.
            QVERIFY(::read(reader, &byte, 1) <= 0);
            ::close(reader);
        }
        if (kind == "link") {
            QCOMPARE(readBytes(outside), kHeader);
        }
        if (kind == "dangling") {
            QVERIFY(!std::filesystem::exists(outside));
        }
    }

    // Runs at the same time on a new history: one header, every line whole.
    void append_fromManyProcessesAtOnce_writesOneHeaderAndEveryLine() {
        TempFolder folder;
        // The folder does not exist yet, so the processes compete to create the folder, the file
        // and the header, and not just to add lines.
        const auto file = folder.path / "taviq" / "scores.csv";
        constexpr int kRuns = 30;
        std::vector<pid_t> children;
        for (int i = 0; i < kRuns; ++i) {
            const pid_t child = ::fork();
            // The child reports through its exit status, 0 for an empty error text. Leaving with
            // _exit skips the destructors and the output buffers it copied from the parent, which
            // alone goes on with the test.
            if (child == 0) {
                ::_exit(AppendToHistory(file, record("Student " + std::to_string(i), 50.0)).empty() ? 0 : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            // A child ended by a signal has no valid exit status, so WIFEXITED is asked first.
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QByteArray bytes = readBytes(file);
        QVERIFY(bytes.startsWith(kHeader));
        // Together with the startsWith above, a count of one puts the only header at the top.
        // Thirty records and no damaged line then show that no two lines were mixed.
        QCOMPARE(bytes.count(kHeader), qsizetype(1));
        const History history = ReadHistory(view(bytes));
        QCOMPARE(history.Records.size(), std::size_t(kRuns));
        QCOMPARE(history.DamagedLines, 0);
    }

    void append_whereNoFolderCanBeMade_isReported() {
        TempFolder folder;
        // A regular file already has the name the folder needs, so the folder cannot be made, and
        // the append must return an error instead of dropping the scoring silently.
        writeBytes(folder.path / "taviq", "a file, not a folder");
        const std::string error = AppendToHistory(folder.path / "taviq" / "scores.csv", record("Ann", 90.0));
        QVERIFY2(!error.empty(), error.c_str());
    }
};

QTEST_GUILESS_MAIN(TestScoreHistory)
#include "test_score_history.moc"
