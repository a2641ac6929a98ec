#include "print_service.h"

#include <QFile>
#include <cups/cups.h>

namespace taviq::textfiles {

namespace {

class CupsPrintService final : public PrintService {
public:
    QString submit(const QString& printer, const QString& pdfFile, const QString& title,
                   const QString& media) override {
        // A printer's name may carry an instance ("PDF/draft"); jobs go to the queue itself.
        const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
        const QByteArray mediaName = media.toLocal8Bit();
        cups_option_t* options = nullptr;
        int optionCount = 0;
        if (!mediaName.isEmpty()) {
            optionCount = cupsAddOption("media", mediaName.constData(), optionCount, &options);
        }
        const int job = cupsPrintFile(queue.constData(), QFile::encodeName(pdfFile).constData(),
                                      title.toLocal8Bit().constData(), optionCount, options);
        cupsFreeOptions(optionCount, options);
        if (job > 0) {
            return {};
        }
        const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
        return reason.isEmpty() ? QStringLiteral("The print service did not say why.") : reason;
    }
};

} // namespace

PrintService& SystemPrintService() {
    static CupsPrintService service;
    return service;
}

} // namespace taviq::textfiles
