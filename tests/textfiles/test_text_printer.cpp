// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: the page layout rendered on images with known metrics, the abort dialog, the
// failures, and real print jobs handed to a print service, read back with pdftotext: what
// reaches the queue, what a cancelled job sends (nothing), and a queue that refuses the job.
#include "queue_print_service.h"
#include "recording_print_target.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"
#include "support/file_bytes.h"
#include "support/pdf_reading.h"
#include "support/process_run.h"
#include "textfiles/editor_window.h"
#include "textfiles/help_edit.h"
#include "textfiles/page_setup.h"
#include "textfiles/print_abort_dialog.h"
#include "textfiles/text_printer.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace taviq::textfiles;
namespace mb = taviq::shell::message_box_testing;
using taviq::shell::IdOk;
using namespace taviq::test;

namespace {

// One call of drawText. The page is the number of pages ejected before it, so the first page is 0.
// ImageTarget fills this struct by position, so the order of the fields matters.
struct DrawnLine {
    int page;
    int x;
    int y;
    QString text;
};

// What a job did to its device.
struct PrintRecord {
    bool started = false;
    QString documentName;
    bool ended = false;
    QList<DrawnLine> drawn;
    QList<QImage> pages; // ejected pages
};

// Pages as images of the printable area, with a font height and page height chosen by the test.
class ImageTarget final : public PrintTarget {
public:
    ImageTarget(PrintRecord& record, int fontHeight, int printableHeight, bool startOk = true)
        : m_record(record), m_fontHeight(fontHeight), m_height(printableHeight), m_startOk(startOk) {
        m_font.setFamily("DejaVu Sans Mono");
        m_font.setPixelSize(8);
        m_page = blankPage();
    }

    bool startDocument(const QString& documentName) override {
        m_record.started = true;
        m_record.documentName = documentName;
        return m_startOk;
    }
    int fontHeight() const override { return m_fontHeight; }
    int printableHeight() const override { return m_height; }
    int printableWidth() const override { return m_page.width(); }
    int textWidth(const QString& text) const override { return QFontMetrics(m_font).horizontalAdvance(text); }
    void drawText(int x, int y, const QString& text) override {
        // The call is recorded as well as painted, since the page images alone would not show the
        // lines of a page that was drawn and then thrown away, as after a cancel.
        m_record.drawn.append({int(m_record.pages.size()), x, y, text});
        QPainter painter(&m_page);
        painter.setFont(m_font);
        painter.drawText(QRect(x, y, m_page.width(), m_fontHeight), Qt::AlignLeft | Qt::AlignTop, text);
    }
    bool newPage() override {
        // A page gets into the record only when it is ejected, so whatever is on m_page when the
        // job ends or is cancelled is not counted. The row with 34 lines expecting one page
        // therefore shows that finishing a job ejects its last page.
        m_record.pages.append(m_page);
        m_page = blankPage();
        return true;
    }
    bool endDocument() override {
        m_record.ended = true;
        return true;
    }

private:
    QImage blankPage() const {
        QImage page(2000, std::max(m_height, 1), QImage::Format_RGB32);
        page.fill(Qt::white);
        return page;
    }

    // Refers to the test's record, which must outlive the target: the print job owns its target
    // and has destroyed it by the time the checks after EndPrintJob look at what was printed.
    PrintRecord& m_record;
    int m_fontHeight;
    int m_height;
    bool m_startOk;
    QFont m_font;
    QImage m_page;
};

// Rows of the image that hold ink.
QList<int> inkedRows(const QImage& page) {
    QList<int> rows;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

int firstInkedColumn(const QImage& page) {
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height(); ++y) {
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                return x;
            }
        }
    }
    return -1;
}

int lastInkedColumn(const QImage& page) {
    for (int x = page.width() - 1; x >= 0; --x) {
        for (int y = 0; y < page.height(); ++y) {
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                return x;
            }
        }
    }
    return -1;
}

