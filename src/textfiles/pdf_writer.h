// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts as a PDF file, laid out by TextPrinter exactly as they print, each text from a page
// of its own. The file is saved by the shared writer: beside its place under a temporary name,
// taking the place of an earlier file only once it is complete, so a failure (a full disk, a
// folder that cannot be written) leaves the earlier file as it was; a read-only file is
// refused, a link written at its target, a FIFO, a device or standard output written through.

#include "page_setup.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace taviq::textfiles {

struct PdfOptions {
    QString title; // the document's title, shown by PDF viewers
    PaperSize paper = PaperSize::A4;
    int tabSpacing = 900;
};

// Each text is its lines, without line ends. Empty when the file was written, otherwise the
// message for the user, naming the file.
[[nodiscard]] QString WritePdf(const QString& path, const QList<QStringList>& texts, const PdfOptions& options);

namespace pdf_writer_testing {
// The disk fills after this many more bytes of every later PDF; a negative number: never.
void setSpaceLeft(qint64 bytes);
} // namespace pdf_writer_testing

} // namespace taviq::textfiles
