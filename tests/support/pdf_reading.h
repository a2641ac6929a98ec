// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a PDF viewer's tools read from a PDF file (poppler-utils): the text of each page as
// `pdftotext -layout` gives it, and the fields `pdfinfo` and `pdffonts` show.

#include <QString>
#include <QStringList>

namespace taviq::test {

// True when pdftotext, pdfinfo and pdffonts are there to ask.
bool havePdfTools();

// The lines of each page, without trailing blanks; the blank lines that pdftotext adds
// between lines and at the end of a page are kept as they are.
QList<QStringList> pdfPages(const QString& pdf);

// The page texts with every empty line left out, for comparing with the lines printed.
QList<QStringList> pdfPagesWithoutBlankLines(const QString& pdf);

// A field of pdfinfo ("Title", "Creator", "Pages", "Page size"), or empty.
QString pdfInfo(const QString& pdf, const QString& field);

// pdffonts' table: one line per font, with its "emb" column.
QStringList pdfFonts(const QString& pdf);

} // namespace taviq::test
