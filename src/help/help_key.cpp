// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_key.h"

#include "help.h"

#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace taviq::help {

namespace {

// Ties help topics to widgets in two separate ways: an event filter that answers F1 on one widget
// with the topic it was given, and a dynamic property on a window that WindowHelpContext reads
// back. The filter does not consult that property.
const char* const kContextProperty = "taviqHelpContext";

class HelpKeyFilter final : public QObject {
public:
    HelpKeyFilter(QWidget* widget, HelpContext context) : QObject(widget), m_widget(widget), m_context(context) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_widget || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers().testFlag(Qt::ShiftModifier)) {
            return false;
        }
        // A held F1 opens the topic once; its repeats are still consumed, so the widget does not
        // get them.
        if (!key->isAutoRepeat()) {
            Help::showContext(m_widget, m_context);
        }
        return true;
    }

private:
    QWidget* m_widget;
    HelpContext m_context;
};

} // namespace

void InstallHelpKey(QWidget* widget, HelpContext context) {
    // The widget becomes the filter's parent and deletes it, so no pointer is kept here.
    new HelpKeyFilter(widget, context);
}

void SetWindowHelpContext(QWidget* window, HelpContext context) {
    window->setProperty(kContextProperty, static_cast<int>(context));
}

std::optional<HelpContext> WindowHelpContext(const QWidget* window) {
    // A window's parent widget is its owner, a window too.
    for (const QWidget* w = window; w != nullptr; w = w->window()->parentWidget()) {
        // An unset property gives an invalid QVariant, so a stored context of 0 still counts as
        // set.
        if (const QVariant context = w->window()->property(kContextProperty); context.isValid()) {
            return static_cast<HelpContext>(context.toInt());
        }
    }
    return std::nullopt;
}

} // namespace taviq::help