// Where each piece of the lines starts, laid out on a page of 25 units a letter.
QList<int> piecesAt(const QStringList& lines, int tabSpacing) {
    QList<PrintedJob> jobs;
    RecordingTarget target(jobs);
    target.startDocument("x.tst");
    TextPrinter printer(target, tabSpacing);
    for (const QString& line : lines) {
        printer.printLine(line);
    }
    printer.finish();
    QList<int> xs;
    for (const PrintedPiece& piece : jobs[0].pieces) {
        xs.append(piece.x);
    }
    return xs;
}

// A page ten letters wide between its margins: 10 units a letter, 120 wide, margins of 10.
class GridTarget final : public PrintTarget {
public:
    bool startDocument(const QString&) override { return true; }
    int fontHeight() const override { return 10; }
    // With a font height of 10 this gives 34 lines a page, far more than the tests on this target
    // print, so a page change in rows can come only from a form feed.
    int printableHeight() const override { return 600; }
    int printableWidth() const override { return 120; }
    int textWidth(const QString& text) const override { return 10 * int(text.size()); }
    void drawText(int, int, const QString& text) override { rows << QStringLiteral("%1:%2").arg(page).arg(text); }
    bool newPage() override {
        ++page;
        return true;
    }
    bool endDocument() override { return true; }

    QStringList rows; // "page:text"
    int page = 0;
};

} // namespace

// The tests reach printing at two levels. Some drive a TextPrinter directly on a target to check
// the layout; the others go through BeginPrintJob, PrintLine and EndPrintJob, or the editor's
// print command, with a target supplied by the factory that init or the test has set. These share
// one running job for the whole process, which is why cleanup ends it.
class TestTextPrinter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageLayout_placesLinesAsThePrinterPagesThem_data();
    void pageLayout_placesLinesAsThePrinterPagesThem();
    void pageImage_showsLinesFromTheTopMarginOn();
    void longLine_wrapsAtItsLastBlankBeforeTheMargin_data();
    void longLine_wrapsAtItsLastBlankBeforeTheMargin();
    void tabs_continueAtTheNextTabPosition_data();
    void tabs_continueAtTheNextTabPosition();
    void cancelDuringFirstPage_printsNothing_data();
    void cancelDuringFirstPage_printsNothing();
    void failedStart_showsMessage_data();
    void failedStart_showsMessage();
    void secondJob_isRefusedWhileOneRuns();
    void editorPrint_printsEveryLineOfTheWindow();
    void stoppedLayout_ejectsNoFurtherPage();
    void realPrint_queuesTheTextOnItsPages();
    void realPrint_cancelled_sendsNothing();
    void realPrint_refusedByTheQueue_saysSoNamingThePrinter_data();
    void realPrint_refusedByTheQueue_saysSoNamingThePrinter();

private:
    void useImages(int fontHeight, int printableHeight, bool startOk = true) {
        text_printer_testing::setTargetFactory(
            [=, this] { return std::make_unique<ImageTarget>(m_record, fontHeight, printableHeight, startOk); });
    }
    void printLines(int count, const QString& prefix = QStringLiteral("LINE ")) {
        for (int i = 1; i <= count; ++i) {
            PrintLine(prefix + QString::number(i));
        }
    }

    PrintRecord m_record;
    QWidget* m_mainWindow = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The record is emptied first, since Qt Test runs all tests on one object and it would still hold
// the previous test's pages. The tab spacing is process-wide and is set back to 900 because one
// test changes it.
void TestTextPrinter::init() {
    m_record = PrintRecord();
    m_mainWindow = new QWidget;
    m_mainWindow->show();
    m_dir = std::make_unique<QTemporaryDir>();
    mb::clear();
    SetPrintTabSpacing(900);
    useImages(10, 600);
}

void TestTextPrinter::cleanup() {
    // Ends a job that a failed check may have left running; without one the call does nothing, as
    // failedStart_showsMessage confirms. It comes before the window is deleted, because the window
    // is the parent of the abort dialog.
    EndPrintJob();
    // The factory may hold references to local variables of the test that has just returned, so it
    // must not stay in place.
    text_printer_testing::setTargetFactory({});
    delete m_mainWindow;
    m_dir.reset();
}

