// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files: the pages TextPrinter lays out, read back with pdftotext as a user's viewer
// would show them; the document's title, creator, fonts and paper; and the failures that
// must leave an earlier file as it was (a full disk, a folder that cannot be written).
#include "support/file_bytes.h"
#include "support/pdf_reading.h"
#include "textfiles/page_setup.h"
#include "textfiles/pdf_writer.h"
#include "textfiles/print_target.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <unistd.h>

using namespace taviq::textfiles;
using namespace taviq::test;

namespace {

using Pages = QList<QStringList>;

// Lines a page carries on the paper given: the page's lines less the six of the margins.
int linesOnPage(PaperSize paper) {
    QPdfWriter writer(QStringLiteral("unused.pdf"));
    // Resolution and paper are set before anything is measured, because heights in device units
    // depend on both.
    writer.setResolution(kPrintResolution);
    writer.setPageLayout(PdfPageLayout(paper));
    PageDeviceTarget target(writer);
    // A line takes one and a half font heights in whole units: a font height of 25 gives 25 + 12 =
    // 37. The expected page length is thus worked out from the same measures as the print
    // target's, not written down as a fixed number.
    const int lineHeight = target.fontHeight() + target.fontHeight() / 2;
    // Division drops a line that would not fit whole: 2300 units at 37 a line give 62, less 6
    // leaves 56.
    return target.printableHeight() / lineHeight - 6;
}

QStringList numbered(const QString& prefix, int count, int from = 1) {
    QStringList lines;
    for (int i = from; i < from + count; ++i) {
        lines << prefix + QString::number(i);
    }
    return lines;
}

// pdftotext spreads a tab's gap into blanks: compare the words of each line.
Pages simplified(Pages pages) {
    for (QStringList& lines : pages) {
        for (QString& line : lines) {
            // Runs of blanks and tabs become one blank and the ends are trimmed, so "1. ____    K"
            // compares equal to "1. ____ K".
            line = line.simplified();
        }
    }
    return pages;
}

// Mounting a small file system needs root and a system that lets tests mount.
bool mountTmpfs(const QString& folder, const QString& options) {
    if (::geteuid() != 0) {
        // False makes the calling test skip, not fail, so an ordinary user can still run the whole
        // suite.
        return false;
    }
    QProcess mount;
    mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", options, "tmpfs", folder});
    // waitForFinished() is false as well when the command could not be started, so a system
    // without mount ends up here with false too.
    return mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

// Changes the options of a mounted file system and keeps its files. That is how a test first
// writes a file and then makes the place read-only.
bool remount(const QString& folder, const QString& options) {
    QProcess mount;
    mount.start(QStringLiteral("mount"), {"-o", "remount," + options, folder});
    return mount.waitForFinished() && mount.exitCode() == 0;
}

void unmount(const QString& folder) {
    QProcess umount;
    umount.start(QStringLiteral("umount"), {folder});
    // Waits for the end because cleanup() deletes the folder right afterwards, which fails while
    // something is still mounted in it.
    umount.waitForFinished();
}

} // namespace

// Each test writes into a temporary folder of its own and reads the result with the poppler tools,
// so the file is judged by another program than the one that wrote it. Two things outlive a test
// object's folder if left alone, the simulated space limit and a mounted file system; cleanup()
// undoes both.
class TestPdfWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pages_readBackAsTheyPrint_data();
    void pages_readBackAsTheyPrint();
    void longLine_wrapsAtBlanksAndLosesNoWord();
    void longWord_isBrokenAtTheMargin();
    void page_hasEqualMarginsAndTheChoicesInOneColumn_data();
    void page_hasEqualMarginsAndTheChoicesInOneColumn();
    void document_hasTitleCreatorEmbeddedFontsAndPaper_data();
    void document_hasTitleCreatorEmbeddedFontsAndPaper();
    void fullDisk_reportsAndKeepsTheEarlierFile();
    void fullDisk_onASmallFileSystem_keepsTheEarlierFile();
    void folderThatCannotBeWritten_reportsAndKeepsTheEarlierFile();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Puts known bytes where the PDF is to go, for a later check that a failed write left them
    // alone. Returns its argument so that path and file can be set up in one statement.
    QString writeEarlierFile(const QString& pdf) {
        writeBytes(pdf, "%PDF earlier file");
        return pdf;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Mount point that cleanup() has to release; empty means nothing is mounted. A test sets it
    // directly after a successful mount, before any check that could return early.
    QString m_mounted;
};

void TestPdfWriter::init() {
    if (!havePdfTools()) {
        QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
    }
    m_dir = std::make_unique<QTemporaryDir>();
    // The limit is not part of a test object, so it is set back both here and in cleanup(). Only
    // fullDisk_reportsAndKeepsTheEarlierFile() sets another value.
    pdf_writer_testing::setSpaceLeft(-1);
}

// Runs after a failed test as well, which is why releasing the limit and the mount is done here
// and not at the end of the tests that set them.
void TestPdfWriter::cleanup() {
    pdf_writer_testing::setSpaceLeft(-1);
    if (!m_mounted.isEmpty()) {
        // Must come before m_dir.reset(): a folder that is a mount point cannot be removed.
        unmount(m_mounted);
        m_mounted.clear();
    }
    m_dir.reset();
}

void TestPdfWriter::pages_readBackAsTheyPrint_data() {
    // Can be computed here although init() has not run yet for the first row, since it needs no
    // temporary folder.
    const int page = linesOnPage(PaperSize::A4);
    QTest::addColumn<QList<QStringList>>("texts");
    QTest::addColumn<Pages>("pages");
    // The empty line is missing from the expected page because the reader leaves blank lines out.
    QTest::addRow("a short file") << QList<QStringList>{{"NAME: ______", "", "1. ____\tK"}}
                                  << Pages{{"NAME: ______", "1. ____ K"}};
    // The full page is the edge case: a page break made too early would add a second, empty page.
    QTest::addRow("exactly one page") << QList<QStringList>{numbered("LINE ", page)} << Pages{numbered("LINE ", page)};
    QTest::addRow("one line more than a page")
        << QList<QStringList>{numbered("LINE ", page + 1)}
        << Pages{numbered("LINE ", page), {QStringLiteral("LINE %1").arg(page + 1)}};
    // A form feed starts a new page, as a text printer does.
    QTest::addRow("a form feed") << QList<QStringList>{{"PAGE ONE", "\fPAGE TWO"}} << Pages{{"PAGE ONE"}, {"PAGE TWO"}};
    QTest::addRow("a form feed inside a line")
        << QList<QStringList>{{"PAGE ONE\fPAGE TWO"}} << Pages{{"PAGE ONE"}, {"PAGE TWO"}};
    // The empty lines must take up room although they print nothing: they fill the first page,
    // which reads back as an empty list, and push "AFTER" to the second.
    QTest::addRow("a page of empty lines")
        << QList<QStringList>{QStringList(page, QString()) << "AFTER"} << Pages{{}, {"AFTER"}};
    // Each inner list is a text of its own and begins a page, even when the one before used a
    // single line.
    QTest::addRow("each text from a page of its own")
        << QList<QStringList>{{"TEST SHEET"}, {"ANSWER SHEET 1", "ANSWER SHEET 2"}}
        << Pages{{"TEST SHEET"}, {"ANSWER SHEET 1", "ANSWER SHEET 2"}};
}

void TestPdfWriter::pages_readBackAsTheyPrint() {
    QFETCH(QList<QStringList>, texts);
    QFETCH(Pages, pages);
    const QString pdf = path("out.pdf");
    PdfOptions options;
    options.title = "out.pdf";
    // An empty string means success; otherwise the return value is the message for the user.
    QCOMPARE(WritePdf(pdf, texts, options), QString());
    QCOMPARE(simplified(pdfPagesWithoutBlankLines(pdf)), pages);
    // Counted by pdfinfo as well, independently of how the text was split into pages.
    QCOMPARE(pdfInfo(pdf, "Pages"), QString::number(pages.size()));
}

// A line too long for the page goes on in the rows below, broken at blanks: every word of a
// 40-word line is on the page, in order, and the next line follows it.
void TestPdfWriter::longLine_wrapsAtBlanksAndLosesNoWord() {
    const QString pdf = path("out.pdf");
    QStringList words;
    for (int i = 1; i <= 40; ++i) {
        words << QStringLiteral("WORD%1").arg(i);
    }
    QCOMPARE(WritePdf(pdf, {{words.join(u' '), "NEXT"}}, PdfOptions{}), QString());
    const Pages pages = pdfPagesWithoutBlankLines(pdf);
    QCOMPARE(pages.size(), 1);
    // More than two rows means that the long line, 270 characters with its blanks, took at least
    // two and "NEXT" one.
    QVERIFY2(pages[0].size() > 2, qPrintable(pages[0].join(u'|')));
    // Every row but the last, joined with a blank, must give the original line again; a word lost,
    // doubled or out of order shows up here.
    QCOMPARE(pages[0].mid(0, pages[0].size() - 1).join(u' ').simplified(), words.join(u' '));
    QCOMPARE(pages[0].last(), QStringLiteral("NEXT"));
    // No row breaks inside a word.
    for (const QString& row : pages[0]) {
        for (const QString& word : row.simplified().split(u' ')) {
            QVERIFY2(words.contains(word) || word == "NEXT", qPrintable(row));
        }
    }
}

// A word longer than a row is broken where it meets the margin: no character is lost.
void TestPdfWriter::longWord_isBrokenAtTheMargin() {
    const QString pdf = path("out.pdf");
    // The word has 153 characters and no blank to break at. The different ending shows that the
    // last part was printed too.
    const QString word = QString(150, u'X') + QStringLiteral("END");
    QCOMPARE(WritePdf(pdf, {{word}}, PdfOptions{}), QString());
    const Pages pages = pdfPagesWithoutBlankLines(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].size(), 2);
    // Joined with nothing between, so a hyphen or blank put in at the break would fail as well.
    QCOMPARE(pages[0].join(QString()), word);
}

