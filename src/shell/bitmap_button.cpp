#include "bitmap_button.h"

#include "resources.h"

#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleOption>

namespace taviq::shell {

namespace {
// Screens lower than this many pixels get the small faces.
constexpr int kSmallScreenHeight = 480;
} // namespace

BitmapButton::BitmapButton(int id, const QString& text, QWidget* parent) : QPushButton(text, parent), m_id(id) {
    setObjectName(QStringLiteral("button_%1").arg(id));
    setFixedSize(sizeHint());
}

bool BitmapButton::smallFaces() const {
    const QScreen* shown = screen();
    return shown != nullptr && shown->geometry().height() < kSmallScreenHeight;
}

int BitmapButton::faceNumber() const {
    int base = 1000;
    if (isDown()) {
        base = 3000;
    } else if (hasFocus()) {
        base = 5000;
    }
    return base + (smallFaces() ? 1000 : 0) + m_id;
}

QSize BitmapButton::sizeHint() const {
    return QSize(63, smallFaces() ? 29 : 39);
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPixmap face(ButtonFacePath(faceNumber()));
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        face = style()->generatedIconPixmap(QIcon::Disabled, face, &option);
    }
    QPainter(this).drawPixmap(0, 0, face);
}

} // namespace taviq::shell
