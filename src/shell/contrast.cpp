// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace taviq::shell {

namespace {

constexpr double kHighContrast = 7.0;
constexpr double kReadable = 4.5;
// Relative luminance below the first or above the second: an end of the scale.
constexpr double kDarkEnd = 0.05;
constexpr double kLightEnd = 0.95;

// Turns one sRGB component, 0 to 1, into linear light: a straight line near black, a power curve
// above it.
double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double luminance(const QColor& colour) {
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

bool atAnEnd(const QColor& colour) {
    const double l = luminance(colour);
    return l <= kDarkEnd || l >= kLightEnd;
}

} // namespace

// The order of the colours does not matter. The 0.05 keeps the divisor above zero: black and white
// give 1.05 / 0.05 = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Both backgrounds must pass with their own text colour; one grey background is enough to refuse
// the palette.
bool IsHighContrast(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    return atAnEnd(window) && atAnEnd(base) &&
           ContrastRatio(window, palette.color(QPalette::Active, QPalette::WindowText)) >= kHighContrast &&
           ContrastRatio(base, palette.color(QPalette::Active, QPalette::Text)) >= kHighContrast;
}

// Pure red on white has luminance 0.2126, so 1.05 / 0.2626 is about 4.0: below 4.5, and the text
// colour is returned.
QColor ReadableColour(const QColor& wanted, const QPalette& palette) {
    return ContrastRatio(wanted, palette.color(QPalette::Base)) >= kReadable ? wanted : palette.color(QPalette::Text);
}

} // namespace taviq::shell
