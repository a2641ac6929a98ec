// SPDX-License-Identifier: GPL-3.0-or-later
// taviq pdf as a whole program: the PDF it writes, read back as a viewer shows it, its
// title and paper, and the exit status of each failure.
#include "support/file_bytes.h"
#include "support/pdf_reading.h"
#include "support/process_run.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <thread>

using namespace taviq::test;

// Starts the built executable as a child process in a scratch folder, then judges it by exit
// status, standard error and the files it leaves. Qt Test calls init() before each row, which
// empties and refills the folder, so rows can reuse names such as x.pdf and sheet.pdf. Functions
// ending in _data supply the rows, and the slot of the same name fetches one row per call. PDFs
// are read back with outside tools, so a run without those tools skips the tests.
class TestPdfCommand : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so its path stays the same for all rows while init()
    // renews what is inside. The folder goes when the object is destroyed.
    QTemporaryDir m_dir;

    // The child works inside m_dir, which is why the rows can give bare names such as TEMPLATA.TST
    // and expect them back unchanged in messages. The second parameter is for running a copy of
    // the executable from another place.
    ProcessResult taviq(const QStringList& arguments, const QString& program = binPath("taviq")) {
        return runProcess(program, arguments, m_dir.path());
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // A QSKIP here skips the row about to run, before its body starts. The checks that no x.pdf
    // exists depend on this emptying: a file left by an earlier row would fail them.
    void init() {
        if (!havePdfTools()) {
            QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
        }
        // removeRecursively() deletes the folder itself as well as its contents, so it has to be
        // made again before a child process can start in it.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        // The tab and the empty line are there on purpose: read back, this sheet must give the two
        // lines "NAME: ______" and "1. ____ K".
        writeBytes(file("TEMPLATA.TST"), "NAME: ______\r\n\r\n1. ____\tK\r\n");
        writeBytes(file("TEMPLATA.ANS"), "1. CQ DE DL1ABC\nK\n"); // bare line ends, as another editor writes
    }

    void files_eachStartANewPage_data() {
        QTest::addColumn<QStringList>("arguments");
        // The outer list has one entry per page and the inner one an entry per line, so two short
        // files must give two entries, not one page with both texts.
        QTest::addColumn<QList<QStringList>>("pages");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pageSize");
        QTest::addRow("one file: titled with its name, the locale's A4")
            << QStringList{"pdf", "TEMPLATA.TST", "--output", "sheet.pdf"}
            << QList<QStringList>{{"NAME: ______", "1. ____ K"}} << "TEMPLATA.TST"
            << "595 x 842 pts (A4)";
        // The output comes before the files here, after them in the first row, and is joined with
        // = in the letter row, so the rows also cover the order and spelling of options.
        QTest::addRow("two files: titled with the PDF's name")
            << QStringList{"pdf", "--output", "sheet.pdf", "TEMPLATA.TST", "TEMPLATA.ANS"}
            << QList<QStringList>{{"NAME: ______", "1. ____ K"}, {"1. CQ DE DL1ABC", "K"}} << "sheet.pdf"
            << "595 x 842 pts (A4)";
        QTest::addRow("letter") << QStringList{"pdf", "TEMPLATA.ANS", "--page", "letter", "--output=sheet.pdf"}
                                << QList<QStringList>{{"1. CQ DE DL1ABC", "K"}} << "TEMPLATA.ANS"
                                << "612 x 792 pts (letter)";
    }
    void files_eachStartANewPage() {
        QFETCH(QStringList, arguments);
        QFETCH(QList<QStringList>, pages);
        QFETCH(QString, title);
        QFETCH(QString, pageSize);
        const ProcessResult result = taviq(arguments);
        // Standard error is compared before the exit status so that a failing run shows its
        // message. It must be empty, so a mere warning fails the row too.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QList<QStringList> read = pdfPagesWithoutBlankLines(file("sheet.pdf"));
        for (QStringList& lines : read) {
            for (QString& line : lines) {
                // Turns each run of white space into one space and trims the ends, so the result
                // does not depend on how many spaces the tab becomes in the extracted text.
                line = line.simplified();
            }
        }
        QCOMPARE(read, pages);
        QCOMPARE(pdfInfo(file("sheet.pdf"), "Title"), title);
        // Compared whole, version included, so a change of the program's version text has to be
        // made here as well.
        QCOMPARE(pdfInfo(file("sheet.pdf"), "Creator"), QStringLiteral("Taviq 0.00"));
        QCOMPARE(pdfInfo(file("sheet.pdf"), "Page size"), pageSize);
    }

    // Status 2 stands for a wrong command line or an input that cannot be read, status 1 for an
    // output that cannot be written.
    void failures_giveTheirExitStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::addRow("no file") << QStringList{"pdf", "--output", "x.pdf"} << 2
                                 << "taviq: no text file given\nTry 'taviq pdf --help'.\n";
        QTest::addRow("no output") << QStringList{"pdf", "TEMPLATA.TST"} << 2
                                   << "taviq: the PDF file to write needs --output OUT.pdf\nTry 'taviq pdf --help'.\n";
        QTest::addRow("another paper") << QStringList{"pdf", "TEMPLATA.TST", "--output", "x.pdf", "--page", "a5"} << 2
                                       << "taviq: --page: a4 or letter, not 'a5'\nTry 'taviq pdf --help'.\n";
        // The first file is readable and the second is missing, so one good input must not be
        // enough to start the PDF.
        QTest::addRow("a file that is not there") << QStringList{"pdf", "TEMPLATA.TST", "GONE.TST", "--output", "x.pdf"}
                                                  << 2 << "taviq: Could not read GONE.TST: No such file or directory\n";
        QTest::addRow("a folder for a file")
            << QStringList{"pdf", ".", "--output", "x.pdf"} << 2 << "taviq: Could not read .: it is a folder\n";
        QTest::addRow("a folder that is not there")
            << QStringList{"pdf", "TEMPLATA.TST", "--output", "gone/x.pdf"} << 1
            << "taviq: Could not write the PDF file \"gone/x.pdf\": No such file or directory\n";
    }
    void failures_giveTheirExitStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        const ProcessResult result = taviq(arguments);
        // The whole of standard error is compared, so an extra line or a changed hint fails the
        // row.
        QCOMPARE(QString::fromUtf8(result.err), error);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!QFile::exists(file("x.pdf")));
    }

    // The command line itself holds no Qt: its help and its usage errors need no module.
    void helpAndUsage_workWithoutTheDesktopModule() {
        // The copy lies in a folder of its own with no module beside it. QFile::copy keeps the
        // permissions, so the copy can be executed.
        const QString alone = file("bin/taviq");
        QDir().mkpath(file("bin"));
        QVERIFY(QFile::copy(binPath("taviq"), alone));
        const ProcessResult help = taviq({"pdf", "--help"}, alone);
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: taviq pdf FILE... --output OUT.pdf [--page a4|letter]\n"));
        QCOMPARE(taviq({"pdf", "--output", "x.pdf"}, alone).exitCode, 2);
        // The line break and indent make this match an entry in the list of commands, not the word
        // pdf somewhere in a sentence.
        QVERIFY(taviq({"--help"}, alone).out.contains("\n  pdf "));
    }

    // Whatever the input is, the command answers at once, before loading the renderer.
    void inputThatIsNoText_isRefusedWithTheReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addRow("FIFO") << "fifo"
                              << "it is not a regular file";
        QTest::addRow("/dev/zero") << "zero"
                                   << "it is not a regular file";
        QTest::addRow("sparse 20 GB file") << "sparse"
                                           << "it is larger than 16 MB";
        QTest::addRow("binary junk") << "binary"
                                     << "it is not a text file";
    }
    void inputThatIsNoText_isRefusedWithTheReason() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString input = "in";
        const std::filesystem::path path = QFile::encodeName(file(input)).toStdString();
        if (kind == "fifo") {
            // Nothing ever opens the writing end, so a command that did a plain blocking open for
            // reading would wait without end instead of answering.
            QVERIFY(makeFifo(path));
        } else if (kind == "zero") {
            input = "/dev/zero";
        } else if (kind == "sparse") {
            writeBytes(file(input), "E");
            // One byte is stretched to 20 × 2^30 = 21,474,836,480 bytes. The added part is a hole
            // that takes hardly any disk space where the file system supports sparse files.
            std::filesystem::resize_file(path, std::uintmax_t{20} << 30);
        } else {
            // The length 10 is needed because the bytes include zeros: without it the array would
            // end after 7. The literal is split after \x7f because the E that follows would be
            // read as another hex digit. Repeated 50 times, it gives 500 bytes.
            writeBytes(file(input), QByteArray("\x7f"
                                               "ELF\x02\x01\x01\0\0\0",
                                               10)
                                        .repeated(50));
        }
        const ProcessResult result = taviq({"pdf", input, "--output", "x.pdf"});
        QCOMPARE(QString::fromUtf8(result.err), "taviq: Could not read " + input + ": " + reason + "\n");
        QCOMPARE(result.exitCode, 2);
        QVERIFY(!QFile::exists(file("x.pdf")));
    }

    void anInputAsOutput_isRefused_data() {
        QTest::addColumn<QString>("output");
        QTest::addRow("the same name") << "TEMPLATA.TST";
        QTest::addRow("a link to it") << "link.pdf";
    }
    void anInputAsOutput_isRefused() {
        QFETCH(QString, output);
        // The link's relative target is resolved from the folder the link is in, so it leads to
        // the sheet beside it. The output clashes with the second input, not the first, so
        // comparing with the first alone would not be enough.
        QVERIFY(QFile::link("TEMPLATA.TST", file("link.pdf")));
        const QByteArray before = readBytes(file("TEMPLATA.TST"));
        const ProcessResult result = taviq({"pdf", "TEMPLATA.ANS", "TEMPLATA.TST", "--output", output});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("is one of the text files"), result.err.constData());
        QCOMPARE(readBytes(file("TEMPLATA.TST")), before);
    }

    // Outputs that are no regular file are written through, never replaced: a FIFO, a device
    // node of the test's own, standard output as "-", and a log the shell opened for appending.
    void outputThatIsNoRegularFile_isWrittenThrough_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("FIFO") << "fifo";
        QTest::addRow("device node") << "device";
        QTest::addRow("dash") << "dash";
        QTest::addRow("/dev/stdout appended to a log") << "append";
    }
    void outputThatIsNoRegularFile_isWrittenThrough() {
        QFETCH(QString, kind);
        const std::filesystem::path node = QFile::encodeName(file("out.pdf")).toStdString();
        if (kind == "fifo") {
            QVERIFY(makeFifo(node));
            QByteArray received;
            // Opening a FIFO waits for the other end, so the reader needs a thread of its own
            // while the command writes. The checks come after join(): the thread fills received
            // until then, and a failed check returns early, which would destroy a thread still
            // running and abort the program.
            std::thread reader([&] {
                QFile fifo(file("out.pdf"));
                if (fifo.open(QIODevice::ReadOnly)) {
                    received = fifo.readAll();
                }
            });
            const ProcessResult result = taviq({"pdf", "TEMPLATA.TST", "--output", "out.pdf"});
            reader.join();
            QCOMPARE(result.exitCode, 0);
            QVERIFY(received.startsWith("%PDF"));
            // Still a FIFO afterwards, so the command did not put a new file in its place under
            // the same name.
            QVERIFY(std::filesystem::is_fifo(node));
        } else if (kind == "device") {
            if (!makeNullDevice(node)) {
                QSKIP("making a device node needs root");
            }
            QCOMPARE(taviq({"pdf", "TEMPLATA.TST", "--output", "out.pdf"}).exitCode, 0);
            QVERIFY(std::filesystem::is_character_file(node));
        } else if (kind == "dash") {
            const ProcessResult result = taviq({"pdf", "TEMPLATA.TST", "--output", "-"});
            QCOMPARE(result.exitCode, 0);
            // The PDF must be the very first thing on standard output, with no message before it.
            QVERIFY(result.out.startsWith("%PDF"));
            QVERIFY(!QFile::exists(file("-")));
        } else {
            writeBytes(file("log.txt"), "earlier line\n");
            // The shell receives the program's path as $0, so the quoted script needs no escaping
            // of it. The earlier line must survive in front of the PDF: truncating the log or
            // writing from its start would lose it.
            const ProcessResult result = runProcess(
                "/bin/sh", {"-c", "\"$0\" pdf TEMPLATA.TST --output /dev/stdout >> log.txt", binPath("taviq")},
                m_dir.path());
            QCOMPARE(result.exitCode, 0);
            const QByteArray log = readBytes(file("log.txt"));
            QVERIFY(log.startsWith("earlier line\n%PDF"));
        }
    }

    // Each student's file of the week into a PDF of its own beside it.
    void students_eachGetAPdfOfTheirFile() {
        // The space in a name becomes an underscore in the file name: "Ann Smith" with the label
        // WEEK1 is read from WEEK1/Ann_Smith.QST and written to WEEK1/Ann_Smith.pdf.
        writeBytes(file("class.txt"), "Ann Smith\nBob\n");
        QVERIFY(QDir().mkpath(file("WEEK1")));
        writeBytes(file("WEEK1/Ann_Smith.QST"), "@18,5\r\nKMKM MKMK\r\n");
        writeBytes(file("WEEK1/Bob.QST"), "@18,5\r\nMMKK KKMM\r\n");
        const ProcessResult result = taviq({"pdf", "--students", "class.txt", "--label", "WEEK1", "--page", "a4"});
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(pdfPagesWithoutBlankLines(file("WEEK1/Ann_Smith.pdf")), (QList<QStringList>{{"@18,5", "KMKM MKMK"}}));
        QCOMPARE(pdfPagesWithoutBlankLines(file("WEEK1/Bob.pdf")), (QList<QStringList>{{"@18,5", "MMKK KKMM"}}));
        QCOMPARE(pdfInfo(file("WEEK1/Bob.pdf"), "Title"), QString("Bob.QST"));
        // A student whose file is missing is named, before anything is written.
        writeBytes(file("class.txt"), "Ann Smith\nBob\nCy\n");
        // Bob's PDF from the first run is removed so that its absence after the second run proves
        // something: Bob comes before Cy in the list and his source is there, yet he must get no
        // PDF.
        QFile::remove(file("WEEK1/Bob.pdf"));
        const ProcessResult missing = taviq({"pdf", "--students", "class.txt", "--label", "WEEK1"});
        QCOMPARE(missing.exitCode, 2);
        QVERIFY2(missing.err.contains("WEEK1/Cy.QST"), missing.err.constData());
        QVERIFY(!QFile::exists(file("WEEK1/Bob.pdf")));
        QVERIFY2(taviq({"pdf", "--students", "class.txt", "--output", "x.pdf"}).err.contains("name no file"),
                 "--output beside --students");
    }
};

QTEST_GUILESS_MAIN(TestPdfCommand)
#include "test_pdf_command.moc"
