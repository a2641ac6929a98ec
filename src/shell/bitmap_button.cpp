// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap_button.h"

#include "resources.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleOption>
#include <algorithm>

namespace taviq::shell {

namespace {
// Screens lower than this many pixels get the small faces.
constexpr int kSmallScreenHeight = 480;
constexpr int kFaceWidth = 63;
// The caption stands right of the glyph; the face's columns from here on are alike.
constexpr int kCaptionLeft = 22;
constexpr int kFaceRightEdge = 3;
constexpr int kCaptionMargin = 6;
} // namespace

BitmapButton::BitmapButton(int id, const QString& text, QWidget* parent) : QPushButton(text, parent), m_id(id) {
    setObjectName(QStringLiteral("button_%1").arg(id));
    setFixedSize(sizeHint());
}

// The caption's width depends on the font, so the fixed size taken in the constructor is worked
// out again when the font changes.
void BitmapButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedSize(sizeHint());
    }
}

bool BitmapButton::smallFaces() const {
    const QScreen* shown = screen();
    return shown != nullptr && shown->geometry().height() < kSmallScreenHeight;
}

// Pressed wins over focused, so a focused button still shows its pressed face. With id 1 and the
// focus on a small screen the number is 5000 + 1000 + 1 = 6001.
int BitmapButton::faceNumber() const {
    int base = 1000;
    if (isDown()) {
        base = 3000;
    } else if (hasFocus()) {
        base = 5000;
    }
    return base + (smallFaces() ? 1000 : 0) + m_id;
}

// The "&" only marks the mnemonic and takes no room: "&GO!" is measured as "GO!".
int BitmapButton::captionWidth() const {
    return fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
}

QSize BitmapButton::sizeHint() const {
    // A caption 20 pixels wide needs 22 + 20 + 6 + 3 = 51, so the face's 63 holds; one of 40 needs
    // 71 and widens the button.
    const int width = std::max(kFaceWidth, kCaptionLeft + captionWidth() + kCaptionMargin + kFaceRightEdge);
    return QSize(width, smallFaces() ? 29 : 39);
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPixmap face(ButtonFacePath(faceNumber()));
    QPainter painter(this);
    // The glyph as it is, the even middle stretched to the button's width, the right edge.
    const int h = face.height();
    // A face 63 pixels wide leaves 63 - 22 - 3 = 38 columns to stretch; the glyph and the right
    // edge keep their own widths and are not distorted.
    const int middle = face.width() - kCaptionLeft - kFaceRightEdge;
    painter.drawPixmap(QRect(0, 0, kCaptionLeft, h), face, QRect(0, 0, kCaptionLeft, h));
    painter.drawPixmap(QRect(kCaptionLeft, 0, width() - kCaptionLeft - kFaceRightEdge, h), face,
                       QRect(kCaptionLeft, 0, middle, h));
    painter.drawPixmap(QRect(width() - kFaceRightEdge, 0, kFaceRightEdge, h), face,
                       QRect(face.width() - kFaceRightEdge, 0, kFaceRightEdge, h));

    // While the button is down, the caption moves one pixel right and down.
    const int shift = isDown() ? 1 : 0;
    const QRect captionBox(kCaptionLeft + shift, shift, width() - kCaptionLeft - kFaceRightEdge, height());
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(captionBox, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (isDefault()) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so without
        // the -1 its right and bottom lines would be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!isEnabled()) {
        // The glyph greyed as the style greys a disabled icon.
        QStyleOption option;
        option.initFrom(this);
        const QPixmap glyph = face.copy(0, 0, kCaptionLeft, h);
        // Goes over the normal glyph already painted above, at the same place.
        painter.drawPixmap(0, 0, style()->generatedIconPixmap(QIcon::Disabled, glyph, &option));
    }
}

} // namespace taviq::shell
