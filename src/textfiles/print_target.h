// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device a text is laid out on, in the device's own units. TextPrinter keeps the page
// layout; a target only measures, draws, ejects pages and ends the document.

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPdfWriter;

namespace taviq::textfiles {

class PrintService;

class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Starts the document; false when the device cannot print.
    virtual bool startDocument(const QString& documentName) = 0;
    virtual int fontHeight() const = 0;
    virtual int printableHeight() const = 0;
    virtual int printableWidth() const = 0;
    virtual int textWidth(const QString& text) const = 0;
    // y is the top of the line.
    virtual void drawText(int x, int y, const QString& text) = 0;
    // Ends the current page; false when the job cannot go on.
    virtual bool newPage() = 0;
    // Ends the document; false when it could not be printed.
    virtual bool endDocument() = 0;
    // After a failed endDocument: what went wrong, in words for the user; empty when the
    // device cannot say.
    [[nodiscard]] virtual QString failure() const { return {}; }
};

// Draws straight onto a paged device (a PDF file, a print preview's pages) in the print font,
// one document after another on the same device, each from a page of its own. A page is
// added to the device only when something follows the page that was ended, so that the
// last document leaves no empty page behind.
class PageDeviceTarget final : public PrintTarget {
public:
    explicit PageDeviceTarget(QPagedPaintDevice& device);

    bool startDocument(const QString& documentName) override;
    int fontHeight() const override;
    int printableHeight() const override;
    int printableWidth() const override;
    int textWidth(const QString& text) const override;
    void drawText(int x, int y, const QString& text) override;
    bool newPage() override;
    bool endDocument() override;

    // Ends painting; false when the device failed.
    bool finish();

private:
    bool addEndedPage();

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QFont m_font;
    int m_ascent = 0;
    bool m_pageEnded = false;
};

// A printer of the print service. The pages go into a PDF file of the printer's page size
// and margins, which is handed to the service only when the document ends: a job that
// stops before then (a cancelled one) leaves nothing in the printer's queue.
class PrinterTarget final : public PrintTarget {
public:
    PrinterTarget(const QString& printerName, const QPageLayout& page, PrintService& service);
    ~PrinterTarget() override;

    bool startDocument(const QString& documentName) override;
    int fontHeight() const override;
    int printableHeight() const override;
    int printableWidth() const override;
    int textWidth(const QString& text) const override;
    void drawText(int x, int y, const QString& text) override;
    bool newPage() override;
    bool endDocument() override;
    [[nodiscard]] QString failure() const override { return m_failure; }

private:
    QString m_printerName;
    QPageLayout m_page;
    PrintService& m_service;
    QString m_documentName;
    QTemporaryFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PageDeviceTarget> m_pages;
    QString m_failure;
};

// The system's default printer; nothing when there is none.
std::unique_ptr<PrintTarget> OpenDefaultPrinter();

// The default printer's page, or nothing when there is no printer.
std::optional<QPageLayout> DefaultPrinterPage();

} // namespace taviq::textfiles
