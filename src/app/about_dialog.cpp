// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_dialog.h"

#include "help/help_key.h"
#include "shell/dialog_units.h"
#include "shell/message_box.h"
#include "shell/resources.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace taviq::app {

BitmapControl::BitmapControl(QWidget* owner, int id, const QString& bitmapName)
    : QWidget(owner), m_bitmapName(bitmapName) {
    setObjectName(QStringLiteral("control_%1").arg(id));
    // Only the picture's header is read here; the picture itself is loaded at each paint.
    resize(QImageReader(shell::BitmapPath(bitmapName)).size());
}

void BitmapControl::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, QPixmap(shell::BitmapPath(m_bitmapName)));
}

namespace {

QWidget* named(QWidget* widget, int id) {
    widget->setObjectName(QStringLiteral("control_%1").arg(id));
    return widget;
}

QFrame* shadedFrame(QWidget* owner, int id, const QRect& geometry) {
    auto* frame = new QFrame(owner);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setGeometry(geometry);
    named(frame, id);
    return frame;
}

} // namespace

// The layout, in dialog units: 195 x 167; the picture's frame 6, 10, 183, 47 with the
// picture at 7, 11; the text frame 5, 68, 185, 62 with five lines of 180 x 8 from 6, 69,
// 12 apart; a rule at 0, 136, 195, 1 and OK at 81, 141, 32, 20. A picture larger than its
// frame widens and lowers what follows, so that the frame always holds it.
AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("Taviq 0.00"));
    help::SetWindowHelpContext(this, help::HcAbout);
    const shell::DialogUnits du(font());

    auto* picture = new BitmapControl(this, 102, QStringLiteral("Taviq"));
    picture->move(du.x(7), du.y(11));
    QRect pictureFrame = du.rect(6, 10, 183, 47);
    // The frame's right and bottom lines must fall just outside the picture.
    const int growX = std::max(0, picture->geometry().right() + 1 - pictureFrame.right());
    const int growY = std::max(0, picture->geometry().bottom() + 1 - pictureFrame.bottom());
    pictureFrame.adjust(0, 0, growX, growY);
    shadedFrame(this, 105, pictureFrame)->lower();

    auto below = [&](QRect r) { return r.translated(0, growY).adjusted(0, 0, growX, 0); };
    shadedFrame(this, 104, below(du.rect(5, 68, 185, 62)));

    const QString contact[] = {
        QStringLiteral(""),
        QStringLiteral("Suggestions, bug reports, comments to:"),
        QStringLiteral("the Taviq project, through the issue tracker"),
        QStringLiteral("of its source repository; see the read-me"),
        QStringLiteral("TAVIQ.html that comes with the program."),
    };
    const int ids[] = {103, 106, 107, 108, 109};
    for (int i = 0; i < 5; ++i) {
        auto* line = new QLabel(contact[i], this);
        line->setGeometry(below(du.rect(6, 69 + 12 * i, 180, 8)));
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        named(line, ids[i]);
    }

    auto* rule = new QFrame(this);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(below(QRect(0, du.y(136), du.x(195), 2)));
    named(rule, 101);

    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    ok->setGeometry(du.rect(81, 141, 32, 20).translated(growX / 2, growY));
    ok->setDefault(true);
    named(ok, 1);
    connect(ok, &QPushButton::clicked, this, [this] { done(shell::IdOk); });

    resize(du.x(195) + growX, du.y(167) + growY);
}

} // namespace taviq::app
