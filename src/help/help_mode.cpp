#include "help_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "shell/gui_ids.h"
#include "help.h"
#include "shell/message_box.h"
#include "shell/resources.h"

namespace taviq::help {

namespace {

constexpr int kClientAreaContext = 300;

struct CommandContext {
    int command;
    int context;
};

// The help menu's own items and Exit have no topic of their own here.
constexpr CommandContext kCommandContexts[] = {
    {shell::CmGenerateQso, 5},
    {shell::CmViewQso, 10},
    {shell::CmEditPhrases, 15},
    {shell::CmEditTopics, 20},
    {shell::CmCheckTopics, 25},
    {shell::CmCheckPhrases, 30},
    {shell::CmTestFormat, 35},
    {shell::CmGenerateTests, 40},
    {shell::CmViewCode, 45},
    {shell::CmViewTestSheet, 50},
    {shell::CmViewAnswerSheet, 55},
    {shell::CmPrintDelete, 60},
    {shell::CmCheckFor, 65},
    {shell::CmMissingAction, 70},
    {shell::CmSpeed, 75},
    {shell::CmListenQso, 115},
    {shell::CmListenCode, 120},
    {shell::CmEditTestTemplate, 80},
    {shell::CmEditAnswerTemplate, 85},
    {shell::CmTemplates, 90},
    {shell::CmScripts, 95},
    {shell::CmQsoFilename, 100},
    {shell::CmRunItem1, 105},
    {shell::CmRunItem2, 105},
    {shell::CmRunPath, 110},
    {shell::CmCheckCopy, 130},
};

} // namespace

HelpMode::HelpMode(QMainWindow* window) : QObject(window), m_window(window), m_cursor(shell::HelpCursor()) {
    // Keys reach the focused control, and menus are windows of their own: the application
    // sees them all.
    qApp->installEventFilter(this);
}

int HelpMode::commandContext(int id) {
    for (const CommandContext& entry : kCommandContexts) {
        if (entry.command == id) {
            return entry.context;
        }
    }
    return 0;
}

bool HelpMode::takeCommand(int id) {
    if (!m_on) {
        return false;
    }
    if (const int context = commandContext(id)) {
        leave();
        Help::showContext(m_window, context);
    } else {
        shell::ShowMessageBox(m_window, QStringLiteral("Help is not available for Help Menu Items."),
                              QStringLiteral("Taviq Help"), shell::MbOk | shell::MbIconExclamation);
    }
    return true;
}

bool HelpMode::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(widget, *static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        if (m_on && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && widget->window() == m_window &&
            !belongsToMenuBar(widget)) {
            leave();
            Help::showContext(m_window, kClientAreaContext);
            return true;
        }
        return false;
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(widget); m_on && menu && belongsToMenuBar(menu)) {
            menu->setCursor(m_cursor);
            m_menusShowingCursor.append(menu);
        }
        return false;
    default:
        return false;
    }
}

bool HelpMode::keyPressed(QWidget* target, const QKeyEvent& key) {
    if (key.key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(target); menu && belongsToMenuBar(menu)) {
            // F1 on a highlighted item chooses it in help mode, as Return would.
            enter();
            if (menu->activeAction()) {
                QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            }
            return true;
        }
        if (target->window() != m_window) {
            return false;
        }
        if (key.modifiers().testFlag(Qt::ShiftModifier)) {
            enter();
        } else if (!key.isAutoRepeat()) {
            Help::showIndex(m_window);
        }
        return true;
    }
    if (key.key() == Qt::Key_Escape && m_on && target->window() == m_window) {
        leave();
        return true;
    }
    return false;
}

// The menu bar and its menus, at any depth.
bool HelpMode::belongsToMenuBar(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == m_window->menuBar()) {
            return true;
        }
    }
    return false;
}

void HelpMode::enter() {
    m_on = true;
    m_window->setCursor(m_cursor);
}

void HelpMode::leave() {
    m_on = false;
    m_window->unsetCursor();
    for (QMenu* menu : m_menusShowingCursor) {
        if (menu) {
            menu->unsetCursor();
        }
    }
    m_menusShowingCursor.clear();
}

} // namespace taviq::help
