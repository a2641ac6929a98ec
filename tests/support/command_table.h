// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as a module's commands see it, for the tests of a module that adds
// commands: the command table and the settings, without the application around them.

#include "shell/command_window.h"

#include <filesystem>
#include <functional>
#include <map>

namespace taviq::test {

class CommandTable final : public shell::CommandWindow {
public:
    explicit CommandTable(const std::filesystem::path& settingsFile) : m_store(settingsFile) {}

    void setCommandHandler(int id, std::function<void()> handler) override { m_handlers[id] = std::move(handler); }
    settings::SettingsStore& settingsStore() override { return m_store; }

    // Runs the command as its menu item does; an id without a handler does nothing.
    void dispatchCommand(int id) {
        const auto handler = m_handlers.find(id);
        if (handler != m_handlers.end()) {
            handler->second();
        }
    }

private:
    settings::SettingsStore m_store;
    std::map<int, std::function<void()>> m_handlers;
};

} // namespace taviq::test
