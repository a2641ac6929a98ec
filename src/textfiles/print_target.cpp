// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_target.h"

#include "page_setup.h"
#include "print_service.h"

#include <QDir>
#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace taviq::textfiles {

namespace {
// The text for both kinds of refusal: before any page is made (startDocument) and when the
// finished file is handed over (endDocument). Both values go into one arg call, so a "%2" inside a
// printer's name is not taken for a placeholder.
QString refusedText(const QString& printer, const QString& reason) {
    return QStringLiteral("The printer \"%1\" did not accept the job, so nothing was printed.\n\n%2")
        .arg(printer, reason);
}
} // namespace

// Measures with the device's own metrics, so that sizes come out in its units rather than the
// screen's. Painting does not begin here: the owner can still set up the device, as PrinterTarget
// does with the title, until startDocument begins the painter.
PageDeviceTarget::PageDeviceTarget(QPagedPaintDevice& device) : m_device(device), m_font(PrintFont()) {
    m_ascent = QFontMetrics(m_font, &m_device).ascent();
}

// The first call begins the painter and later ones go on with it, which is how several documents
// share one device. After an ended page nothing is added yet; the first drawText of the new
// document does that.
bool PageDeviceTarget::startDocument(const QString&) {
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&m_device)) {
            return false;
        }
        // QPainter::begin resets the painter's settings, so the font has to be set after it.
        m_painter.setFont(m_font);
    } else if (m_pageEnded) {
        // A document starts on a page of its own; the one before it ended its last page.
        return true;
    }
    return printableHeight() > 0;
}

int PageDeviceTarget::fontHeight() const {
    return QFontMetrics(m_font, &m_device).height();
}

int PageDeviceTarget::printableHeight() const {
    return m_device.height();
}

int PageDeviceTarget::printableWidth() const {
    return m_device.width();
}

int PageDeviceTarget::textWidth(const QString& text) const {
    return QFontMetrics(m_font, &m_device).horizontalAdvance(text);
}

// Adds the page that an earlier newPage only noted. Draw, newPage, draw gives two pages; draw,
// newPage, finish gives one, since nothing asked for the second.
bool PageDeviceTarget::addEndedPage() {
    if (!m_pageEnded) {
        return true;
    }
    m_pageEnded = false;
    return m_device.newPage();
}

void PageDeviceTarget::drawText(int x, int y, const QString& text) {
    if (addEndedPage()) {
        // QPainter places text by its baseline while callers give the top of the line: a top of
        // 100 with an ascent of 80 draws at 180.
        m_painter.drawText(x, y + m_ascent, text);
    }
}

bool PageDeviceTarget::newPage() {
    // An ejected page that nothing followed yet is a blank page of its own.
    const bool added = addEndedPage();
    m_pageEnded = true;
    return added;
}

// Painting stays open so that another document can follow on the same device; finish is what
// closes it.
bool PageDeviceTarget::endDocument() {
    return m_painter.isActive();
}

// A painter that never began, or has already ended, counts as success.
bool PageDeviceTarget::finish() {
    return !m_painter.isActive() || m_painter.end();
}

// The writer and the pages are made even when the file could not be opened, so the measuring
// methods have something to work on; startDocument then returns false and failure() gives the
// reason kept here.
PrinterTarget::PrinterTarget(const QString& printerName, const QPageLayout& page, PrintService& service)
    : m_printerName(printerName), m_page(page), m_service(service),
      m_file(QDir(QDir::tempPath()).filePath(QStringLiteral("taviq-print-XXXXXX.pdf"))) {
    if (!m_file.open()) {
        m_failure = QStringLiteral("Could not make the print file: %1").arg(m_file.errorString());
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(kPrintResolution);
    m_writer->setPageLayout(m_page);
    m_writer->setCreator(QStringLiteral("Taviq 0.00"));
    m_pages = std::make_unique<PageDeviceTarget>(*m_writer);
}

// An unfinished document goes with its file (the painter first, then the writer, then the
// file): nothing reaches the printer.
PrinterTarget::~PrinterTarget() = default;

bool PrinterTarget::startDocument(const QString& documentName) {
    if (!m_file.isOpen()) {
        return false;
    }
    // Asked before painting begins, so a refusing queue costs no layout work.
    if (const QString refusal = m_service.refusal(m_printerName); !refusal.isEmpty()) {
        m_failure = refusedText(m_printerName, refusal);
        return false;
    }
    m_documentName = documentName;
    m_writer->setTitle(documentName);
    return m_pages->startDocument(documentName);
}

int PrinterTarget::fontHeight() const {
    return m_pages->fontHeight();
}

int PrinterTarget::printableHeight() const {
    return m_pages->printableHeight();
}

int PrinterTarget::printableWidth() const {
    return m_pages->printableWidth();
}

int PrinterTarget::textWidth(const QString& text) const {
    return m_pages->textWidth(text);
}

void PrinterTarget::drawText(int x, int y, const QString& text) {
    m_pages->drawText(x, y, text);
}

bool PrinterTarget::newPage() {
    return m_pages->newPage();
}

bool PrinterTarget::endDocument() {
    // The order matters: ending the painter makes the writer complete the PDF, and flush then
    // passes the buffered rest to the file, which the service opens by its name.
    if (!m_pages->finish() || !m_file.flush()) {
        m_failure = QStringLiteral("Could not write the print file %1.").arg(m_file.fileName());
        return false;
    }
    // The temporary file is removed with this target, so the service must have read it by the time
    // submit returns; cupsPrintFile sends the contents during the call.
    const QString refusal = m_service.submit(m_printerName, m_file.fileName(), m_documentName, m_page.pageSize().key());
    if (!refusal.isEmpty()) {
        m_failure = refusedText(m_printerName, refusal);
        return false;
    }
    return true;
}

std::optional<QPageLayout> DefaultPrinterPage() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        return std::nullopt;
    }
    // A QPrinter is built only to read its layout, which carries the margins and orientation as
    // well as the paper size.
    return QPrinter(printer, QPrinter::HighResolution).pageLayout();
}

// Null means only that there is no default printer. A target that is returned can still fail in
// startDocument, when its file could not be made or the queue refuses.
std::unique_ptr<PrintTarget> OpenDefaultPrinter() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        return nullptr;
    }
    const QPageLayout page = QPrinter(printer, QPrinter::HighResolution).pageLayout();
    return std::make_unique<PrinterTarget>(printer.printerName(), page, SystemPrintService());
}

} // namespace taviq::textfiles
