// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1 for a window that is not a help dialog, such as an editor's text: F1 without Shift in
// the widget shows the help topic of the given context; F1 with Shift, and every other key,
// reach the widget as usual.

#include "help_contexts.h"

class QWidget;

namespace taviq::help {

void InstallHelpKey(QWidget* widget, HelpContext context);

} // namespace taviq::help
