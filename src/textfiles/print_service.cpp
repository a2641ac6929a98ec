// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_service.h"

#include <QFile>
#include <cups/cups.h>

namespace taviq::textfiles {

namespace {

// A printer's name may carry an instance ("PDF/draft"); jobs go to the queue itself.
QByteArray queueOf(const QString& printer) {
    // Only the part before the first slash is kept: "PDF/draft" gives "PDF", and a name without a
    // slash comes back whole.
    return printer.section(u'/', 0, 0).toLocal8Bit();
}

// Holds no state between calls, so one instance can serve every print job. Both methods cut the
// printer's name down with queueOf first.
class CupsPrintService final : public PrintService {
public:
    [[nodiscard]] QString refusal(const QString& printer) override {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queueOf(printer).constData(), nullptr);
        if (!dest) {
            return {}; // the service will say more when the job comes
        }
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const QString reason =
            QString::fromLocal8Bit(cupsGetOption("printer-state-message", dest->num_options, dest->options));
        cupsFreeDests(1, dest);
        if (accepting && QByteArray(accepting) == "false") {
            return reason.isEmpty() ? QStringLiteral("The queue is not accepting jobs.") : reason;
        }
        return {};
    }

    [[nodiscard]] QString submit(const QString& printer, const QString& pdfFile, const QString& title,
                                 const QString& media) override {
        const QByteArray queue = queueOf(printer);
        const QByteArray mediaName = media.toLocal8Bit();
        cups_option_t* options = nullptr;
        int optionCount = 0;
        // Without a paper name no media option is sent, which leaves the choice of paper to the
        // queue's own defaults.
        if (!mediaName.isEmpty()) {
            optionCount = cupsAddOption("media", mediaName.constData(), optionCount, &options);
        }
        const int job = cupsPrintFile(queue.constData(), QFile::encodeName(pdfFile).constData(),
                                      title.toLocal8Bit().constData(), optionCount, options);
        // The options are released on both paths, before the result is looked at. CUPS keeps its
        // last error apart from them, so the text read below is still that of cupsPrintFile.
        cupsFreeOptions(optionCount, options);
        // cupsPrintFile returns the number of the new job, or 0 when it failed.
        if (job > 0) {
            return {};
        }
        const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
        // An empty string would tell the caller that the job was taken, so a failure without a
        // text gets one here.
        return reason.isEmpty() ? QStringLiteral("The print service did not say why.") : reason;
    }
};

} // namespace

// The service is made on the first call and lives until the program ends, so a PrinterTarget may
// keep a reference to it.
PrintService& SystemPrintService() {
    static CupsPrintService service;
    return service;
}

} // namespace taviq::textfiles
