// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/unsaved_work.h"

#include <QPointer>
#include <QWidget>

namespace taviq::shell {

UnsavedWork::~UnsavedWork() = default;

bool SettleUnsavedWork(QWidget& owner) {
    // The windows are gathered before the first question, and held by QPointer, which turns null
    // if a window is destroyed while another asks.
    QList<QPointer<QWidget>> windows;
    for (QWidget* child : owner.findChildren<QWidget*>()) {
        // UnsavedWork is no QObject, so findChildren cannot search for it; the cast picks out the
        // windows that implement it.
        if (child->isWindow() && dynamic_cast<UnsavedWork*>(child) != nullptr) {
            windows << child;
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        if (!window) {
            continue; // gone while an earlier one asked
        }
        if (window->isVisible()) {
            // Clears only the minimised bit, so a maximised window stays maximised.
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
            window->activateWindow();
        }
        if (!dynamic_cast<UnsavedWork*>(window.data())->settleUnsavedWork()) {
            return false;
        }
    }
    return true;
}

} // namespace taviq::shell
