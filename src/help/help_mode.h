// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help mode of a window with a menu bar, the main window or an editor: after Shift+F1, or F1
// held in a menu of the window, the next command chosen shows its help topic instead of
// running, and a click in the window shows the window's own topic. The help cursor stands
// over the window (and over its menus) while help mode is on; Escape leaves it. Outside help
// mode, F1 in the main window shows the help index (an editor's text answers F1 itself). The
// caption, borders and window buttons belong to the desktop's window manager: their clicks
// never reach the program, so help mode cannot answer them.

#include "help_contexts.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QKeyEvent;
class QMainWindow;
class QMenu;

namespace taviq::help {

class HelpMode final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpMode)

public:
    using CommandContexts = std::function<std::optional<HelpContext>(int id)>;

    // The main window, with the main menu's topics.
    explicit HelpMode(QMainWindow* window);
    // Another window: its commands' topics, and the topic a click in it shows.
    HelpMode(QMainWindow* window, CommandContexts contexts, HelpContext windowContext);

    bool isOn() const { return m_on; }

    // The command dispatch asks first. In help mode a command with a topic shows it and ends
    // help mode; one without answers that help is not available and help mode stays on.
    // Returns whether help mode took the command, so that it is not carried out.
    bool takeCommand(int id);

    // The topic of a main menu command chosen in help mode, if it has one.
    static std::optional<HelpContext> commandContext(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QWidget* target, const QKeyEvent& key);
    bool belongsToMenuBar(const QWidget* widget) const;
    bool plainWindowAsksForHelp(QWidget* owned, const QKeyEvent& key) const;
    void enter();
    void leave();

    QMainWindow* m_window;
    CommandContexts m_contexts;
    HelpContext m_windowContext;
    bool m_isMainWindow;
    QCursor m_cursor;
    bool m_on = false;
    QList<QPointer<QMenu>> m_menusShowingCursor;
};

} // namespace taviq::help
