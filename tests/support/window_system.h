// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window system's close box and Alt+F4 deliver to a shown window: a close request
// at the window's handle, which has not passed through the widget's own close().

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace taviq::test {

inline void closeFromWindowSystem(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// Whether the window is still on the screen, as the window system sees it.
inline bool isOnScreen(const QWidget* window) {
    return window->isVisible() && window->windowHandle() != nullptr && window->windowHandle()->isVisible();
}

} // namespace taviq::test
