// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader reads beyond Qt's own interfaces: a menu command's hint (its status
// tip, the text the status line shows) as the item's description, and the role of a widget
// that draws itself (an alert, a chart, a view of text) where Qt would read it as a plain
// pane. A label's buddy is read by the label's text whatever kind of control it is (Qt's
// lists and tables leave the buddy out).

#include <QAccessible>

class QWidget;

namespace taviq::shell {

// Installs the interfaces, and names the buddies of labels as each window shows; once at
// start, before the first window is made.
void InstallAccessibility();

// The role the widget is read with; before the widget is first read, so also before its
// accessible name or description is set. An alert
// (QAccessible::AlertMessage) is spoken as a whole when it is shown; a chart, a static text
// or a graphic is read as a whole, by its name and description, without its inner panes.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace taviq::shell
