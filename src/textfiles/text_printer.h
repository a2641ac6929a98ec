// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain text laid out on pages: lines 4 to (lines per page - 3), one and a half font heights
// apart, in a block of 80 columns in the middle of the page (equal margins, at least 10
// units), with tabs every PrintTabSpacing units counted from 9 units left of the block. In a
// run of lines with tabs (a sheet's questions and choices, with the empty lines between
// them), the first tabs lead to one column, so that the choices of a question stand
// together. A line too long for the block goes on in the rows below it, broken at its last
// blank before the right margin, or where it meets the margin when it has no blank there, so
// that no character is lost; a form feed starts a new page, as on a text printer.
// TextPrinter is that layout; paper, the print preview and PDF files all come from it.
//
// On paper, one document per BeginPrintJob ... EndPrintJob, one job at a time, on the default
// printer. While a job runs, PrintAbortDialog lets the user stop it, and no window of the
// program closes.

#include "print_target.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace taviq::textfiles {

class PrintAbortDialog;

class TextPrinter {
public:
    // mayGoOn is asked before each page is ejected; once it says no, no more pages go out
    // and the remaining lines produce nothing (a cancelled job). The target must have
    // started its document.
    TextPrinter(PrintTarget& target, int tabSpacing, std::function<bool()> mayGoOn = {});

    // A line with a tab is drawn once its run of tabbed lines has ended (or at finish).
    void printLine(const QString& line);
    // Ejects the last page when it holds lines.
    void finish();
    // False once a page could not be ejected or the job was told to stop.
    bool isGoingOn() const { return m_status > 0; }

private:
    void printOne(const QString& line, int firstTab);
    void printBlock();
    void printRows(const QString& line, int firstTab);
    void printRow(const QString& row, int firstTab);
    QStringList rowsOf(const QString& line, int firstTab) const;
    int endOf(const QString& text, int firstTab) const;
    int nextTabStop(int x) const;
    void ejectPage();
    void drawLine(int y, const QString& line, int firstTab);

    PrintTarget& m_target;
    int m_tabSpacing;
    std::function<bool()> m_mayGoOn;
    int m_status = 1;
    int m_lineHeight = 0;
    int m_linesPerPage = 0;
    int m_lineCounter = 0;
    int m_left = 0; // the margins of the text block
    int m_right = 0;
    QStringList m_block; // tabbed lines held back until their block is complete
};

// Starts a document named documentName (the file's path); mainWindow owns the abort dialog
// and the error message. An empty name (an untitled text) or no usable printer fails with
// "Printer initialization failed or current file not saved"; a queue that takes no jobs,
// with a message naming the printer.
bool BeginPrintJob(QWidget* mainWindow, const QString& documentName);
// Only after a successful BeginPrintJob.
void PrintLine(const QString& line);
void EndPrintJob();

void SetPrintTabSpacing(int units);
int PrintTabSpacing();

namespace text_printer_testing {
// Jobs draw on what the factory makes instead of the default printer (nothing: no printer);
// an empty factory restores the default printer.
void setTargetFactory(std::function<std::unique_ptr<PrintTarget>()> factory);
// The running job's abort dialog, or null.
PrintAbortDialog* abortDialog();
} // namespace text_printer_testing

} // namespace taviq::textfiles
