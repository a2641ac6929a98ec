// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help mode of the main window: after Shift+F1, or F1 held in a menu of the main window, the
// next command chosen shows its help topic instead of running, and a click in the window
// shows the topic of the main window. The help cursor stands over the window (and over its
// menus) while help mode is on; Escape leaves it. Outside help mode, F1 in the main window
// shows the help index. The caption, borders and window buttons belong to the desktop's
// window manager: their clicks never reach the program, so help mode cannot answer them.

#include "help_contexts.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <optional>

class QKeyEvent;
class QMainWindow;
class QMenu;

namespace taviq::help {

class HelpMode final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpMode)

public:
    explicit HelpMode(QMainWindow* window);

    bool isOn() const { return m_on; }

    // The command dispatch asks first. In help mode a command with a topic shows it and ends
    // help mode; one without answers that help is not available and help mode stays on.
    // Returns whether help mode took the command, so that it is not carried out.
    bool takeCommand(int id);

    // The topic of a command chosen in help mode, if it has one.
    static std::optional<HelpContext> commandContext(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QWidget* target, const QKeyEvent& key);
    bool belongsToMenuBar(const QWidget* widget) const;
    bool plainDialogAsksForHelp(QWidget* dialog, const QKeyEvent& key) const;
    void enter();
    void leave();

    QMainWindow* m_window;
    QCursor m_cursor;
    bool m_on = false;
    QList<QPointer<QMenu>> m_menusShowingCursor;
};

} // namespace taviq::help
