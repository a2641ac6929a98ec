#include "help_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "shell/command_ids.h"
#include "help.h"
#include "shell/message_box.h"
#include "shell/resources.h"

namespace taviq::shell {

namespace {

constexpr int kClientAreaContext = 300;

struct CommandContext {
    int command;
    int context;
};

// The help menu's own items and Exit have no topic of their own here.
constexpr CommandContext kCommandContexts[] = {
    {CmGenerateQso, 5},      {CmViewQso, 10},          {CmEditPhrases, 15},       {CmEditTopics, 20},
    {CmCheckTopics, 25},     {CmCheckPhrases, 30},     {CmTestFormat, 35},        {CmGenerateTests, 40},
    {CmViewCode, 45},        {CmViewTestSheet, 50},    {CmViewAnswerSheet, 55},   {CmPrintDelete, 60},
    {CmCheckFor, 65},        {CmMissingAction, 70},    {CmSpeed, 75},             {CmEditTestTemplate, 80},
    {CmEditAnswerTemplate, 85}, {CmTemplates, 90},     {CmScripts, 95},           {CmQsoFilename, 100},
    {CmRunItem1, 105},       {CmRunItem2, 105},        {CmRunPath, 110},
};

} // namespace

HelpMode::HelpMode(QMainWindow* window) : QObject(window), m_window(window), m_cursor(HelpCursor()) {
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
        ShowMessageBox(m_window, QStringLiteral("Help is not available for Help Menu Items."), QStringLiteral("Taviq Help"),
                       MbOk | MbIconExclamation);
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

} // namespace taviq::shell
