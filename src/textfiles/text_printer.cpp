// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_printer.h"

#include "print_abort_dialog.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace taviq::textfiles {

namespace {

// The text block is 80 columns wide, in the middle of the page: the margins are equal. A
// page too narrow for it keeps the least margin on both sides.
constexpr int kBlockColumns = 80;
constexpr int kLeftMargin = 10;
// Tab stops are counted from a point this far left of the text.
constexpr int kTabOriginBeforeText = 9;
// The least room between the widest text of a block and the column its tabs lead to.
constexpr int kColumnGap = 2;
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
    const int width = m_target.printableWidth();
    m_left = std::max(kLeftMargin, (width - m_target.textWidth(QString(kBlockColumns, u'0'))) / 2);
    m_right = width - m_left;
}

void TextPrinter::printLine(const QString& line) {
    // A sheet's lines with tabs, and the empty lines between them, are laid out together.
    const bool tabbed = line.contains(u'\t') && !line.contains(u'\f');
    if (tabbed || (line.isEmpty() && !m_block.isEmpty())) {
        m_block.append(line);
        return;
    }
    printBlock();
    printOne(line, -1);
}

void TextPrinter::printOne(const QString& line, int firstTab) {
    if (!line.contains(u'\f')) {
        printRows(line, firstTab);
        return;
    }
    const QStringList pages = line.split(u'\f');
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // A form feed on a page that holds nothing yet adds no blank page.
        if (i > 0 && m_lineCounter > kTopMarginLines) {
            ejectPage();
        }
        if (!pages[i].isEmpty()) {
            printRows(pages[i], -1);
        }
    }
}

// Fixed tab stops would put the first choice of a multiple-choice question after a long
// question at a stop of its own, far from the choices below it. The first tab of every
// line of a block goes to one column instead: the first tab stop when the text before each
// first tab ends before it, as on any sheet with short questions, else just past the
// widest such text. A text too wide for the page leaves its line to the fixed stops.
void TextPrinter::printBlock() {
    if (m_block.isEmpty()) {
        return;
    }
    const int firstStop = nextTabStop(m_left);
    int widest = m_left;
    for (const QString& line : m_block) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0) {
            const int end = m_left + m_target.textWidth(line.left(tab));
            if (end <= m_right) {
                widest = std::max(widest, end);
            }
        }
    }
    const int column = widest < firstStop ? firstStop : widest + m_target.textWidth(QString(kColumnGap, u' '));
    const QStringList block = std::exchange(m_block, {});
    for (const QString& line : block) {
        const qsizetype tab = line.indexOf(u'\t');
        const bool fits = tab >= 0 && m_left + m_target.textWidth(line.left(tab)) <= m_right;
        printOne(line, fits && column < m_right ? column : -1);
    }
}

int TextPrinter::nextTabStop(int x) const {
    if (m_tabSpacing <= 0) {
        return x;
    }
    const int origin = m_left - kTabOriginBeforeText;
    return origin + ((x - origin) / m_tabSpacing + 1) * m_tabSpacing;
}

// Where the text ends when drawn from the left margin, its tabs at their stops; firstTab,
// when not -1, is where its first tab leads.
int TextPrinter::endOf(const QString& text, int firstTab) const {
    int x = m_left;
    qsizetype start = 0;
    for (bool first = true;; first = false) {
        const qsizetype tab = text.indexOf(u'\t', start);
        const QString piece = text.mid(start, tab < 0 ? -1 : tab - start);
        if (!piece.isEmpty()) {
            x += m_target.textWidth(piece);
        }
        if (tab < 0) {
            return x;
        }
        x = first && firstTab >= 0 ? std::max(x, firstTab) : nextTabStop(x);
        start = tab + 1;
    }
}

void TextPrinter::printRows(const QString& line, int firstTab) {
    const QStringList rows = rowsOf(line, firstTab);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        printRow(rows[i], i == 0 ? firstTab : -1);
    }
}

QStringList TextPrinter::rowsOf(const QString& line, int firstTab) const {
    const int right = m_right;
    if (right <= m_left) {
        return {line};
    }
    QStringList rows;
    QString rest = line;
    while (endOf(rest, rows.isEmpty() ? firstTab : -1) > right) {
        const int tabColumn = rows.isEmpty() ? firstTab : -1;
        // The longest beginning that fits, found by halving: at least one character a row.
        qsizetype fits = 1;
        for (qsizetype high = rest.size(); fits < high;) {
            const qsizetype middle = (fits + high + 1) / 2;
            if (endOf(rest.left(middle), tabColumn) <= right) {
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

void TextPrinter::printRow(const QString& row, int firstTab) {
    ++m_lineCounter;
    if (m_status > 0) {
        drawLine(m_lineCounter * m_lineHeight, row, firstTab);
    }
    if (m_lineCounter >= m_linesPerPage - kTopMarginLines) {
        ejectPage();
    }
}

void TextPrinter::finish() {
    printBlock();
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

void TextPrinter::drawLine(int y, const QString& line, int firstTab) {
    int x = m_left;
    qsizetype start = 0;
    for (bool first = true;; first = false) {
        const qsizetype tab = line.indexOf(u'\t', start);
        const QString piece = line.mid(start, tab < 0 ? -1 : tab - start);
        if (!piece.isEmpty()) {
            m_target.drawText(x, y, piece);
            x += m_target.textWidth(piece);
        }
        if (tab < 0) {
            return;
        }
        x = first && firstTab >= 0 ? std::max(x, firstTab) : nextTabStop(x);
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
