// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_units.h"

#include <QFont>
#include <QFontMetrics>

namespace taviq::shell {

DialogUnits::DialogUnits(const QFont& dialogFont) {
    const QFontMetrics metrics(dialogFont);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseWidth = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_baseHeight = metrics.height();
}

QRect DialogUnits::rect(int x, int y, int width, int height) const {
    // Both edges are converted, so that neighbouring controls meet as in the layout.
    const QPoint topLeft(this->x(x), this->y(y));
    const QPoint bottomRight(this->x(x + width), this->y(y + height));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

} // namespace taviq::shell
