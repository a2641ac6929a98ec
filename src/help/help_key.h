// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1 for a window that is not a help dialog, such as an editor's text: F1 without Shift in
// the widget shows the help topic of the given context; F1 with Shift, and every other key,
// reach the widget as usual.
//
// A window without a Help button of its own (the Search box, the print preview, the About
// box, an editor window) names its topic with SetWindowHelpContext: F1 there, and in a
// message box over it, shows that topic (help mode of the main window answers it).

#include "help_contexts.h"

#include <optional>

class QWidget;

namespace taviq::help {

void InstallHelpKey(QWidget* widget, HelpContext context);

void SetWindowHelpContext(QWidget* window, HelpContext context);

// The topic of the window, or of the nearest window that owns it; none when no owner has one.
std::optional<HelpContext> WindowHelpContext(const QWidget* window);

} // namespace taviq::help
