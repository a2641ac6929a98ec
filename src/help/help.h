// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's help: one help window per program, addressed as the help program was,
// by context number, by keyword, or by its index.

#include "help_contexts.h"

#include <QString>

class QWidget;

namespace taviq::help {

class HelpWindow;

class Help {
public:
    static void showIndex(QWidget* asker);
    static void showKeyword(QWidget* asker, const QString& keyword);
    static void showContext(QWidget* asker, HelpContext context);
    static void showUsingHelp(QWidget* asker);
    // The main window is gone: the help window closes.
    static void quit();

    // The help file: "Taviq.qch" in the program's own directory unless set otherwise. Setting
    // another file closes a help window that shows the old one.
    static QString helpFileName();
    static void setHelpFileName(const QString& path);
};

namespace help_testing {
// The help window, or null while none has been opened.
HelpWindow* window();
} // namespace help_testing

} // namespace taviq::help
