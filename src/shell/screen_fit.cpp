// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace taviq::shell {

namespace {

// Windows that the window system places as the program asks: not menus, tooltips or
// splash screens, which Qt keeps on the screen itself.
bool isPlacedWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
           !widget->isMaximized() && !widget->isFullScreen();
}

QScreen* screenFor(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget()) {
        if (QScreen* screen = parent->window()->screen()) {
            return screen;
        }
    }
    if (QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center())) {
        return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The frame around the window's client area. Before the window is first shown the window
// system has not told it yet: the frame of the window it belongs to stands in.
QMargins frameOf(const QWidget& window) {
    const auto shownFrame = [](const QWidget* widget) -> std::optional<QMargins> {
        const QWindow* handle = widget->windowHandle();
        return handle && handle->isVisible() ? std::optional(handle->frameMargins()) : std::nullopt;
    };
    if (const auto frame = shownFrame(&window)) {
        return *frame;
    }
    for (const QWidget* other = window.parentWidget(); other; other = other->parentWidget()) {
        if (const auto frame = shownFrame(other->window())) {
            return *frame;
        }
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (const auto frame = shownFrame(other); frame && other->windowType() == Qt::Window) {
            return *frame;
        }
    }
    return {};
}

void fitOnItsScreen(QWidget& window) {
    if (const QScreen* screen = screenFor(window)) {
        FitInto(window, screen->availableGeometry());
    }
}

} // namespace

ScreenFit::ScreenFit(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window system maps the window: it opens in its place.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (isPlacedWindow(window)) {
            // A dialog not placed yet is placed by Qt over its parent as it shows: a move
            // here would keep it from doing so.
            if (window->testAttribute(Qt::WA_Moved) || window->windowType() != Qt::Dialog) {
                fitOnItsScreen(*window);
            }
            // Once shown: after a dialog has centred itself over its parent, and with the
            // frame the window system has given it.
            QTimer::singleShot(0, window, [window] {
                if (window->isVisible() && isPlacedWindow(window)) {
                    fitOnItsScreen(*window);
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void FitInto(QWidget& window, const QRect& area) {
    const QRect room = area.marginsRemoved(frameOf(window));
    if (room.isEmpty()) {
        return;
    }
    if (window.width() > room.width() || window.height() > room.height()) {
        window.resize(window.size().boundedTo(room.size())); // no smaller than the window allows
    }
    // A window the program did not place is left where the window system puts it; a
    // dialog is placed by Qt, over its parent.
    if (!window.testAttribute(Qt::WA_Moved) && window.windowType() != Qt::Dialog) {
        return;
    }
    const QRect placed = window.geometry();
    const QPoint topLeft(
        std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width() + 1)),
        std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height() + 1)));
    if (topLeft != placed.topLeft()) {
        window.move(window.pos() + (topLeft - placed.topLeft()));
    }
}

} // namespace taviq::shell
