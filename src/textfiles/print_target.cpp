#include "print_target.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinterInfo>

namespace taviq::textfiles {

namespace {
constexpr int kPrinterResolution = 300;
constexpr int kFontPoints = 10;
} // namespace

PrinterTarget::PrinterTarget(const QPrinterInfo& printer) : m_printer(printer, QPrinter::HighResolution) { setUp(); }

PrinterTarget::PrinterTarget(const QString& pdfFile) : m_printer(QPrinter::HighResolution) {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(pdfFile);
    setUp();
}

void PrinterTarget::setUp() {
    m_printer.setResolution(kPrinterResolution);
    m_printer.setFullPage(false);
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_font.setPointSize(kFontPoints);
    m_pages.append(QList<DrawnText>());
}

bool PrinterTarget::startDocument(const QString& documentName) {
    m_printer.setDocName(documentName);
    return m_printer.isValid() && printableHeight() > 0;
}

int PrinterTarget::fontHeight() const { return QFontMetrics(m_font, &m_printer).height(); }

int PrinterTarget::printableHeight() const { return m_printer.height(); }

int PrinterTarget::textWidth(const QString& text) const {
    return QFontMetrics(m_font, &m_printer).horizontalAdvance(text);
}

void PrinterTarget::drawText(int x, int y, const QString& text) { m_pages.last().append({x, y, text}); }

bool PrinterTarget::newPage() {
    m_pages.append(QList<DrawnText>());
    return true;
}

bool PrinterTarget::endDocument() {
    if (m_pages.last().isEmpty()) {
        m_pages.removeLast();
    }
    if (m_pages.isEmpty()) {
        return true; // nothing to print
    }
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        return false;
    }
    painter.setFont(m_font);
    const int ascent = QFontMetrics(m_font, &m_printer).ascent();
    for (qsizetype page = 0; page < m_pages.size(); ++page) {
        if (page > 0 && !m_printer.newPage()) {
            break;
        }
        for (const DrawnText& drawn : m_pages[page]) {
            painter.drawText(drawn.x, drawn.y + ascent, drawn.text);
        }
    }
    return painter.end();
}

std::unique_ptr<PrintTarget> OpenDefaultPrinter() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        return nullptr;
    }
    return std::make_unique<PrinterTarget>(printer);
}

} // namespace taviq::textfiles
