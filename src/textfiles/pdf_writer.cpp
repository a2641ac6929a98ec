// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_writer.h"

#include "common/file_save.h"
#include "print_target.h"
#include "text_printer.h"

#include <QFile>
#include <QPdfWriter>

namespace taviq::textfiles {

namespace {

qint64 g_spaceLeft = -1;

// The PDF engine does not look at what its writes return: this device keeps the first
// failure, so that a file the disk could not take is never put in place.
class CheckedOutput final : public QIODevice {
public:
    explicit CheckedOutput(common::FileSave& file) : m_file(file) {}

    [[nodiscard]] QString failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // After one failure each later write is refused, so the first reason is kept and no later
        // bytes land behind a gap.
        if (!m_failure.isEmpty()) {
            return -1;
        }
        // m_written belongs to this device, so every PDF gets the full allowance. With 100 allowed
        // and 80 written, a block of 30 is refused whole.
        if (g_spaceLeft >= 0 && m_written + length > g_spaceLeft) {
            m_failure = QStringLiteral("No space left on device");
            return -1;
        }
        if (!m_file.write({data, static_cast<std::size_t>(length)})) {
            const std::string error = m_file.output().error();
            // Only the text after the last ": " is kept, because writeError puts the path and its
            // own wording in front.
            m_failure = QString::fromStdString(error.substr(error.rfind(": ") + 2));
            return -1;
        }
        m_written += length;
        return length;
    }

private:
    // Not owned: the FileSave must outlive this device, which WritePdf ensures by declaring it
    // first.
    common::FileSave& m_file;
    QString m_failure;
    qint64 m_written = 0;
};

QString writeError(const QString& path, const QString& reason) {
    return QStringLiteral("Could not write the PDF file \"%1\": %2").arg(path, reason);
}

// The shared writer's message, in the shape PDF messages have: only its reason is kept.
QString saveError(const QString& path, const common::FileSave& file, const std::string& error) {
    const std::string named = file.shownName() + ": ";
    // With the shown name "a.pdf", "a.pdf: Permission denied" becomes "Permission denied"; a
    // message without the name is passed on whole.
    const std::size_t at = error.find(named);
    return writeError(path, QString::fromStdString(at == std::string::npos ? error : error.substr(at + named.size())));
}

} // namespace

QString WritePdf(const QString& path, const QList<QStringList>& texts, const PdfOptions& options) {
    common::FileSave file(QFile::encodeName(path).toStdString(), "PDF file");
    if (const std::string error = file.open(); !error.empty()) {
        return saveError(path, file, error);
    }
    CheckedOutput output(file);
    // The base class's open only sets the mode; without it, QIODevice refuses a write before
    // writeData is reached.
    output.open(QIODevice::WriteOnly);
    bool drawn = true;
    {
        // The inner block destroys the target and then the writer before the failure is read
        // below, so whatever they write up to their end is checked too.
        QPdfWriter writer(&output);
        // At 300 units to the inch, the default tab spacing of 900 is three inches.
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
        // finish() stands first so that it runs even when drawn is already false; the other way
        // round, && would skip it.
        drawn = target.finish() && drawn;
    }
    QString failure = output.failure();
    // The device's reason is the more exact one, so the general message is used only when no write
    // failed.
    if (failure.isEmpty() && !drawn) {
        failure = QStringLiteral("the pages could not be drawn");
    }
    if (!failure.isEmpty()) {
        // Cancelled instead of committed, so an incomplete PDF never replaces an earlier file.
        file.cancel();
        return writeError(path, failure);
    }
    // Every page may have been written and the commit still fail, so its error is reported as
    // well.
    if (const std::string error = file.commit(); !error.empty()) {
        return saveError(path, file, error);
    }
    return {};
}

namespace pdf_writer_testing {
void setSpaceLeft(qint64 bytes) {
    g_spaceLeft = bytes;
}
} // namespace pdf_writer_testing

} // namespace taviq::textfiles
