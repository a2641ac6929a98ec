// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours for low vision: whether the desktop asks for a high-contrast palette, which the
// program then keeps instead of its own grey one, and a colour of the program's own (the
// red of an error) given up for the palette's text colour where it would be hard to read.

#include <QColor>

class QPalette;

namespace taviq::shell {

// The contrast ratio of two colours as the web's accessibility guidelines define it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// A palette of black on white or white on black and the like: the window and text
// backgrounds at an end of the scale, with text at least 7:1 against them.
bool IsHighContrast(const QPalette& palette);

// `wanted` where it stands out 4.5:1 against the palette's text background, else the text
// colour: errors are marked by more than their colour, so nothing is lost.
QColor ReadableColour(const QColor& wanted, const QPalette& palette);

} // namespace taviq::shell