void TestPdfWriter::page_hasEqualMarginsAndTheChoicesInOneColumn_data() {
    QTest::addColumn<PaperSize>("paper");
    QTest::addRow("A4") << PaperSize::A4;
    QTest::addRow("Letter") << PaperSize::Letter;
}

// Rendered by pdftoppm, an 80-column line leaves as much paper on the right as on the left;
// read back by pdftotext -layout, a multiple-choice sheet has its choice letters in one
// column, after a long question as after a short one.
void TestPdfWriter::page_hasEqualMarginsAndTheChoicesInOneColumn() {
    QFETCH(PaperSize, paper);
    // init() asks for the text tools only; this is the one test that needs the renderer, so it
    // looks for it here.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        QSKIP("pdftoppm (poppler-utils) is needed");
    }
    const QString pdf = path("sheet.pdf");
    // The row of 80 letters puts ink in the first and the last column, which the margin check
    // measures. Below it, one tab has to reach the same column after the 6 characters of " 1) WX"
    // and after the 43 of the second question.
    const QStringList sheet{QString(80, u'M'),
                            "",
                            " 1) WX\tA FOG",
                            "\tB RAIN",
                            "\tC SUNNY",
                            "\tD SNOW",
                            "",
                            " 2) ANTENNA HEIGHT OF THE ANSWERING STATION\tA 10",
                            "\tB 12",
                            "\tC 15",
                            "\tD 20"};
    PdfOptions options;
    options.paper = paper;
    QCOMPARE(WritePdf(pdf, {sheet}, options), QString());

    QProcess render;
    // At 100 dots per inch a pixel is a hundredth of an inch. With -singlefile the output is named
    // page.png, without a page number in it.
    render.start("pdftoppm", {"-r", "100", "-gray", "-singlefile", "-png", pdf, path("page")});
    QVERIFY(render.waitForFinished() && render.exitCode() == 0);
    const QImage page(path("page.png"));
    QVERIFY(!page.isNull());
    // The bounds start outside in, so the first dark pixel found replaces both.
    int left = page.width();
    int right = -1;
    for (int y = 0; y < page.height() / 8; ++y) { // the 80-column line is near the top
        for (int x = 0; x < page.width(); ++x) {
            // Takes pixels darker than half grey, so pale smoothing at the edge of a letter does
            // not shift the bounds.
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Counts the pixels right of the last dark one: a page 827 wide with ink up to column 750
    // leaves 827 - 1 - 750 = 76.
    const int rightMargin = page.width() - 1 - right;
    // Three pixels of difference are allowed, for rounding and for the space a letter keeps on its
    // own two sides.
    QVERIFY2(left > 40 && std::abs(left - rightMargin) <= 3,
             qPrintable(QStringLiteral("%1 px on the left, %2 on the right").arg(left).arg(rightMargin)));

    // value(0) gives an empty list if no page was read, where an index would be out of range; the
    // count of columns then fails with a clear message.
    const QStringList lines = pdfPagesWithoutBlankLines(pdf).value(0);
    QList<qsizetype> columns;
    for (const QString& line : lines) {
        // Finds a letter from A to D with a blank before it and exactly one word after it up to
        // the end of the line. Question text on the same row is passed over, as in "STATION    A
        // 10", where the A is captured.
        const QRegularExpressionMatch choice = QRegularExpression("\\s([ABCD]) \\S+$").match(line);
        if (choice.hasMatch()) {
            columns.append(choice.capturedStart(1));
        }
    }
    // Two questions with four choices each. This also has to hold before columns[0] is used below.
    QCOMPARE(columns.size(), 8);
    QVERIFY2(std::all_of(columns.begin(), columns.end(), [&](qsizetype c) { return c == columns[0]; }),
             qPrintable(lines.join(u'\n')));
}

// The size texts are pdfinfo's own wording, in points of 1/72 inch. The line count goes along with
// the paper because the two sizes hold different numbers of lines.
void TestPdfWriter::document_hasTitleCreatorEmbeddedFontsAndPaper_data() {
    QTest::addColumn<PaperSize>("paper");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<int>("linesOnPage");
    QTest::addRow("A4") << PaperSize::A4 << "595 x 842 pts (A4)" << linesOnPage(PaperSize::A4);
    QTest::addRow("Letter") << PaperSize::Letter << "612 x 792 pts (letter)" << linesOnPage(PaperSize::Letter);
}

void TestPdfWriter::document_hasTitleCreatorEmbeddedFontsAndPaper() {
    QFETCH(PaperSize, paper);
    QFETCH(QString, pageSize);
    QFETCH(int, linesOnPage);
    const QString pdf = path("TEMPLATA.pdf");
    PdfOptions options;
    options.title = "TEMPLATA.TST";
    options.paper = paper;
    // One line more than fits, so that each paper must give exactly the two pages checked below.
    QCOMPARE(WritePdf(pdf, {numbered("CQ DE DL1ABC ", linesOnPage + 1)}, options), QString());
    QCOMPARE(pdfInfo(pdf, "Title"), QStringLiteral("TEMPLATA.TST"));
    QCOMPARE(pdfInfo(pdf, "Creator"), QStringLiteral("Taviq 0.00"));
    QCOMPARE(pdfInfo(pdf, "Page size"), pageSize);
    QCOMPARE(pdfInfo(pdf, "Pages"), QStringLiteral("2"));
    const QStringList fonts = pdfFonts(pdf);
    QVERIFY(!fonts.isEmpty());
    // The columns end: emb, sub, uni, object number, generation.
    const QRegularExpression columns("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$");
    for (const QString& font : fonts) {
        // The first of the three columns must say yes for each font. A row the expression does not
        // match captures nothing and fails too.
        QVERIFY2(columns.match(font).captured(1) == "yes", qPrintable(font));
    }
}

void TestPdfWriter::fullDisk_reportsAndKeepsTheEarlierFile() {
    const QString pdf = writeEarlierFile(path("CLASS.pdf"));
    // Simulates a full disk, so the test needs neither root nor a real small file system. Set
    // after the earlier file is written, just before the call it is meant for.
    pdf_writer_testing::setSpaceLeft(2000);
    const QString error = WritePdf(pdf, {numbered("LINE ", 500)}, PdfOptions{});
    QCOMPARE(error, QStringLiteral("Could not write the PDF file \"%1\": No space left on device").arg(pdf));
    QCOMPARE(readBytes(pdf), QByteArray("%PDF earlier file"));
    // Hidden files are listed too, so that a temporary file left behind by the failed write would
    // show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CLASS.pdf"});
}

void TestPdfWriter::fullDisk_onASmallFileSystem_keepsTheEarlierFile() {
    const QString folder = path("small");
    QVERIFY(QDir().mkpath(folder));
    if (!mountTmpfs(folder, "size=64k")) {
        QSKIP("this system does not let the test mount a small file system");
    }
    // Noted before the next step that can fail; from here on cleanup() unmounts it.
    m_mounted = folder;
    const QString pdf = writeEarlierFile(folder + "/CLASS.pdf");
    // Of the 64 KiB, 56 go to the filler, which leaves at most 8, less what the earlier file
    // takes: too little for 2000 lines.
    writeBytes(folder + "/filler", QByteArray(56 * 1024, 'x'));
    const QString error = WritePdf(pdf, {numbered("LINE ", 2000)}, PdfOptions{});
    // Only the beginning is compared, since the reason after the colon comes from the system.
    QVERIFY2(error.startsWith(QStringLiteral("Could not write the PDF file \"%1\": ").arg(pdf)), qPrintable(error));
    QCOMPARE(readBytes(pdf), QByteArray("%PDF earlier file"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"CLASS.pdf", "filler"}));
}

