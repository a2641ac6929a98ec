// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's print service, which takes a finished print file as a job for a printer.
// Jobs go to it only once every page is made, so a job cancelled before then sends nothing.

#include <QString>

namespace taviq::textfiles {

class PrintService {
public:
    virtual ~PrintService() = default;

    // Why the printer's queue takes no jobs now (it was stopped or told to reject them), or
    // empty when it takes them: asked before a job is made, so that nobody waits for pages
    // the queue will not take.
    [[nodiscard]] virtual QString refusal(const QString& printer) = 0;

    // Queues pdfFile on the printer, named title; media is the paper's name ("A4",
    // "Letter"). Empty when the service took the job, otherwise why it did not.
    [[nodiscard]] virtual QString submit(const QString& printer, const QString& pdfFile, const QString& title,
                                         const QString& media) = 0;
};

// CUPS, the print service behind the system's printers.
PrintService& SystemPrintService();

} // namespace taviq::textfiles
