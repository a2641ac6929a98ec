// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window as a screen reader sees it through Qt's accessibility interfaces, without a bus:
// the controls a user can reach that would be read without a name or without saying what
// they are.

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace taviq::test {

// Roles a user acts on, whether or not they take the keyboard focus.
inline bool isInteractiveRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

// Calls visit for every interface under root that is not hidden, root included.
inline void visitShown(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit,
                       int depth = 0) {
    if (root == nullptr || !root->isValid() || root->state().invisible || depth > 40) {
        return;
    }
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        visitShown(root->child(i), visit, depth + 1);
    }
}

// One line per fault: "QPushButton control_7 (role 43): no name".
inline QStringList unreadableControls(QWidget* window) {
    QStringList faults;
    visitShown(QAccessible::queryAccessibleInterface(window), [&faults](QAccessibleInterface* iface) {
        const QAccessible::Role role = iface->role();
        if (role == QAccessible::Separator || role == QAccessible::Cell) {
            return;
        }
        const bool reachable = iface->state().focusable && role != QAccessible::ScrollBar;
        // A scroll bar that sets a value takes the focus; those of a scrolled view do not.
        const bool valueBar = role == QAccessible::ScrollBar && iface->state().focusable;
        if (!reachable && !valueBar && !isInteractiveRole(role)) {
            return;
        }
        QString what;
        if (QObject* object = iface->object()) {
            what = QStringLiteral("%1 %2").arg(QString::fromLatin1(object->metaObject()->className()),
                                               object->objectName());
            if (object->objectName().isEmpty() && object->parent() != nullptr) {
                what += QStringLiteral(" in %1 %2")
                            .arg(QString::fromLatin1(object->parent()->metaObject()->className()),
                                 object->parent()->objectName());
            }
        }
        what += QStringLiteral(" (role %1)").arg(int(role));
        if (iface->text(QAccessible::Name).trimmed().isEmpty()) {
            faults << what + QStringLiteral(": no name");
        }
        if (role == QAccessible::NoRole || role == QAccessible::Client) {
            faults << what + QStringLiteral(": no role that says what it is");
        }
    });
    return faults;
}

// One line per text the window cuts off: a label or button given less room than its text.
inline QStringList clippedTexts(QWidget* window) {
    QStringList clipped;
    const auto check = [&](QWidget* widget, const QString& text) {
        if (!widget->isVisible() || text.isEmpty()) {
            return;
        }
        QSize need = widget->minimumSizeHint();
        // A push button's hint holds the style's least width; what must fit is its face.
        if (auto* push = qobject_cast<QPushButton*>(widget)) {
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            need = QSize(push->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + icon + 8,
                         push->fontMetrics().height());
        }
        const bool cut = widget->hasHeightForWidth()
                             ? widget->heightForWidth(widget->width()) > widget->height()
                             : widget->width() < need.width() || widget->height() < need.height();
        if (cut) {
            clipped << QStringLiteral("\"%1\" (%2x%3 for %4x%5)")
                           .arg(text)
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(need.width())
                           .arg(need.height());
        }
    };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        check(label, label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        check(button, button->text());
    }
    return clipped;
}

// The first shown interface under root with the name and role, or nullptr.
inline QAccessibleInterface* findAccessible(QWidget* root, const QString& name, QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    visitShown(QAccessible::queryAccessibleInterface(root), [&](QAccessibleInterface* iface) {
        if (found == nullptr && iface->role() == role && iface->text(QAccessible::Name) == name) {
            found = iface;
        }
    });
    return found;
}

} // namespace taviq::test
