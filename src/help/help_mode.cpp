// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_mode.h"

#include "help.h"
#include "help_dialog.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/resources.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace taviq::help {

namespace {

struct CommandContext {
    int command;
    HelpContext context;
};

// The help menu's own items and Exit have no topic of their own here.
constexpr CommandContext kCommandContexts[] = {
    {shell::CmGenerateQso, HcGenerateQso},
    {shell::CmViewQso, HcQsoEditor},
    {shell::CmEditPhrases, HcPhraseEditor},
    {shell::CmEditTopics, HcTopicsEditor},
    {shell::CmCheckTopics, HcTopicsError},
    {shell::CmCheckPhrases, HcPhraseError},
    {shell::CmTestFormat, HcTestFormat},
    {shell::CmGenerateTests, HcGenerateTests},
    {shell::CmViewCode, HcViewCode},
    {shell::CmViewTestSheet, HcViewTestSheet},
    {shell::CmViewAnswerSheet, HcViewAnswerSheet},
    {shell::CmPrintDelete, HcPrintDelete},
    {shell::CmCheckFor, HcCheckFor},
    {shell::CmMissingAction, HcMissingAction},
    {shell::CmSpeed, HcSpeed},
    {shell::CmListenQso, HcListenQso},
    {shell::CmListenCode, HcListenCode},
    {shell::CmEditTestTemplate, HcTestTemplateEditor},
    {shell::CmEditAnswerTemplate, HcAnswerTemplateEditor},
    {shell::CmTemplates, HcChooseTemplates},
    {shell::CmScripts, HcChooseScripts},
    {shell::CmQsoFilename, HcChooseQsoFile},
    {shell::CmRunItem1, HcRunItems},
    {shell::CmRunItem2, HcRunItems},
    {shell::CmRunPath, HcShellToProgram},
    {shell::CmCheckCopy, HcCheckCopy},
};

} // namespace

HelpMode::HelpMode(QMainWindow* window) : QObject(window), m_window(window), m_cursor(shell::HelpCursor()) {
    // Keys reach the focused control, and menus are windows of their own: the application
    // sees them all.
    qApp->installEventFilter(this);
}

std::optional<HelpContext> HelpMode::commandContext(int id) {
    for (const CommandContext& entry : kCommandContexts) {
        if (entry.command == id) {
            return entry.context;
        }
    }
    return std::nullopt;
}

bool HelpMode::takeCommand(int id) {
    if (!m_on) {
        return false;
    }
    if (const std::optional<HelpContext> context = commandContext(id)) {
        leave();
        Help::showContext(m_window, *context);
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
            Help::showContext(m_window, HcMainWindow);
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
            return plainDialogAsksForHelp(target->window(), key);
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

// A dialog with no topic of its own (the About box, a message, the progress window) over
// this window: F1 there shows the index, as it does in this window, so that F1 works
// everywhere. A help dialog, and a window over one, answer with their own topic first.
bool HelpMode::plainDialogAsksForHelp(QWidget* dialog, const QKeyEvent& key) const {
    if (qobject_cast<QDialog*>(dialog) == nullptr || qobject_cast<HelpDialog*>(dialog) != nullptr) {
        return false;
    }
    QWidget* owner = dialog->parentWidget();
    while (owner != nullptr && owner != m_window) {
        owner = owner->parentWidget();
    }
    if (owner == nullptr) {
        return false;
    }
    if (!key.isAutoRepeat()) {
        Help::showIndex(dialog);
    }
    return true;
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
