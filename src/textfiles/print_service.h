#pragma once
// The system's print service, which takes a finished print file as a job for a printer.
// Jobs go to it only once every page is made, so a job cancelled before then sends nothing.

#include <QString>

namespace taviq::textfiles {

class PrintService {
public:
    virtual ~PrintService() = default;

    // Queues pdfFile on the printer, named title; media is the paper's name ("A4",
    // "Letter"). Empty when the service took the job, otherwise why it did not.
    virtual QString submit(const QString& printer, const QString& pdfFile, const QString& title,
                           const QString& media) = 0;
};

// CUPS, the print service behind the system's printers.
PrintService& SystemPrintService();

} // namespace taviq::textfiles
