// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a window of the program that has the activation is hidden or closed, the activation
// goes back to the dialog still open, else to the window the user came from (the editor
// F1 was pressed in, the score window Print was chosen in), else to the window the hidden
// one was opened over, else to the main window; that window's focus is where it was. The window system does not always
// do it: a window hidden just after it was shown (the progress window of a fast run) leaves no window active, and the
// keyboard dead until the user clicks a window.

#include <QList>
#include <QObject>
#include <QPointer>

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
    void activated(QWidget* window);
    void handBack(QWidget* hidden);
    QWidget* cameFrom(const QWidget* window) const;

    QWidget* m_mainWindow;
    QPointer<QWidget> m_active;   // the window active last
    QPointer<QWidget> m_handedTo; // a hand-back on its way
    struct CameFrom {
        QPointer<QWidget> window, from;
    };
    QList<CameFrom> m_cameFrom; // for each window, the one active before it
};

} // namespace taviq::shell
