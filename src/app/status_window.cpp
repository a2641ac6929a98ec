// SPDX-License-Identifier: GPL-3.0-or-later
#include "status_window.h"

#include "common/string_table.h"
#include "shell/gui_ids.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace taviq::app {

namespace {
// Draws a one-line strip that falls back to a fixed notice while its text is empty, and looks up
// the text a menu action has for it. setStatusText stores a shortened text and asks for a repaint,
// placeIn fits the strip to its owner, and paintEvent chooses between m_text and m_notice each
// time it draws. MenuHint only returns a string; an empty one given to setStatusText brings the
// notice back.
constexpr int kSystemCommandIds = 0xF000;
constexpr std::size_t kHintRoom = 79;
const QColor kBackground(192, 192, 192);
const QColor kDarkPen(128, 128, 128);
const QColor kLightPen(255, 255, 255);
} // namespace

StatusWindow::StatusWindow(QWidget* owner, const QString& title)
    : QWidget(owner), m_font(QApplication::font()),
      m_notice(title + QStringLiteral(" Morse code practice: QSOs and written code tests")) {
    setObjectName(QStringLiteral("StatusWindow"));
    m_font.setWeight(QFont::Bold);
    m_height = QFontMetrics(m_font).height() + 8;
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setBackgroundRole(QPalette::Window); // not the white of the client area it stands on
    setAutoFillBackground(true);
    resize(width(), m_height + 1);
}

void StatusWindow::setStatusText(const QString& text) {
    QString cut = text.left(kStatusTextLength);
    // left() counts UTF-16 units, so the cut can split a surrogate pair; the text then keeps 79
    // units.
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) {
        cut.chop(1); // never half a character
    }
    m_text = cut;
    update();
}

void StatusWindow::placeIn(const QSize& ownerSize) {
    // An owner of 600 by 400 and a line height of 24 give x -1, y 376, width 602 and height 25:
    // one pixel hangs over at the left, right and bottom.
    setGeometry(-1, ownerSize.height() - m_height, ownerSize.width() + 2, m_height + 1);
    update();
}

void StatusWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int left = 4;
    const int top = 2;
    const int right = width() - 1 - 4;
    const int bottom = height() - 1 - 3;

    // A sunken frame: dark along the left and top, light along the right and bottom.
    painter.setPen(kDarkPen);
    painter.drawPolyline(QPolygon({QPoint(left, bottom), QPoint(left, top), QPoint(right, top)}));
    painter.setPen(kLightPen);
    painter.drawPolyline(QPolygon({QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)}));

    painter.setPen(Qt::black);
    painter.setFont(m_font);
    painter.setClipRect(QRect(QPoint(left, top), QPoint(right - 2, bottom)));
    const QFontMetrics metrics(m_font);
    painter.drawText(QPoint(8, 3 + metrics.ascent()), m_text.isEmpty() ? m_notice : m_text);
}

QString MenuHint(const QAction* action) {
    if (action == nullptr || action->menu() != nullptr || action->isSeparator()) {
        return {};
    }
    const int id = action->data().toInt();
    // toInt() gives 0 for an action without a number, so such an action has no hint.
    if (id < 1 || id >= kSystemCommandIds) {
        return {};
    }
    const auto hint = common::LoadString(id + shell::kMenuHintOffset, kHintRoom);
    return hint ? QString::fromStdString(*hint) : QString();
}

} // namespace taviq::app
