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
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* hidden = static_cast<QWidget*>(watched);
        if (takesActivation(hidden)) {
            handBack(hidden);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ActivationHandback::handBack(QWidget* hidden) {
    // Only a window that had the activation, or was about to take it, gives it back.
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != hidden) {
        return;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (!canTake(target) || target == hidden) {
        target = hidden->parentWidget() ? hidden->parentWidget()->window() : nullptr;
    }
    if (!canTake(target)) {
        target = m_mainWindow;
    }
    if (canTake(target) && target != hidden) {
        target->activateWindow();
    }
}

} // namespace taviq::shell
