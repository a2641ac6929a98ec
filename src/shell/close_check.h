// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The close check of a window whose closing may ask a question (save the settings, save the
// text). While the question shows, the window is in the middle of closing, and a second
// close request from the window system (its close box, Alt+F4) would let it go at once,
// unanswered: such requests are dropped until the question has its answer. A close request
// while any modal dialog of the program is open does nothing either.

#include <QObject>
#include <functional>

class QCloseEvent;
class QWidget;

namespace taviq::shell {

class CloseCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseCheck)

public:
    // mayClose asks the question and says whether the window may go.
    CloseCheck(QWidget* window, std::function<bool()> mayClose);

    // For the window's closeEvent.
    void handle(QCloseEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<bool()> m_mayClose;
    bool m_asking = false;
};

} // namespace taviq::shell
