// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a window of the program that has the activation is hidden or closed, the activation
// goes back to the dialog still open, else to the window the hidden one was opened over,
// else to the main window. The window system does not always do it: a window hidden just
// after it was shown (the progress window of a fast run) leaves no window active, and the
// keyboard dead until the user clicks a window.

#include <QObject>

class QWidget;

namespace taviq::shell {

class ActivationHandback final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivationHandback)

public:
    // Watches every window of the application while the main window lives.
    explicit ActivationHandback(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handBack(QWidget* hidden);

    QWidget* m_mainWindow;
};

} // namespace taviq::shell