void TestTextPrinter::pageLayout_placesLinesAsThePrinterPagesThem_data() {
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<int>("printableHeight");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("firstPageY"); // y of the first and the last line of page 1
    // The line height is one and a half times the font height, here 15, so 600 holds 40 lines, of
    // which 6 are left free: 34. The first line is at 4 * 15 = 60 and the last at 60 + 33 * 15 =
    // 555; the 35th line starts page 2.
    QTest::addRow("font 10, height 600: 34 lines a page") << 10 << 600 << 35 << 2 << QList<int>{60, 555};
    QTest::addRow("one page's capacity ejects one page") << 10 << 600 << 34 << 1 << QList<int>{60, 555};
    QTest::addRow("no lines: no page") << 10 << 600 << 0 << 0 << QList<int>{};
    // 50 / 15 gives 3 lines, raised to the least value of 7; less the 6 free ones this leaves one
    // line a page, so the first and the last line of page 1 are the same.
    QTest::addRow("at least 7 lines a page: a line a page") << 10 << 50 << 3 << 3 << QList<int>{60, 60};
    // With a line height of 10 a page holds 60 - 6 = 54 lines, from 4 * 10 = 40 to 40 + 53 * 10 =
    // 570, and the 60 lines need a second page.
    QTest::addRow("font height 0: line height 10") << 0 << 600 << 60 << 2 << QList<int>{40, 570};
}

void TestTextPrinter::pageLayout_placesLinesAsThePrinterPagesThem() {
    QFETCH(int, fontHeight);
    QFETCH(int, printableHeight);
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(QList<int>, firstPageY);
    useImages(fontHeight, printableHeight);

    QVERIFY(BeginPrintJob(m_mainWindow, "/tmp/TAVIQ.QSO"));
    QVERIFY(taviq::shell::PrintingActive());
    printLines(lines);
    EndPrintJob();

    QVERIFY(!taviq::shell::PrintingActive());
    QVERIFY(m_record.ended);
    QCOMPARE(m_record.documentName, QStringLiteral("/tmp/TAVIQ.QSO"));
    QCOMPARE(m_record.pages.size(), pages);
    QCOMPARE(m_record.drawn.size(), lines);
    QList<int> firstPage;
    for (const DrawnLine& line : m_record.drawn) {
        QCOMPARE(line.x, m_record.drawn[0].x);
        if (line.page == 0) {
            firstPage.append(line.y);
        }
    }
    if (!firstPage.isEmpty()) {
        QCOMPARE((QList<int>{firstPage.first(), firstPage.last()}), firstPageY);
    }
}

