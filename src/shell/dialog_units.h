// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog units: dialog layouts give positions and sizes in quarters of the dialog font's
// average character width and eighths of its height, so that a layout follows its font.

#include <QRect>

class QFont;

namespace taviq::shell {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& dialogFont);

    int x(int units) const { return units * m_baseWidth / 4; }
    int y(int units) const { return units * m_baseHeight / 8; }
    QRect rect(int x, int y, int width, int height) const;

private:
    int m_baseWidth;  // average width of the letters A-Z and a-z, rounded
    int m_baseHeight; // character height
};

} // namespace taviq::shell
