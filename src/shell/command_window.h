// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that carries the program's commands, as the modules that add commands to it
// (text files, generating, settings dialogs) see it: the command table and the settings the
// commands read and change. The main window is the one there is; the modules know only this.

#include "settings/settings.h"

#include <QMainWindow>
#include <functional>
#include <map>

namespace taviq::shell {

class CommandWindow : public QMainWindow {
    Q_DISABLE_COPY_MOVE(CommandWindow)

public:
    explicit CommandWindow(QWidget* parent = nullptr) : QMainWindow(parent) {}

    // The command table. A later registration for the same id replaces the earlier one.
    virtual void setCommandHandler(int id, std::function<void()> handler) = 0;

    virtual settings::SettingsStore& settingsStore() = 0;

    // Commands on what another window holds, as an editor's Listen on its text or a Listen
    // window's Copy on its file: the handler is given the window that asks. The table is
    // kept here, so that every command window has it; a later registration replaces one.
    void setWindowCommandHandler(int id, std::function<void(QWidget& from)> handler) {
        m_windowCommands[id] = std::move(handler);
    }
    bool hasWindowCommandHandler(int id) const { return m_windowCommands.count(id) > 0; }
    // Runs the command for the window; an id without a handler does nothing.
    void runWindowCommand(int id, QWidget& from) const {
        if (const auto found = m_windowCommands.find(id); found != m_windowCommands.end()) {
            found->second(from);
        }
    }

    // The command window a window belongs to (itself, or the owner it was opened for), or
    // nullptr.
    static CommandWindow* of(QWidget* window) {
        for (QWidget* w = window; w; w = w->parentWidget()) {
            if (auto* commands = dynamic_cast<CommandWindow*>(w)) {
                return commands;
            }
        }
        return nullptr;
    }

private:
    std::map<int, std::function<void(QWidget&)>> m_windowCommands;
};

} // namespace taviq::shell
