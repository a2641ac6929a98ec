#pragma once
// Plain text on the default printer, one document per BeginPrintJob ... EndPrintJob, one job
// at a time. Pages carry lines 4 to (lines per page - 3), one and a half font heights apart,
// from x = 10, with tabs every PrintTabSpacing units counted from x = 1. While a job runs,
// PrintAbortDialog lets the user stop it, and no window of the program closes.

#include <QString>
#include <functional>
#include <memory>

#include "print_target.h"

class QWidget;

namespace taviq::textfiles {

class PrintAbortDialog;

// Starts a document named documentName (the file's path); mainWindow owns the abort dialog
// and the error message. An empty name (an untitled text) or no usable printer fails with
// "Printer initialization failed or current file not saved".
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
