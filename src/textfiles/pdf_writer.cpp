#include "pdf_writer.h"

#include "print_target.h"
#include "text_printer.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace taviq::textfiles {

namespace {

qint64 g_spaceLeft = -1;

// The PDF engine does not look at what its writes return: this device keeps the first
// failure, so that a file the disk could not take is never put in place.
class CheckedOutput final : public QIODevice {
public:
    explicit CheckedOutput(QSaveFile& file) : m_file(file) {}

    QString failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        if (!m_failure.isEmpty()) {
            return -1;
        }
        if (g_spaceLeft >= 0 && m_written + length > g_spaceLeft) {
            m_failure = QStringLiteral("No space left on device");
            return -1;
        }
        if (m_file.write(data, length) != length) {
            m_failure = m_file.errorString();
            return -1;
        }
        m_written += length;
        return length;
    }

private:
    QSaveFile& m_file;
    QString m_failure;
    qint64 m_written = 0;
};

QString writeError(const QString& path, const QString& reason) {
    return QStringLiteral("Could not write the PDF file \"%1\": %2").arg(path, reason);
}

} // namespace

QString WritePdf(const QString& path, const QList<QStringList>& texts, const PdfOptions& options) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return writeError(path, file.errorString());
    }
    CheckedOutput output(file);
    output.open(QIODevice::WriteOnly);
    bool drawn = true;
    {
        QPdfWriter writer(&output);
        writer.setResolution(kPrintResolution);
        writer.setPageLayout(PdfPageLayout(options.paper));
        writer.setTitle(options.title);
        writer.setCreator(QStringLiteral("Taviq 0.00"));
        PageDeviceTarget target(writer);
        for (const QStringList& text : texts) {
            if (!target.startDocument(options.title)) {
                drawn = false;
                break;
            }
            TextPrinter printer(target, options.tabSpacing);
            for (const QString& line : text) {
                printer.printLine(line);
            }
            printer.finish();
        }
        drawn = target.finish() && drawn;
    }
    // The error is taken before the file is given up, when it still says what went wrong.
    QString failure = output.failure();
    if (failure.isEmpty() && !file.flush()) {
        failure = file.errorString();
    }
    if (failure.isEmpty() && !drawn) {
        failure = QStringLiteral("the pages could not be drawn");
    }
    if (!failure.isEmpty()) {
        file.cancelWriting();
        file.commit();
        return writeError(path, failure);
    }
    if (!file.commit()) {
        return writeError(path, file.errorString());
    }
    return {};
}

namespace pdf_writer_testing {
void setSpaceLeft(qint64 bytes) {
    g_spaceLeft = bytes;
}
} // namespace pdf_writer_testing

} // namespace taviq::textfiles