// Lines of 80 columns, the text block: its margins on the page are equal.
void TestTextPrinter::pageImage_showsLinesFromTheTopMarginOn() {
    QVERIFY(BeginPrintJob(m_mainWindow, "x.qso"));
    printLines(34, QString(78, u'M')); // lines 10 to 34 are 80 columns
    EndPrintJob();
    QCOMPARE(m_record.pages.size(), 1);
    const QList<int> rows = inkedRows(m_record.pages[0]);
    QVERIFY(!rows.isEmpty());
    // The ink of line k lies within its cell, [60 + 15 k, 70 + 15 k).
    QVERIFY2(rows.first() >= 60, qPrintable(QString::number(rows.first())));
    QVERIFY2(rows.last() < 565, qPrintable(QString::number(rows.last())));
    for (int row : rows) {
        QVERIFY2((row - 60) % 15 < 10, qPrintable(QString::number(row)));
    }
    const int left = firstInkedColumn(m_record.pages[0]);
    // Counts the white columns right of the last ink. If the ink ran from column 800 to 1199 of
    // the 2000, left would be 800 and right 2000 - 1 - 1199 = 800. Two columns of difference are
    // allowed because letters do not fill their cells evenly.
    const int right = m_record.pages[0].width() - 1 - lastInkedColumn(m_record.pages[0]);
    QVERIFY2(left > 10 && std::abs(left - right) <= 2, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

// On a page of 25 units a letter the 80 columns start at 165; the stops are every 900 from
// 156 (1056, 1956), the first column of a block past its widest text before a tab.
void TestTextPrinter::tabs_continueAtTheNextTabPosition_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("xs");
    QTest::addRow("short text before a tab") << QStringList{"ab\tcd"} << QList<int>{165, 1056};
    QTest::addRow("tab first") << QStringList{"\tcd"} << QList<int>{1056};
    QTest::addRow("two tabs") << QStringList{"a\t\tb"} << QList<int>{165, 1956};
    // 40 letters of 25 units end at 165 + 1000 = 1165, past the stop at 1056. The next piece then
    // starts 50 units on, at 1215, not at the following stop, 1956.
    QTest::addRow("text past the first stop: two letters past it")
        << QStringList{QString(40, u'M') + "\tx"} << QList<int>{165, 1215};
    // An empty line adds no position, so these seven lines give eight. It does not end a block
    // either: in the next row the long second question moves the answers of the first one too, to
    // 165 + 38 * 25 + 50 = 1165.
    QTest::addRow("multiple choice, short questions: the first stop")
        << QStringList{" 1) WX\tA FOG", "\tB RAIN", "\tC SUNNY", "\tD SNOW", "", " 2) QTH\tA PARIS", "\tB ROME"}
        << QList<int>{165, 1056, 1056, 1056, 1056, 165, 1056, 1056};
    // The A of a question longer than the first stop no longer goes to a stop of its own.
    QTest::addRow("multiple choice, a long question: one column past it")
        << QStringList{" 1) WX\tA FOG", "\tB RAIN", "",      " 2) ANTENNA HEIGHT OF THE STATION HERE\tA 10",
                       "\tB 20",        "\tC 30",   "\tD 40"}
        << QList<int>{165, 1165, 1165, 165, 1165, 1165, 1165, 1165};
    // NAME: has no tab, so the block with the long question stops there. The last line forms a
    // block of its own with no text before its tab, and goes back to the first stop, 1056, instead
    // of 1165.
    QTest::addRow("a line without a tab ends the block")
        << QStringList{" 1) ANTENNA HEIGHT OF THE STATION HERE\tA 10", "NAME:", "\tB 20"}
        << QList<int>{165, 1165, 165, 1056};
    // 100 letters need 2500 units where the text block has 2000, so the text takes two rows, both
    // starting at 165. The second holds 20 letters and ends at 665, before the stop at 1056, and
    // the next line keeps 1056 too.
    QTest::addRow("a text too wide for the page keeps the fixed stops")
        << QStringList{QString(100, u'M') + "\tx", "a\tb"} << QList<int>{165, 165, 1056, 165, 1056};
}

void TestTextPrinter::tabs_continueAtTheNextTabPosition() {
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, xs);
    QCOMPARE(piecesAt(lines, 900), xs);
}

void TestTextPrinter::cancelDuringFirstPage_printsNothing_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addRow("Cancel button") << false;
    QTest::addRow("Esc") << true;
}

void TestTextPrinter::cancelDuringFirstPage_printsNothing() {
    QFETCH(bool, byEscape);
    QVERIFY(BeginPrintJob(m_mainWindow, "x.qso"));
    QPointer<PrintAbortDialog> dialog = text_printer_testing::abortDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Printing"));
    QCOMPARE(dialog->parentWidget(), m_mainWindow);
    // The user's press arrives while the first page goes out.
    QTimer::singleShot(0, dialog, [dialog, byEscape] {
        if (byEscape) {
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>("button_2"), Qt::LeftButton);
        }
    });
    printLines(100);
    QVERIFY(dialog); // stays until the job ends
    QVERIFY(dialog->userAborted());
    EndPrintJob();
    QVERIFY(dialog.isNull());
    QVERIFY(m_record.pages.isEmpty());
    QVERIFY(!m_record.ended);
    QCOMPARE(m_record.drawn.size(), 34); // only the first page was drawn, then thrown away
    QVERIFY(!taviq::shell::PrintingActive());
}

