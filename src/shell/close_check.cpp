// SPDX-License-Identifier: GPL-3.0-or-later
#include "close_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>

namespace taviq::shell {

CloseCheck::CloseCheck(QWidget* window, std::function<bool()> mayClose)
    : QObject(window), m_window(window), m_mayClose(std::move(mayClose)) {}

void CloseCheck::handle(QCloseEvent* event) {
    // The question is not asked a second time while it is open, nor over another modal dialog; the
    // window just stays.
    if (m_asking || QApplication::activeModalWidget() != nullptr) {
        event->ignore();
        return;
    }
    // The window system's close requests reach the window's handle before the window.
    if (QWindow* handle = m_window->windowHandle()) {
        // Done at each close, since the handle may not exist earlier; removing first keeps a
        // single registration.
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    m_asking = true;
    const bool agreed = m_mayClose();
    m_asking = false;
    event->setAccepted(agreed);
}

bool CloseCheck::eventFilter(QObject* watched, QEvent* event) {
    if (m_asking && event->type() == QEvent::Close) {
        event->ignore();
        // Returning true stops the event here, so it never reaches the window behind the handle.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace taviq::shell
