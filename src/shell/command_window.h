#pragma once
// The window that carries the program's commands, as the modules that add commands to it
// (text files, generating, settings dialogs) see it: the command table and the settings the
// commands read and change. The main window is the one there is; the modules know only this.

#include "settings/settings.h"

#include <QMainWindow>
#include <functional>

namespace taviq::shell {

class CommandWindow : public QMainWindow {
    Q_DISABLE_COPY_MOVE(CommandWindow)

public:
    explicit CommandWindow(QWidget* parent = nullptr) : QMainWindow(parent) {}

    // The command table. A later registration for the same id replaces the earlier one.
    virtual void setCommandHandler(int id, std::function<void()> handler) = 0;

    virtual settings::SettingsStore& settingsStore() = 0;
};

} // namespace taviq::shell