void TestTextPrinter::failedStart_showsMessage_data() {
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("startOk");
    QTest::addColumn<QString>("documentName");
    QTest::addRow("no default printer") << false << true << "x.qso";
    QTest::addRow("untitled text") << true << true << "";
    QTest::addRow("printer cannot start") << true << false << "x.qso";
}

void TestTextPrinter::failedStart_showsMessage() {
    QFETCH(bool, printer);
    QFETCH(bool, startOk);
    QFETCH(QString, documentName);
    if (printer) {
        useImages(10, 600, startOk);
    } else {
        text_printer_testing::setTargetFactory([] { return nullptr; });
    }
    mb::queueAnswer(IdOk);
    QVERIFY(!BeginPrintJob(m_mainWindow, documentName));
    QVERIFY(!taviq::shell::PrintingActive());
    QVERIFY(!text_printer_testing::abortDialog());
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QStringLiteral("Printer initialization failed or current file not saved"));
    QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
    QCOMPARE(mb::shown()[0].flags, unsigned(taviq::shell::MbOk | taviq::shell::MbIconExclamation));
    PrintLine("ignored");
    EndPrintJob();
    QVERIFY(m_record.drawn.isEmpty());
    QVERIFY(!m_record.ended);
}

void TestTextPrinter::secondJob_isRefusedWhileOneRuns() {
    QVERIFY(BeginPrintJob(m_mainWindow, "first.qso"));
    PrintLine("FIRST");
    mb::queueAnswer(IdOk);
    // The factory would hand out a target on the same m_record, so a second job that got as far as
    // starting its document would overwrite the name; the check for first.qso below catches that.
    QVERIFY(!BeginPrintJob(m_mainWindow, "second.qso"));
    QCOMPARE(mb::shown().size(), 1);
    QVERIFY(taviq::shell::PrintingActive());
    PrintLine("STILL FIRST");
    EndPrintJob();
    QCOMPARE(m_record.documentName, QStringLiteral("first.qso"));
    QCOMPARE(m_record.drawn.size(), 2);
    QVERIFY(m_record.ended);
}

void TestTextPrinter::editorPrint_printsEveryLineOfTheWindow() {
    QList<PrintedJob> jobs;
    text_printer_testing::setTargetFactory([&jobs] { return std::make_unique<RecordingTarget>(jobs); });
    const QString file = m_dir->filePath("TEMPLATA.TST");
    writeBytes(file, "NAME:\r\n\r\n1. ____\tK\r\n");
    SetPrintTabSpacing(1); // creating the window sets it back to 900
    FileEditorWindow* window =
        OpenTextFileWindow(m_mainWindow, "View/Edit written test sheet", file, "*.TST", taviq::help::HcViewTestSheet);
    // Typing changes the window but not the file, so UNSAVED on the page proves that the text
    // comes from the editor. The cursor is at the start, which puts the word before NAME:.
    QTest::keyClicks(window->editArea(), "UNSAVED ");
    window->runCommand(EdPrint);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].documentName, file);
    QList<int> ys;
    for (const PrintedPiece& piece : jobs[0].pieces) {
        ys.append(piece.y);
    }
    QCOMPARE(jobs[0].texts(), QStringList({"UNSAVED NAME:", "1. ____", "K"}));
    QCOMPARE(ys, QList<int>({60, 90, 90})); // the empty line takes its place; nothing after the last line end
    QCOMPARE(jobs[0].pieces[2].x, 1056);
    QVERIFY(jobs[0].ended);
    QVERIFY(!taviq::shell::PrintingActive());
}

// Once the job is told to stop (Cancel, seen between two pages), the pages after it are
// neither drawn nor ejected, whatever follows.
void TestTextPrinter::stoppedLayout_ejectsNoFurtherPage() {
    PrintRecord record;
    ImageTarget target(record, 10, 600);
    int asked = 0;
    // The callback answers yes twice and no the third time. It is asked at the end of a page,
    // before the page is ejected, so two pages go out and the third is drawn (34 * 3 = 102 lines)
    // but held back. It is not asked again: the count stays at 3 although 68 more lines follow.
    TextPrinter layout(target, 900, [&asked] { return ++asked < 3; });
    for (int i = 1; i <= 34 * 5; ++i) {
        layout.printLine(QStringLiteral("LINE %1").arg(i));
    }
    layout.finish();
    QCOMPARE(asked, 3);
    QCOMPARE(record.pages.size(), 2);
    QCOMPARE(record.drawn.size(), 34 * 3);
    QVERIFY(!layout.isGoingOn());
}

