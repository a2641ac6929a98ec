// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walks each window of the program as soon as it shows, then closes it as a user would, so
// that a command that opens one window after another is walked through to its end. What a
// check finds in a window is kept under the window's title.

#include "support/modal_answers.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace taviq::test {

class WindowWalker {
public:
    using Check = std::function<QStringList(QWidget* window)>;

    WindowWalker(QWidget* mainWindow, Check check) : m_main(mainWindow), m_check(std::move(check)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { walkShown(); });
        m_timer.start();
    }

    // What was found, window by window ("Generate QSO's: QPushButton button_7 ...: no name").
    const QStringList& faults() const { return m_faults; }
    const QStringList& titles() const { return m_titles; }

    bool allClosed() const {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::none_of(windows.begin(), windows.end(), [this](QWidget* w) { return isWalked(w); });
    }

private:
    bool isWalked(QWidget* w) const {
        return w != m_main && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
    }

    // A question is answered No where it offers No (an editor's save question), so that the
    // window asking it closes.
    static void closeAsAUser(QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->button(QMessageBox::No)) {
            box->button(QMessageBox::No)->click();
            return;
        }
        endAnyway(window);
    }

    void walkShown() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!isWalked(window) || m_walked.contains(QPointer<QWidget>(window))) {
                continue;
            }
            m_walked.append(window);
            const QString title = window->windowTitle().isEmpty()
                                      ? QString::fromLatin1(window->metaObject()->className())
                                      : window->windowTitle();
            m_titles << title;
            for (const QString& fault : m_check(window)) {
                m_faults << title + QStringLiteral(": ") + fault;
            }
            // Closed once this tick is over: a close that asks a question must not hold it up.
            QTimer::singleShot(0, window, [window] { closeAsAUser(window); });
            return;
        }
    }

    QWidget* m_main;
    Check m_check;
    QTimer m_timer;
    QStringList m_faults;
    QStringList m_titles;
    // Guarded: a window made after one is deleted may take its address.
    QList<QPointer<QWidget>> m_walked;
};

} // namespace taviq::test
