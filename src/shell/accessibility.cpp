// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace taviq::shell {

namespace {

constexpr const char* kRoleProperty = "taviqAccessibleRole";
constexpr const char* kNamedByLabelProperty = "taviqNamedByLabel";

// The caption as read: mnemonic marks taken out ("&&" stays one "&"), the key shown after a
// tab left to the accelerator.
QString spokenCaption(const QString& text) {
    QString caption = text.section(QLatin1Char('\t'), 0, 0);
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        spoken += caption[i];
    }
    return spoken;
}

// A command of a popup menu, as Qt's own menu item reads it, with its hint as description.
class MenuCommandAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuCommandAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return spokenCaption(m_action->text());
        case QAccessible::Description:
            return m_action->statusTip();
        case QAccessible::Accelerator:
            return m_action->text().section(QLatin1Char('\t'), 1);
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !m_menu->isVisible() || !m_action->isVisible();
        s.focused = m_menu->activeAction() == m_action;
        s.focusable = true;
        s.disabled = !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid() && m_action->isEnabled()) {
            m_action->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// A widget that draws what it shows (a chart, a view of marked text): read as a whole, by
// its name and description, without the panes it is made of.
class DrawnAccessible final : public QAccessibleWidget {
public:
    DrawnAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

bool isDrawnRole(QAccessible::Role role) {
    return role == QAccessible::Chart || role == QAccessible::StaticText || role == QAccessible::Graphic;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object); action && className == QLatin1String("QAction")) {
        // Qt reads a menu's items through the action; a hint is what it leaves out.
        if (action->statusTip().isEmpty() || action->menu() != nullptr) {
            return nullptr;
        }
        for (QObject* shown : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(shown)) {
                return new MenuCommandAccessible(menu, action);
            }
        }
        return nullptr;
    }
    // Asked once for each class the widget is made of: answered for the most derived one.
    if (auto* widget = qobject_cast<QWidget*>(object);
        widget && className == QLatin1String(widget->metaObject()->className())) {
        if (const QVariant property = widget->property(kRoleProperty); property.isValid()) {
            const auto role = static_cast<QAccessible::Role>(property.toInt());
            return isDrawnRole(role) ? new DrawnAccessible(widget, role) : new QAccessibleWidget(widget, role);
        }
    }
    return nullptr;
}

} // namespace

// Names each label's buddy after the label as a window shows, unless it was named otherwise.
class BuddyNamer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                nameBuddies(window);
            }
        }
        return false;
    }

private:
    static void nameBuddies(QWidget* window) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            QWidget* buddy = label->buddy();
            // A static text's name is the text it shows: a label beside it stays a label.
            if (buddy == nullptr || qobject_cast<QLabel*>(buddy) != nullptr) {
                continue;
            }
            const bool ours = buddy->property(kNamedByLabelProperty).toBool();
            if (buddy->accessibleName().isEmpty() || ours) {
                buddy->setAccessibleName(spokenCaption(label->text()).trimmed());
                buddy->setProperty(kNamedByLabelProperty, true);
            }
        }
    }
};

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
    static QPointer<BuddyNamer> namer;
    if (!namer) {
        namer = new BuddyNamer(qApp);
        qApp->installEventFilter(namer);
    }
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRoleProperty, int(role));
}

} // namespace taviq::shell