void TestTextPrinter::realPrint_queuesTheTextOnItsPages() {
    if (!havePdfTools()) {
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
    }
    QueuePrintService queue(m_dir->path());
    const QPageLayout page = PdfPageLayout(PaperSize::Letter);
    text_printer_testing::setTargetFactory(
        [&queue, page] { return std::make_unique<PrinterTarget>(QStringLiteral("Office"), page, queue); });
    // A second target used only for its measurements; the job gets its own from the factory. Both
    // must have the same printer and page layout for the numbers below to apply.
    PrinterTarget metrics(QStringLiteral("Office"), page, queue);
    const int lineHeight = metrics.fontHeight() + metrics.fontHeight() / 2;
    const int linesOnPage = std::max(metrics.printableHeight() / lineHeight, 7) - 6;
    QVERIFY(linesOnPage > 20);

    QVERIFY(BeginPrintJob(m_mainWindow, "TAVIQ.QSO"));
    printLines(100, "CQ CQ DE DL1ABC ");
    EndPrintJob();

    QVERIFY(mb::shown().isEmpty());
    QCOMPARE(queue.jobs().size(), 1);
    const QueuedJob& job = queue.jobs()[0];
    QCOMPARE(job.printer, QStringLiteral("Office"));
    QCOMPARE(job.title, QStringLiteral("TAVIQ.QSO"));
    QCOMPARE(job.media, QStringLiteral("Letter"));
    QCOMPARE(pdfInfo(job.file, "Page size"), QStringLiteral("612 x 792 pts (letter)"));
    const QList<QStringList> pages = pdfPagesWithoutBlankLines(job.file);
    // Integer division rounded up. If 40 lines went on a page, (100 + 39) / 40 would give 3 pages,
    // the last one with 20 lines.
    QCOMPARE(pages.size(), (100 + linesOnPage - 1) / linesOnPage);
    QCOMPARE(pages[0].first(), QStringLiteral("CQ CQ DE DL1ABC 1"));
    // Each page starts with the line that follows the last one of the page before.
    QCOMPARE(pages[1].first(), QStringLiteral("CQ CQ DE DL1ABC %1").arg(linesOnPage + 1));
    QCOMPARE(pages.last().last(), QStringLiteral("CQ CQ DE DL1ABC 100"));
}

void TestTextPrinter::realPrint_cancelled_sendsNothing() {
    QueuePrintService queue(m_dir->path());
    text_printer_testing::setTargetFactory([&queue] {
        return std::make_unique<PrinterTarget>(QStringLiteral("Office"), PdfPageLayout(PaperSize::A4), queue);
    });
    QVERIFY(BeginPrintJob(m_mainWindow, "TAVIQ.QSO"));
    QPointer<PrintAbortDialog> dialog = text_printer_testing::abortDialog();
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    printLines(2000);
    EndPrintJob();
    // The queue is not even asked, since a cancelled job is dropped before it is handed over. With
    // 2000 lines there are many page ends at which the cancel can be noticed.
    QCOMPARE(queue.asked(), 0);
    QVERIFY(mb::shown().isEmpty());
    QVERIFY(!taviq::shell::PrintingActive());
}

void TestTextPrinter::realPrint_refusedByTheQueue_saysSoNamingThePrinter_data() {
    QTest::addColumn<bool>("beforeTheJob");
    QTest::addRow("a queue that rejects jobs: said before any page is made") << true;
    QTest::addRow("a queue that turns the finished job down") << false;
}

