// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include "about_dialog.h"
#include "help/help.h"
#include "help/help_mode.h"
#include "main_menu.h"
#include "shell/activation_handback.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"
#include "shell/screen_fit.h"
#include "shell/unsaved_work.h"
#include "status_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace taviq::app {

// Builds the program's frame from the menu table and leads each command id from its menu action
// through dispatchCommand to the registered handler, unless help mode takes it first. Hovering a
// menu item puts its hint in the status line, a child of the client area that eventFilter places
// again whenever that area is resized. Closing is decided by canClose, reached through
// m_closeCheck or from queryEndSession, whose m_closeApproved spares the user a second round of
// questions. m_fitWhenRestored carries an un-maximise from changeEvent over to later resize
// events.
MainWindow::MainWindow(const std::filesystem::path& settingsFile, QWidget* parent)
    : shell::CommandWindow(parent), m_settings(settingsFile), m_clientArea(new QWidget(this)),
      m_status(new StatusWindow(m_clientArea, QString::fromLatin1(kProgramTitle))),
      m_helpMode(new help::HelpMode(this)), m_closeCheck(new shell::CloseCheck(this, [this] { return canClose(); })) {
    setObjectName(QStringLiteral("Taviq"));
    setWindowTitle(QStringLiteral("Taviq"));
    // Needs m_status to exist already, since watchMenu connects each popup to it.
    buildMenuBar();
    new shell::ActivationHandback(this);
    new shell::ScreenFit(this);

    // The client area shows the window colour, as an empty document would.
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientArea->setBackgroundRole(QPalette::Base);
    m_clientArea->setAutoFillBackground(true);
    m_clientArea->installEventFilter(this);
    setCentralWidget(m_clientArea);
}

// The help window is told that the program no longer needs it.
MainWindow::~MainWindow() {
    help::Help::quit();
}

void MainWindow::setupWindow() {
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    // Called once here; a second call without removeMenuItem first would show the Run items twice.
    insertRunItems();
    AboutDialog about(this);
    if (!isVisible()) {
        // With its owner still hidden the box would stand where the hidden window is.
        about.move(screen()->availableGeometry().center() - about.rect().center());
    }
    about.exec();
}

void MainWindow::showAtStart() {
    // Sets the full size first, for a screen where nothing maximises the window. This also becomes
    // the size a window manager restores to, which fitWhenRestored then corrects.
    setGeometry(screen()->availableGeometry());
    showMaximized();
    activateWindow();
}

QRect MainWindow::restoredGeometry() const {
    const QRect available = screen()->availableGeometry();
    // On an available area of 1920 x 1080 at the origin this gives 1440 x 810, with its top left
    // corner at (240, 135).
    QRect restored(QPoint(), available.size() * 3 / 4);
    restored.moveCenter(available.center());
    return restored;
}

void MainWindow::changeEvent(QEvent* event) {
    shell::CommandWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The size the window had before it was maximised is the whole screen: with a window
    // manager's caption and border above it, the caption would be out of reach. Whenever the
    // window manager puts that size back, the window takes one that fits.
    m_fitWhenRestored = change->oldState().testFlag(Qt::WindowMaximized) && windowState() == Qt::WindowNoState;
    fitWhenRestored();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    shell::CommandWindow::resizeEvent(event);
    // The restored size can arrive after the state change, so the check runs again on a resize
    // while the flag is set.
    fitWhenRestored();
}

void MainWindow::fitWhenRestored() {
    if (!m_fitWhenRestored) {
        return;
    }
    // Waits for the event loop, so that the geometry is not changed from inside the event being
    // handled. The state is tested again then, as the window may have been maximised or minimised
    // meanwhile.
    QTimer::singleShot(0, this, [this] {
        const QRect available = screen()->availableGeometry();
        if (!m_fitWhenRestored || windowState() != Qt::WindowNoState) {
            return;
        }
        if (!available.contains(frameGeometry()) || geometry().size() == available.size()) {
            // Cleared before setGeometry, whose own resize event would otherwise ask for another
            // fit. A geometry that already fits leaves the flag set, so a later resize is still
            // checked.
            m_fitWhenRestored = false;
            setGeometry(restoredGeometry());
        }
    });
}

void MainWindow::buildMenuBar() {
    // menus[d] is the popup opened last at depth d; an entry of depth d goes into menus[d - 1].
    QMenu* menus[3] = {};
    for (const MenuEntry& entry : MainMenuEntries()) {
        QMenu* owner = entry.depth == 0 ? nullptr : menus[entry.depth - 1];
        // Tested before the id, because a separator also has id 0 and would otherwise be taken for
        // a popup.
        if (entry.text == nullptr) {
            owner->addSeparator();
        } else if (entry.id == 0) {
            const QString title = QString::fromLatin1(entry.text);
            QMenu* popup = owner == nullptr ? menuBar()->addMenu(title) : owner->addMenu(title);
            watchMenu(popup);
            menus[entry.depth] = popup;
        } else {
            addCommand(owner, QString::fromLatin1(entry.text), entry.id);
        }
    }
    // Popup titles of the menu bar have no hint: highlighting one shows the notice.
    connect(menuBar(), &QMenuBar::hovered, this, &MainWindow::showMenuHint);
}

