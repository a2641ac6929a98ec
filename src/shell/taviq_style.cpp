// SPDX-License-Identifier: GPL-3.0-or-later
#include "taviq_style.h"

#include "contrast.h"
#include "dialog_sizes.h"
#include "resources.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <qdrawutil.h>

namespace taviq::shell {

// The proxy takes ownership of the Fusion style, which draws and answers whatever the overrides
// here pass on.
TaviqStyle::TaviqStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QPalette TaviqStyle::standardPalette() const {
    const QColor grey(192, 192, 192);
    const QColor dark(128, 128, 128);
    // The arguments are, in order: window text, button, light, dark, mid, text, bright text, base
    // and window. They apply to the active, inactive and disabled groups alike.
    QPalette palette(Qt::black, grey, Qt::white, dark, QColor(160, 160, 160), Qt::black, Qt::white, Qt::white, grey);
    palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, dark);
    palette.setColor(QPalette::Link, QColor(0, 0, 128));
    // Without this, disabled text would be as black as enabled text, because the constructor gave
    // the groups the same colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dark);
    }
    // A disabled field takes the window's grey, so that it does not look ready for typing.
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    return palette;
}

int TaviqStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    // Makes button boxes put icons on their buttons whatever the platform's habit; the pictures
    // then come from standardIcon.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// OK and Yes share one glyph. An icon without a case here is Fusion's own, so a new glyph needs
// both a case and a picture in the resources.
QIcon TaviqStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    switch (icon) {
    case SP_DialogOkButton:
    case SP_DialogYesButton:
        return ButtonGlyph(QStringLiteral("ok"));
    case SP_DialogCancelButton:
        return ButtonGlyph(QStringLiteral("cancel"));
    case SP_DialogNoButton:
        return ButtonGlyph(QStringLiteral("no"));
    case SP_DialogHelpButton:
        return ButtonGlyph(QStringLiteral("help"));
    case SP_DialogAbortButton:
        return ButtonGlyph(QStringLiteral("abort"));
    case SP_DialogRetryButton:
        return ButtonGlyph(QStringLiteral("retry"));
    case SP_DialogIgnoreButton:
        return ButtonGlyph(QStringLiteral("ignore"));
    case SP_MediaPlay:
        return ButtonGlyph(QStringLiteral("play"));
    case SP_MediaPause:
        return ButtonGlyph(QStringLiteral("pause"));
    case SP_MediaStop:
        return ButtonGlyph(QStringLiteral("stop"));
    case SP_DialogSaveButton:
        return ButtonGlyph(QStringLiteral("save"));
    case SP_DialogCloseButton:
        return ButtonGlyph(QStringLiteral("close"));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

void TaviqStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == PE_FrameGroupBox) {
        // A chiselled frame: a dark line with a white one just inside and below it, below
        // the title, so that no line runs through the title's letters.
        QRect frame = option->rect;
        // The widget may be null or something other than a group box; the frame then fills the
        // whole rectangle.
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        if (box != nullptr && (!box->title().isEmpty() || box->isCheckable())) {
            // The title row of a checkable box must also hold the check box. With a font 14 high
            // and an indicator 16 high, titleHeight is 16 and a frame that began at 0 begins at
            // 17; a plain titled box begins at 15. Only the top edge moves, the bottom stays.
            const int titleHeight = box->isCheckable()
                                        ? std::max(box->fontMetrics().height(), pixelMetric(PM_IndicatorHeight))
                                        : box->fontMetrics().height();
            frame.setTop(frame.top() + titleHeight + 1);
        }
        // Sunken, with a line width of 1 and no middle line, gives the dark and light pair.
        // Returning here keeps Fusion from drawing its own frame over it.
        qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// The order matters: the desktop's palette is read before the style is set, because setting a
// style can change the application's palette. The palette chosen is set after the style, so that
// it is the one that stays.
void ApplyTaviqLook(QApplication& app) {
    // A high-contrast palette of the desktop's is kept: the grey one would undo it.
    const QPalette desktop = QApplication::palette();
    auto* style = new TaviqStyle; // owned by the application
    QApplication::setStyle(style);
    QApplication::setPalette(IsHighContrast(desktop) ? desktop : style->standardPalette());
    app.setWindowIcon(TaviqIcon());
    KeepDialogsAtTheirSize(app);
}

} // namespace taviq::shell
