// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_printer.h"

#include "print_abort_dialog.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

namespace taviq::textfiles {

namespace {

constexpr int kLeftMargin = 10;
constexpr int kTabOrigin = 1;
constexpr int kTopMarginLines = 3;
constexpr int kMinimumLinesPerPage = 7;
constexpr int kDefaultLineHeight = 10;

struct PrintJob {
    std::unique_ptr<PrintTarget> target;
    std::unique_ptr<TextPrinter> printer;
    QPointer<PrintAbortDialog> abortDialog;
};

PrintJob g_job;
int g_tabSpacing = 900;
std::function<std::unique_ptr<PrintTarget>()> g_targetFactory;

void reportPrinterFailure(QWidget* owner, const QString& failure) {
    const QString text =
        failure.isEmpty() ? QStringLiteral("Printer initialization failed or current file not saved") : failure;
    shell::ShowMessageBox(owner, text, QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
}

// Between pages the program's other windows and the abort dialog take their input.
bool userLetsJobGoOn() {
    QApplication::processEvents();
    return !(g_job.abortDialog && g_job.abortDialog->userAborted());
}

} // namespace

TextPrinter::TextPrinter(PrintTarget& target, int tabSpacing, std::function<bool()> mayGoOn)
    : m_target(target), m_tabSpacing(tabSpacing), m_mayGoOn(std::move(mayGoOn)) {
    const int fontHeight = m_target.fontHeight();
    m_lineHeight = fontHeight + fontHeight / 2;
    if (m_lineHeight <= 0) {
        m_lineHeight = kDefaultLineHeight;
    }
    m_linesPerPage = std::max(m_target.printableHeight() / m_lineHeight, kMinimumLinesPerPage);
    m_lineCounter = kTopMarginLines;
}

void TextPrinter::printLine(const QString& line) {
    if (!line.contains(u'\f')) {
        for (const QString& row : rowsOf(line)) {
            printRow(row);
        }
        return;
    }
    const QStringList pages = line.split(u'\f');
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // A form feed on a page that holds nothing yet adds no blank page.
        if (i > 0 && m_lineCounter > kTopMarginLines) {
            ejectPage();
        }
        if (!pages[i].isEmpty()) {
            for (const QString& row : rowsOf(pages[i])) {
                printRow(row);
            }
        }
    }
}

// Where the text ends when drawn from the left margin, its tabs at their stops.
int TextPrinter::endOf(const QString& text) const {
    int x = kLeftMargin;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = text.indexOf(u'\t', start);
        const QString piece = text.mid(start, tab < 0 ? -1 : tab - start);
        if (!piece.isEmpty()) {
            x += m_target.textWidth(piece);
        }
        if (tab < 0) {
            return x;
        }
        if (m_tabSpacing > 0) {
            x = kTabOrigin + ((x - kTabOrigin) / m_tabSpacing + 1) * m_tabSpacing;
        }
        start = tab + 1;
    }
}

QStringList TextPrinter::rowsOf(const QString& line) const {
    const int right = m_target.printableWidth() - kLeftMargin;
    if (right <= kLeftMargin) {
        return {line};
    }
    QStringList rows;
    QString rest = line;
    while (endOf(rest) > right) {
        // The longest beginning that fits, found by halving: at least one character a row.
        qsizetype fits = 1;
        for (qsizetype high = rest.size(); fits < high;) {
            const qsizetype middle = (fits + high + 1) / 2;
            if (endOf(rest.left(middle)) <= right) {
                fits = middle;
            } else {
                high = middle - 1;
            }
        }
        qsizetype blank = fits < rest.size() ? fits : 0;
        while (blank > 0 && rest[blank] != u' ' && rest[blank] != u'\t') {
            --blank;
        }
        if (blank > 0) {
            rows.append(rest.left(blank));
            rest.remove(0, blank + 1); // the blank the row broke at
        } else {
            rows.append(rest.left(fits));
            rest.remove(0, fits);
        }
    }
    if (!rest.isEmpty() || rows.isEmpty()) {
        rows.append(rest);
    }
    return rows;
}

