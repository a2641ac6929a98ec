// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's frame: the menu bar, the status line, and the command table. Every menu
// command goes through dispatchCommand(id), which runs the handler registered for the id;
// an id without a handler does nothing. The window decides when the program may close.

#include "settings/settings.h"
#include "shell/close_check.h"
#include "shell/command_window.h"

#include <QHash>
#include <filesystem>
#include <functional>

class QAction;
class QMenu;

namespace taviq::help {
class HelpMode;
}

namespace taviq::app {

class StatusWindow;

inline constexpr const char* kProgramTitle = "Taviq 0.00";

class MainWindow final : public shell::CommandWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // Loads the settings from the file (writing a complete one on the first start) and
    // builds the menu bar and the status line.
    explicit MainWindow(const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Before the window is first shown: the caption, the Run items, and the About box,
    // shown modally while this window is still hidden.
    void setupWindow();
    // Shows the window maximised and active. It fills the screen also where no window
    // manager maximises it; un-maximised, it takes three quarters of the screen, centred.
    void showAtStart();
    // The restored geometry: three quarters of the available screen, centred.
    QRect restoredGeometry() const;

    // The command table. A later registration for the same id replaces the earlier one.
    void setCommandHandler(int id, std::function<void()> handler) override;
    bool hasCommandHandler(int id) const { return m_commands.contains(id); }
    void dispatchCommand(int id);

    // The menu item that carries the command id, or nullptr; its object name is "command_<id>".
    QAction* commandAction(int id) const;

    // Inserts the Run items named by ItemName1 (id 2001) and ItemName2 (id 2002) above
    // "&Path...", leaving out an empty name.
    void insertRunItems();
    // Removes the menu item with the command id; an id without an item is ignored.
    void removeMenuItem(int id);

    settings::SettingsStore& settingsStore() override { return m_settings; }
    StatusWindow* statusWindow() const { return m_status; }
    help::HelpMode* helpMode() const { return m_helpMode; }
    // The empty area between the menu bar and the window's bottom edge.
    QWidget* clientArea() const { return m_clientArea; }

    // The close check: refused while printing; otherwise each window with unsaved work asks
    // its question, then the save question when the settings differ from the file.
    bool canClose();
    // The desktop session is ending: the close check, and when it agrees, the window closes.
    bool queryEndSession();
    // A later start of the program asked for this window: restore it when minimised and
    // bring it, or the dialog in front of it, to the top.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuBar();
    void fitWhenRestored();
    QAction* addCommand(QMenu* menu, const QString& text, int id, QAction* before = nullptr);
    void watchMenu(QMenu* menu);
    void showMenuHint(QAction* action);

    settings::SettingsStore m_settings;
    QWidget* m_clientArea;
    StatusWindow* m_status;
    help::HelpMode* m_helpMode;
    QHash<int, QAction*> m_actions;
    QHash<int, std::function<void()>> m_commands;
    bool m_closeApproved = false;
    bool m_fitWhenRestored = false;
    shell::CloseCheck* m_closeCheck;
};

} // namespace taviq::app
