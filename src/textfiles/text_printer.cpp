#include "text_printer.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

#include "print_abort_dialog.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"

namespace taviq::textfiles {

namespace {

constexpr int kLeftMargin = 10;
constexpr int kTabOrigin = 1;
constexpr int kTopMarginLines = 3;
constexpr int kMinimumLinesPerPage = 7;
constexpr int kDefaultLineHeight = 10;

struct PrintJob {
    std::unique_ptr<PrintTarget> target;
    QPointer<PrintAbortDialog> abortDialog;
    int status = 0; // the job goes on producing pages only while this is above 0
    int lineHeight = 0;
    int linesPerPage = 0;
    int lineCounter = 0;
};

PrintJob g_job;
int g_tabSpacing = 900;
std::function<std::unique_ptr<PrintTarget>()> g_targetFactory;

void reportPrinterFailure(QWidget* owner) {
    shell::ShowMessageBox(owner, QStringLiteral("Printer initialization failed or current file not saved"),
                          QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
}

// While a page goes out, the program's other windows and the abort dialog keep working.
bool userAborted() {
    QApplication::processEvents();
    return g_job.abortDialog && g_job.abortDialog->userAborted();
}

void ejectPage() {
    if (!shell::PrintingActive() || g_job.status <= 0) {
        return;
    }
    g_job.status = (!userAborted() && g_job.target->newPage()) ? 1 : 0;
    g_job.lineCounter = kTopMarginLines;
}

void drawLine(int y, const QString& line) {
    int x = kLeftMargin;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(u'\t', start);
        const QString piece = line.mid(start, tab < 0 ? -1 : tab - start);
        if (!piece.isEmpty()) {
            g_job.target->drawText(x, y, piece);
            x += g_job.target->textWidth(piece);
        }
        if (tab < 0) {
            return;
        }
        if (g_tabSpacing > 0) {
            x = kTabOrigin + ((x - kTabOrigin) / g_tabSpacing + 1) * g_tabSpacing;
        }
        start = tab + 1;
    }
}

} // namespace

bool BeginPrintJob(QWidget* mainWindow, const QString& documentName) {
    if (shell::PrintingActive()) {
        shell::ShowMessageBox(mainWindow, QStringLiteral("Another document is being printed. Try again when it has finished."),
                              QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
        return false;
    }
    std::unique_ptr<PrintTarget> target = g_targetFactory ? g_targetFactory() : OpenDefaultPrinter();
    PrintAbortDialog* dialog = nullptr;
    int status = 0;
    if (target && !documentName.isEmpty()) {
        dialog = new PrintAbortDialog(mainWindow);
        status = target->startDocument(documentName) ? 1 : 0;
    }
    if (status <= 0) {
        delete dialog;
        reportPrinterFailure(mainWindow);
        return false;
    }

    g_job.target = std::move(target);
    g_job.abortDialog = dialog;
    g_job.status = status;
    const int fontHeight = g_job.target->fontHeight();
    g_job.lineHeight = fontHeight + fontHeight / 2;
    if (g_job.lineHeight <= 0) {
        g_job.lineHeight = kDefaultLineHeight;
    }
    g_job.linesPerPage = std::max(g_job.target->printableHeight() / g_job.lineHeight, kMinimumLinesPerPage);
    g_job.lineCounter = kTopMarginLines;
    shell::SetPrintingActive(true);
    dialog->show();
    dialog->activateWindow();
    return true;
}

void PrintLine(const QString& line) {
    if (!shell::PrintingActive()) {
        return;
    }
    ++g_job.lineCounter;
    if (g_job.status > 0) {
        drawLine(g_job.lineCounter * g_job.lineHeight, line);
    }
    if (g_job.lineCounter >= g_job.linesPerPage - kTopMarginLines) {
        ejectPage();
    }
}

void EndPrintJob() {
    if (!shell::PrintingActive()) {
        return;
    }
    if (g_job.lineCounter > kTopMarginLines) {
        ejectPage();
    }
    const bool printed = g_job.status <= 0 || g_job.target->endDocument();
    QWidget* owner = g_job.abortDialog ? g_job.abortDialog->parentWidget() : nullptr;
    delete g_job.abortDialog;
    g_job.target.reset();
    shell::SetPrintingActive(false);
    if (!printed) {
        reportPrinterFailure(owner);
    }
}

void SetPrintTabSpacing(int units) { g_tabSpacing = units; }
int PrintTabSpacing() { return g_tabSpacing; }

namespace text_printer_testing {
void setTargetFactory(std::function<std::unique_ptr<PrintTarget>()> factory) { g_targetFactory = std::move(factory); }
PrintAbortDialog* abortDialog() { return g_job.abortDialog; }
} // namespace text_printer_testing

} // namespace taviq::textfiles
