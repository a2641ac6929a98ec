#pragma once
// The device a print job draws its lines on, in the device's own units. The job keeps the
// page layout; a target only measures, draws, ejects pages and ends the document.

#include <QFont>
#include <QList>
#include <QPrinter>
#include <QString>
#include <memory>

class QPrinterInfo;

namespace taviq::textfiles {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Starts the document; false when the device cannot print.
    virtual bool startDocument(const QString& documentName) = 0;
    virtual int fontHeight() const = 0;
    virtual int printableHeight() const = 0;
    virtual int textWidth(const QString& text) const = 0;
    // y is the top of the line.
    virtual void drawText(int x, int y, const QString& text) = 0;
    // Ends the current page; false when the job cannot go on.
    virtual bool newPage() = 0;
    // Ends the document; false when it could not be printed.
    virtual bool endDocument() = 0;
};

// A printer, or a PDF file. The pages are kept until the document ends and only then handed
// to the printer in one piece, so that a job cancelled part way sends nothing at all.
// Printer units are 300 to the inch, the resolution of the page printers the layout's
// numbers (a left margin of 10, tabs every 900) were made for.
class PrinterTarget final : public PrintTarget {
public:
    explicit PrinterTarget(const QPrinterInfo& printer);
    explicit PrinterTarget(const QString& pdfFile);

    bool startDocument(const QString& documentName) override;
    int fontHeight() const override;
    int printableHeight() const override;
    int textWidth(const QString& text) const override;
    void drawText(int x, int y, const QString& text) override;
    bool newPage() override;
    bool endDocument() override;

private:
    struct DrawnText {
        int x;
        int y;
        QString text;
    };
    void setUp();

    QPrinter m_printer;
    QFont m_font;
    QList<QList<DrawnText>> m_pages; // the last one is the page being filled
};

// The system's default printer; nothing when there is none.
std::unique_ptr<PrintTarget> OpenDefaultPrinter();

} // namespace taviq::textfiles
