// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy as the student wrote it, each error shown in place: a character copied wrong in
// red with the sent character above it, a missed one as a red gap with the sent character
// above, an extra one struck through. Words wrap at the width of the view.

#include "copy_check/copy_check.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace taviq::scoring {

struct MarkedCell {
    copy_check::EditKind Kind = copy_check::EditKind::Right;
    QChar Copied; // null for a missed character
    QChar Sent;   // null for an extra character
    bool WordSpaceBefore = false;
};

// The cells of a scored copy, in the order of its edits.
QList<MarkedCell> MarkedCells(const copy_check::CopyCheck& check);

class MarkedCopyView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkedCopyView)

public:
    explicit MarkedCopyView(QWidget* parent);

    void setCells(QList<MarkedCell> cells);
    const QList<MarkedCell>& cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        int cell;
        int x;
        int row;
    };
    // Where each cell goes at this width; the number of rows in rows.
    QList<Placed> layOut(int width, int& rows) const;
    int cellWidth() const;
    int rowHeight() const;

    QList<MarkedCell> m_cells;
    QFont m_font;
    QFont m_smallFont;
};

} // namespace taviq::scoring
