// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the program opens wholly on the screen that holds the window it belongs
// to (its parent, else the one it was asked from, else the screen it would stand on): a
// window placed beside another, centred over a small window near a corner, or bigger than
// a small screen is moved, and made smaller where it must, until its frame, caption and
// buttons included, lies inside that screen's free area.

#include <QObject>

class QRect;
class QWidget;

namespace taviq::shell {

class ScreenFit final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenFit)

public:
    // Watches every window of the application while `owner` lives.
    explicit ScreenFit(QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Moves, and if it must shrinks, a window so that its frame lies inside `area`.
void FitInto(QWidget& window, const QRect& area);

} // namespace taviq::shell