void TextPrinter::printRow(const QString& row) {
    ++m_lineCounter;
    if (m_status > 0) {
        drawLine(m_lineCounter * m_lineHeight, row);
    }
    if (m_lineCounter >= m_linesPerPage - kTopMarginLines) {
        ejectPage();
    }
}

void TextPrinter::finish() {
    if (m_lineCounter > kTopMarginLines) {
        ejectPage();
    }
}

// A page that cannot go out stops the output; the counter then stays where it is.
void TextPrinter::ejectPage() {
    if (m_status <= 0) {
        return;
    }
    const bool goOn = !m_mayGoOn || m_mayGoOn();
    m_status = (goOn && m_target.newPage()) ? 1 : 0;
    m_lineCounter = kTopMarginLines;
}

void TextPrinter::drawLine(int y, const QString& line) {
    int x = kLeftMargin;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(u'\t', start);
        const QString piece = line.mid(start, tab < 0 ? -1 : tab - start);
        if (!piece.isEmpty()) {
            m_target.drawText(x, y, piece);
            x += m_target.textWidth(piece);
        }
        if (tab < 0) {
            return;
        }
        if (m_tabSpacing > 0) {
            x = kTabOrigin + ((x - kTabOrigin) / m_tabSpacing + 1) * m_tabSpacing;
        }
        start = tab + 1;
    }
}

bool BeginPrintJob(QWidget* mainWindow, const QString& documentName) {
    if (shell::PrintingActive()) {
        shell::ShowMessageBox(mainWindow,
                              QStringLiteral("Another document is being printed. Try again when it has finished."),
                              QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
        return false;
    }
    std::unique_ptr<PrintTarget> target = g_targetFactory ? g_targetFactory() : OpenDefaultPrinter();
    PrintAbortDialog* dialog = nullptr;
    bool started = false;
    if (target && !documentName.isEmpty()) {
        dialog = new PrintAbortDialog(mainWindow);
        started = target->startDocument(documentName);
    }
    if (!started) {
        delete dialog;
        reportPrinterFailure(mainWindow, target ? target->failure() : QString());
        return false;
    }

    g_job.target = std::move(target);
    g_job.abortDialog = dialog;
    g_job.printer = std::make_unique<TextPrinter>(*g_job.target, g_tabSpacing, userLetsJobGoOn);
    shell::SetPrintingActive(true);
    dialog->show();
    dialog->activateWindow();
    return true;
}

void PrintLine(const QString& line) {
    if (shell::PrintingActive()) {
        g_job.printer->printLine(line);
    }
}

void EndPrintJob() {
    if (!shell::PrintingActive()) {
        return;
    }
    g_job.printer->finish();
    // A stopped job is not ended: its pages are dropped with the target and never reach
    // the printer.
    const bool printed = !g_job.printer->isGoingOn() || g_job.target->endDocument();
    const QString failure = printed ? QString() : g_job.target->failure();
    // What the user did while the document went out (Exit, a close box) is answered as
    // during printing, not carried out once the job is over.
    QApplication::processEvents();
    QWidget* owner = g_job.abortDialog ? g_job.abortDialog->parentWidget() : nullptr;
    delete g_job.abortDialog;
    g_job.printer.reset();
    g_job.target.reset();
    shell::SetPrintingActive(false);
    if (!printed) {
        reportPrinterFailure(owner, failure);
    }
}

void SetPrintTabSpacing(int units) {
    g_tabSpacing = units;
}
int PrintTabSpacing() {
    return g_tabSpacing;
}

namespace text_printer_testing {
void setTargetFactory(std::function<std::unique_ptr<PrintTarget>()> factory) {
    g_targetFactory = std::move(factory);
}
PrintAbortDialog* abortDialog() {
    return g_job.abortDialog;
}
} // namespace text_printer_testing

} // namespace taviq::textfiles