void TestPdfWriter::folderThatCannotBeWritten_reportsAndKeepsTheEarlierFile() {
    const QString folder = path("closed");
    QVERIFY(QDir().mkpath(folder));
    if (::geteuid() == 0) {
        // Root writes in any folder; a file system mounted read-only stops it.
        if (!mountTmpfs(folder, "size=64k")) {
            QSKIP("running as root, and this system does not let the test mount a read-only file system");
        }
        m_mounted = folder;
        writeEarlierFile(folder + "/TEMPLATA.pdf");
        // The earlier file has to be there first; once the file system is read-only nothing more
        // can be put in it.
        QVERIFY(remount(folder, "ro"));
    } else {
        writeEarlierFile(folder + "/TEMPLATA.pdf");
        // Reading and entering stay allowed, so the earlier file can still be checked, but no file
        // can be created, renamed or removed in the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString pdf = folder + "/TEMPLATA.pdf";
    const QString error = WritePdf(pdf, {{"LINE"}}, PdfOptions{});
    // Write permission is given back before the checks, since a failing one returns at once and
    // the temporary folder could then not be emptied.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(error.startsWith(QStringLiteral("Could not write the PDF file \"%1\": ").arg(pdf)), qPrintable(error));
    QCOMPARE(readBytes(pdf), QByteArray("%PDF earlier file"));
    // No partial or temporary file may be left beside the earlier one.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"TEMPLATA.pdf"});
}

// Fonts and page layout need a GUI application object, so the variant without one would not do
// here.
QTEST_MAIN(TestPdfWriter)
#include "test_pdf_writer.moc"
