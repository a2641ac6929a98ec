// SPDX-License-Identifier: GPL-3.0-or-later
#include "marked_copy_view.h"

#include "copy_check/marked_copy.h"
#include "shell/contrast.h"

#include <QFontDatabase>
#include <QPainter>

namespace taviq::scoring {

namespace {
// Turns the edits of a scored copy into cells, one for each edit, and draws them on a grid of
// equally wide columns. MarkedCells builds the cells, setCells hands them to the view, and layOut
// gives each a column and a row for a given width. No layout is stored: the height calculation and
// the painting both call layOut, so they agree on where the rows break.
constexpr int kMargin = 6;
const QColor kErrorColour(0xC0, 0x10, 0x10);
const QColor kGapColour(0xF6, 0xC8, 0xC8);
} // namespace

QList<MarkedCell> MarkedCells(const copy_check::CopyCheck& check) {
    QList<MarkedCell> cells;
    for (const copy_check::Edit& edit : check.Score.Edits) {
        MarkedCell cell;
        cell.Kind = edit.Kind;
        // An edit holds kNone on the side that has no character. The test keeps that value from
        // being used as an index, and the cell's QChar stays null.
        if (edit.Copied != copy_check::kNone) {
            cell.Copied = QChar::fromLatin1(check.Copied.Characters[edit.Copied].Character);
        }
        if (edit.Sent != copy_check::kNone) {
            cell.Sent = QChar::fromLatin1(check.Sent.Characters[edit.Sent].Character);
        }
        // The first cell never gets a word space, so neither the view nor MarkedCopyText starts
        // with a blank.
        cell.WordSpaceBefore = !cells.isEmpty() && copy_check::WordSpaceBefore(check.Sent, check.Copied, edit);
        cells.append(cell);
    }
    return cells;
}

MarkedCopyView::MarkedCopyView(QWidget* parent)
    : QWidget(parent), m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
    m_font.setPointSizeF(m_font.pointSizeF() * 1.25);
    m_smallFont = m_font;
    // Taken from the font already enlarged: a system font of 10 points gives 12.5 for the copy and
    // 8.75 for the sent characters above it.
    m_smallFont.setPointSizeF(m_font.pointSizeF() * 0.7);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void MarkedCopyView::setCells(QList<MarkedCell> cells) {
    m_cells = std::move(cells);
    updateGeometry();
    update();
}

int MarkedCopyView::cellWidth() const {
    return QFontMetrics(m_font).horizontalAdvance(QLatin1Char('M'));
}

// The small line for the sent character, the line of the copy, and a third of that line as the gap
// between rows: heights of 14 and 20 give 14 + 20 + 6 = 40.
int MarkedCopyView::rowHeight() const {
    return QFontMetrics(m_smallFont).height() + QFontMetrics(m_font).height() + QFontMetrics(m_font).height() / 3;
}

QList<MarkedCopyView::Placed> MarkedCopyView::layOut(int width, int& rows) const {
    QList<Placed> placed;
    const int cell = cellWidth();
    // At least one column, even when the view is narrower than its margins.
    const int columns = std::max(1, (width - 2 * kMargin) / cell);
    int column = 0;
    int row = 0;
    for (int start = 0; start < m_cells.size();) {
        int end = start + 1;
        while (end < m_cells.size() && !m_cells[end].WordSpaceBefore) {
            ++end;
        }
        const int length = end - start;
        // Only the first word finds column at 0; later words leave one column empty as the word
        // space. With 5 columns, a word of 3 takes 0 to 2; a word of 2 would start at 4, and 4 + 2
        // > 5 sends it to the next row.
        int at = column == 0 ? 0 : column + 1;
        // A word that does not fit starts a new row; one longer than a row is broken.
        if (at + length > columns && column > 0) {
            ++row;
            at = 0;
        }
        for (int i = start; i < end; ++i) {
            if (at >= columns) {
                ++row;
                at = 0;
            }
            placed.append({i, at, row});
            ++at;
        }
        column = at;
        start = end;
    }
    rows = m_cells.isEmpty() ? 0 : row + 1;
    return placed;
}

int MarkedCopyView::heightForWidth(int width) const {
    int rows = 0;
    layOut(width, rows);
    return 2 * kMargin + std::max(rows, 1) * rowHeight();
}

QSize MarkedCopyView::sizeHint() const {
    // The 60 cells include the margins: with cells 10 wide, 600 - 12 leaves 58 columns for text.
    return {60 * cellWidth(), heightForWidth(60 * cellWidth())};
}

void MarkedCopyView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a scroll area that resizes its widget, the minimum height brings up the scroll bar
    // instead of cutting off rows.
    setMinimumHeight(heightForWidth(width()));
}

void MarkedCopyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int rows = 0;
    const QList<Placed> placed = layOut(width(), rows);
    const int cell = cellWidth();
    const int small = QFontMetrics(m_smallFont).height();
    const int main = QFontMetrics(m_font).height();
    const QColor text = palette().color(QPalette::Text);
    // On a dark or high-contrast palette the marks, not the red, carry the errors.
    const QColor error = shell::ReadableColour(kErrorColour, palette());
    // The fill does not follow the palette, so high contrast goes without it; the line under the
    // gap still marks the missed character.
    const bool fillGaps = !shell::IsHighContrast(palette());
    for (const Placed& p : placed) {
        const MarkedCell& c = m_cells[p.cell];
        const int x = kMargin + p.x * cell;
        const int top = kMargin + p.row * rowHeight();
        const QRect upper(x, top, cell, small);
        const QRect lower(x, top + small, cell, main);
        if (c.Kind == copy_check::EditKind::Wrong || c.Kind == copy_check::EditKind::Missed) {
            painter.setFont(m_smallFont);
            painter.setPen(error);
            painter.drawText(upper, Qt::AlignCenter, c.Sent);
        }
        painter.setFont(m_font);
        switch (c.Kind) {
        case copy_check::EditKind::Right:
            painter.setPen(text);
            painter.drawText(lower, Qt::AlignCenter, c.Copied);
            break;
        case copy_check::EditKind::Wrong:
            painter.setPen(error);
            painter.drawText(lower, Qt::AlignCenter, c.Copied);
            break;
        case copy_check::EditKind::Missed:
            if (fillGaps) {
                painter.fillRect(lower.adjusted(1, 2, -1, -2), kGapColour);
            }
            painter.setPen(error);
            painter.drawLine(lower.left() + 1, lower.bottom() - 2, lower.right() - 1, lower.bottom() - 2);
            break;
        case copy_check::EditKind::Extra: {
            painter.setPen(error);
            painter.drawText(lower, Qt::AlignCenter, c.Copied);
            const int middle = lower.center().y() + 1;
            painter.drawLine(lower.left(), middle, lower.right(), middle);
            break;
        }
        }
    }
}

} // namespace taviq::scoring
