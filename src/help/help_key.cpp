// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_key.h"

#include "help.h"

#include <QKeyEvent>
#include <QWidget>

namespace taviq::help {

namespace {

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
    new HelpKeyFilter(widget, context);
}

} // namespace taviq::help
