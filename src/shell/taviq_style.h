// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one look of every Taviq window and dialog: Fusion on a light grey palette, with
// chiselled group frames and lines, and glyphs on the standard dialog buttons.

#include <QProxyStyle>

class QApplication;

namespace taviq::shell {

class TaviqStyle final : public QProxyStyle {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaviqStyle)

public:
    TaviqStyle();

    QPalette standardPalette() const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Sets the style, its palette (or the desktop's, when that is a high-contrast one) and the
// program's icon on the application, and keeps its dialogs at their size.
void ApplyTaviqLook(QApplication& app);

} // namespace taviq::shell
