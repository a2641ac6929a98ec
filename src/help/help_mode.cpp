// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_mode.h"

#include "help.h"
#include "help_dialog.h"
#include "help_key.h"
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
    {shell::CmGenerateLesson, HcGenerateLesson},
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
    {shell::CmClassScores, HcClassScores},
};

} // namespace

HelpMode::HelpMode(QMainWindow* window) : HelpMode(window, &HelpMode::commandContext, HcMainWindow) {
    m_isMainWindow = true;
}

HelpMode::HelpMode(QMainWindow* window, CommandContexts contexts, HelpContext windowContext)
    : QObject(window), m_window(window), m_contexts(std::move(contexts)), m_windowContext(windowContext),
      m_isMainWindow(false), m_cursor(shell::HelpCursor()) {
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
    if (const std::optional<HelpContext> context = m_contexts(id)) {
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
            Help::showContext(m_window, m_windowContext);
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
            return m_isMainWindow && plainWindowAsksForHelp(target->window(), key);
        }
        if (key.modifiers().testFlag(Qt::ShiftModifier)) {
            enter();
        } else if (!m_isMainWindow) {
            return false;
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

// A window over this one that is not a help dialog (the About box, a message, the Search
// box): F1 there shows the topic it names, or that of the window it stands over; a dialog
// with neither shows the index, as F1 does in this window, so that F1 works everywhere. A
// help dialog, and a window over one, answer with their own topic first.
bool HelpMode::plainWindowAsksForHelp(QWidget* owned, const QKeyEvent& key) const {
    // A menu of another window's menu bar belongs to that window's own help mode.
    if (qobject_cast<HelpDialog*>(owned) != nullptr || owned->windowType() == Qt::Popup) {
        return false;
    }
    QWidget* owner = owned->parentWidget();
    while (owner != nullptr && owner != m_window) {
        owner = owner->parentWidget();
    }
    if (owner == nullptr) {
        return false;
    }
    const std::optional<HelpContext> context = WindowHelpContext(owned);
    if (!context && qobject_cast<QDialog*>(owned) == nullptr) {
        return false; // a window of its own answers its keys itself
    }
    if (!key.isAutoRepeat()) {
        if (context) {
            Help::showContext(owned, *context);
        } else {
            Help::showIndex(owned);
        }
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
