// SPDX-License-Identifier: GPL-3.0-or-later
#include "activation_handback.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace taviq::shell {

namespace {

// Windows that take the activation: not menus, tooltips or splash screens.
bool takesActivation(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

bool canTake(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && !widget->isMinimized();
}

} // namespace

ActivationHandback::ActivationHandback(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {
    qApp->installEventFilter(this);
}

bool ActivationHandback::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide && takesActivation(window)) {
        handBack(window);
    } else if (event->type() == QEvent::WindowActivate && takesActivation(window)) {
        activated(window);
    }
    return QObject::eventFilter(watched, event);
}

// The user came to the window from the one active before, unless the activation is one
// handed back: the window came from where it came from before.
void ActivationHandback::activated(QWidget* window) {
    if (window == m_handedTo) {
        m_handedTo = nullptr;
    } else if (m_active && m_active != window && canTake(m_active)) {
        m_cameFrom.removeIf([window](const CameFrom& entry) { return !entry.window || entry.window == window; });
        m_cameFrom.append({window, m_active});
    }
    m_active = window;
}

QWidget* ActivationHandback::cameFrom(const QWidget* window) const {
    for (const CameFrom& entry : m_cameFrom) {
        if (entry.window == window) {
            return entry.from;
        }
    }
    return nullptr;
}

void ActivationHandback::handBack(QWidget* hidden) {
    // Only a window that had the activation, or was about to take it, gives it back.
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != hidden) {
        return;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (!canTake(target) || target == hidden) {
        target = cameFrom(hidden);
    }
    if (!canTake(target) || target == hidden) {
        target = hidden->parentWidget() ? hidden->parentWidget()->window() : nullptr;
    }
    if (!canTake(target)) {
        target = m_mainWindow;
    }
    if (canTake(target) && target != hidden) {
        m_handedTo = target;
        target->activateWindow();
    }
}

} // namespace taviq::shell