void MainWindow::watchMenu(QMenu* menu) {
    connect(menu, &QMenu::hovered, this, &MainWindow::showMenuHint);
    connect(menu, &QMenu::aboutToHide, m_status, [this] { m_status->setStatusText(QString()); });
}

QAction* MainWindow::addCommand(QMenu* menu, const QString& text, int id, QAction* before) {
    // The menu is the action's parent: it owns the action, and insertRunItems finds the Run menu
    // through it. With a null before, insertAction appends.
    auto* action = new QAction(text, menu);
    action->setData(id);
    action->setObjectName(QStringLiteral("command_%1").arg(id));
    // Read by a screen reader as the item's description.
    action->setStatusTip(MenuHint(action));
    connect(action, &QAction::triggered, this, [this, id] { dispatchCommand(id); });
    menu->insertAction(before, action);
    m_actions.insert(id, action);
    return action;
}

void MainWindow::showMenuHint(QAction* action) {
    m_status->setStatusText(MenuHint(action));
}

void MainWindow::setCommandHandler(int id, std::function<void()> handler) {
    // QHash::emplace overwrites the value of an existing key, unlike the standard maps, so the
    // later registration wins.
    m_commands.emplace(id, std::move(handler));
}

void MainWindow::dispatchCommand(int id) {
    // Help mode comes first: when it takes the command, the handler does not run.
    if (m_helpMode->takeCommand(id)) {
        return;
    }
    const auto handler = m_commands.constFind(id);
    if (handler != m_commands.constEnd()) {
        (*handler)();
    }
}

QAction* MainWindow::commandAction(int id) const {
    return m_actions.value(id);
}

void MainWindow::insertRunItems() {
    QAction* path = commandAction(shell::CmRunPath);
    auto* runMenu = qobject_cast<QMenu*>(path->parent());
    const settings::ProgramSettings& settings = m_settings.settings();
    for (const auto& [name, id] :
         {std::pair{&settings.ItemName1, int(shell::CmRunItem1)}, {&settings.ItemName2, int(shell::CmRunItem2)}}) {
        if (!name->empty()) {
            // Each item goes directly above "&Path...", so the first program stays above the
            // second.
            addCommand(runMenu, QString::fromStdString(*name), id, path);
        }
    }
}

void MainWindow::removeMenuItem(int id) {
    // take removes the table entry together with the action, leaving no dangling pointer; for an
    // unknown id it yields nullptr, which delete ignores.
    QAction* action = m_actions.take(id);
    delete action; // also takes it out of its menu
}

bool MainWindow::canClose() {
    // While printing, the test stops here and no question is asked. The settings question comes
    // last, only once the unsaved work is settled.
    if (shell::PrintingActive() || !shell::SettleUnsavedWork(*this)) {
        return false;
    }
    return m_settings.askSaveSettings(
        [this] {
            return shell::ShowMessageBox(
                this, QString::fromUtf8(settings::kSaveSettingsQuestion.data(), settings::kSaveSettingsQuestion.size()),
                QString::fromLatin1(kProgramTitle), shell::MbYesNoCancel | shell::MbIconQuestion);
        },
        [this](const std::string& error) {
            shell::ShowMessageBox(
                this, QStringLiteral("Program settings could not be saved.\n%1").arg(QString::fromStdString(error)),
                QStringLiteral("Error"), shell::MbOk | shell::MbIconStop);
        });
}

bool MainWindow::queryEndSession() {
    if (!canClose()) {
        return false;
    }
    // The questions have been answered, so closeEvent must accept the close without asking again.
    m_closeApproved = true;
    close();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeApproved) {
        event->accept();
        return;
    }
    m_closeCheck->handle(event);
}

void MainWindow::bringToFront() {
    if (isVisible()) {
        if (isMinimized()) {
            // Clears only the minimised bit, so a window that was maximised comes back maximised.
            setWindowState(windowState() & ~Qt::WindowMinimized);
        }
        raise();
        activateWindow();
    }
    // Raised after the main window so that the dialog ends up on top; while the main window is
    // still hidden, as behind the first About box, only the dialog is raised.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_clientArea && event->type() == QEvent::Resize) {
        m_status->placeIn(m_clientArea->size());
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace taviq::app
