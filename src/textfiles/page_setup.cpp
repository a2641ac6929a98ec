// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_setup.h"

#include <QFontDatabase>
#include <QMarginsF>
#include <QPageSize>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>

namespace taviq::textfiles {

namespace {
constexpr int kFontPoints = 10;
constexpr qreal kBorderPoints = 18;
constexpr int kLetterWidthMm = 216;
constexpr int kLetterHeightMm = 279;
} // namespace

PaperSize LocalePaperSize() {
    // A locale of its own, so that the program's locale settings stay as they are.
    locale_t paper = ::newlocale(LC_PAPER_MASK, "", locale_t(nullptr));
    if (paper == locale_t(nullptr)) {
        return PaperSize::A4;
    }
    // glibc hands these numbers back in place of the pointer.
    const auto width = int(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
    const auto height = int(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, paper)));
    ::freelocale(paper);
    return width == kLetterWidthMm && height == kLetterHeightMm ? PaperSize::Letter : PaperSize::A4;
}

QPageLayout PdfPageLayout(PaperSize paper) {
    const QPageSize size(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(kBorderPoints, kBorderPoints, kBorderPoints, kBorderPoints), QPageLayout::Point);
}

QFont PrintFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kFontPoints);
    return font;
}

} // namespace taviq::textfiles
