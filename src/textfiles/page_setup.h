// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page every output of a text shares: the font, the resolution the layout's numbers are
// counted in, and the paper of a PDF file, which has no printer to take it from.

#include <QFont>
#include <QPageLayout>

namespace taviq::textfiles {

// 300 units to the inch, the resolution of the page printers the layout's numbers (a left
// margin of 10, tabs every 900) were made for.
inline constexpr int kPrintResolution = 300;

enum class PaperSize { A4, Letter };

// The paper of the user's locale (LC_PAPER): Letter where the locale says so, A4 elsewhere.
PaperSize LocalePaperSize();

// The page of a PDF file: the paper, portrait, with the unprintable border a page printer
// leaves (a quarter of an inch), so that a PDF sheet looks like a printed one.
QPageLayout PdfPageLayout(PaperSize paper);

// The printed text's font: the system's fixed-pitch font at 10 points.
QFont PrintFont();

} // namespace taviq::textfiles
