// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_reading.h"

#include "process_run.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace taviq::test {

namespace {
// Runs the poppler tools through outputOf and cuts their text into pages, lines or one field. An
// exit code is not passed on, so empty output simply gives an empty result.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}
} // namespace

bool havePdfTools() {
    return !tool("pdftotext").isEmpty() && !tool("pdfinfo").isEmpty() && !tool("pdffonts").isEmpty();
}

QList<QStringList> pdfPages(const QString& pdf) {
    QStringList pageTexts = outputOf(tool("pdftotext"), {"-layout", pdf, "-"}).split(u'\f');
    // "A\fB\f" splits into "A", "B" and an empty string, which goes. Empty output splits into one
    // empty string, leaving no pages.
    pageTexts.removeLast(); // pdftotext ends every page, the last one too, with a form feed
    QList<QStringList> pages;
    for (const QString& text : pageTexts) {
        QStringList lines = text.split(u'\n');
        for (QString& line : lines) {
            while (line.endsWith(u' ')) {
                line.chop(1);
            }
        }
        // Only the end of the page is trimmed; blank lines further up keep their place.
        while (!lines.isEmpty() && lines.last().isEmpty()) {
            lines.removeLast();
        }
        pages.append(lines);
    }
    return pages;
}

QList<QStringList> pdfPagesWithoutBlankLines(const QString& pdf) {
    QList<QStringList> pages = pdfPages(pdf);
    for (QStringList& lines : pages) {
        lines.removeAll(QString());
    }
    return pages;
}

QString pdfInfo(const QString& pdf, const QString& field) {
    // Multiline mode lets ^ and $ match at each line, so "Pages: 3" gives "3" for "Pages".
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(outputOf(tool("pdfinfo"), {pdf})).captured(1).trimmed();
}

QStringList pdfFonts(const QString& pdf) {
    QStringList lines = outputOf(tool("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2); // below the heading and its rule
}

} // namespace taviq::test