void TestTextPrinter::realPrint_refusedByTheQueue_saysSoNamingThePrinter() {
    QFETCH(bool, beforeTheJob);
    using Refuses = QueuePrintService::Refuses;
    QueuePrintService queue(m_dir->path(), QStringLiteral("Destination \"Office\" is not accepting jobs."),
                            beforeTheJob ? Refuses::AlreadyBefore : Refuses::WhenTheJobComes);
    text_printer_testing::setTargetFactory([&queue] {
        return std::make_unique<PrinterTarget>(QStringLiteral("Office"), PdfPageLayout(PaperSize::A4), queue);
    });
    mb::queueAnswer(IdOk);
    // A queue that already refuses makes BeginPrintJob return false, and the lines and EndPrintJob
    // then do nothing. In the other case the job starts normally, EndPrintJob hands it over, and
    // only then does the refusal come back, which is why asked() is 0 or 1.
    QCOMPARE(BeginPrintJob(m_mainWindow, "TAVIQ.QSO"), !beforeTheJob);
    printLines(10);
    EndPrintJob();
    QCOMPARE(queue.asked(), beforeTheJob ? 0 : 1);
    QVERIFY(queue.jobs().isEmpty());
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QStringLiteral("The printer \"Office\" did not accept the job, so nothing was "
                                                 "printed.\n\nDestination \"Office\" is not accepting jobs."));
    QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
    QVERIFY(!taviq::shell::PrintingActive());
    QVERIFY(!text_printer_testing::abortDialog());
}

void TestTextPrinter::longLine_wrapsAtItsLastBlankBeforeTheMargin_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("tabSpacing");
    QTest::addColumn<QStringList>("rows");
    QTest::addRow("fits whole") << QStringList{"ABCDEFGHIJ"} << 900 << QStringList{"0:ABCDEFGHIJ"};
    // The text block runs from 10 to 110, ten letters. The first ten here are CQ CQ DE W, so the
    // break goes back to the blank after DE, and that blank is not printed on either row.
    QTest::addRow("at the last blank before the margin")
        << QStringList{"CQ CQ DE W1AW K"} << 900 << QStringList{"0:CQ CQ DE", "0:W1AW K"};
    QTest::addRow("a blank just past the margin")
        << QStringList{"ABCDEFGHIJ KLM"} << 900 << QStringList{"0:ABCDEFGHIJ", "0:KLM"};
    QTest::addRow("no blank: broken at the margin")
        << QStringList{"ABCDEFGHIJKLMNO"} << 900 << QStringList{"0:ABCDEFGHIJ", "0:KLMNO"};
    QTest::addRow("three rows") << QStringList{"AAAA BBBB CCCC DDDD EEEE"} << 900
                                << QStringList{"0:AAAA BBBB", "0:CCCC DDDD", "0:EEEE"};
    // AB ends at 30 and the stop lies beyond it, so the eight letters after the tab, 80 units
    // wide, cannot end by 110. They go to the next row whole instead of being split at the margin.
    QTest::addRow("a tab reaches its stop first")
        << QStringList{"AB\tCDEFGHIJ"} << 50 << QStringList{"0:AB", "0:CDEFGHIJ"};
    QTest::addRow("a form feed starts a page") << QStringList{"PAGE ONE", "\fPAGE TWO", "MORE\fPAGE THREE"} << 900
                                               << QStringList{"0:PAGE ONE", "1:PAGE TWO", "1:MORE", "2:PAGE THREE"};
    // After TOP the first of the two form feeds opens page 1; the second finds that page empty and
    // is dropped, so NEXT is on page 1, not 2.
    QTest::addRow("a form feed on an empty page adds none")
        << QStringList{"\fTOP", "\f\fNEXT"} << 900 << QStringList{"0:TOP", "1:NEXT"};
}

void TestTextPrinter::longLine_wrapsAtItsLastBlankBeforeTheMargin() {
    QFETCH(QStringList, lines);
    QFETCH(int, tabSpacing);
    QFETCH(QStringList, rows);
    GridTarget target;
    TextPrinter printer(target, tabSpacing);
    for (const QString& line : lines) {
        printer.printLine(line);
    }
    printer.finish();
    QCOMPARE(target.rows, rows);
}

QTEST_MAIN(TestTextPrinter)
#include "test_text_printer.moc"
