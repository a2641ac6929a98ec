#pragma once
// The program's help: one help window per program, addressed as the help program was,
// by context number, by keyword, or by its index.

#include <QString>

class QWidget;

namespace taviq::shell {

class Help {
public:
    static void showIndex(QWidget* asker);
    static void showKeyword(QWidget* asker, const QString& keyword);
    static void showContext(QWidget* asker, int context);
    static void showUsingHelp(QWidget* asker);
    // The main window is gone: the help window closes.
    static void quit();
};

} // namespace taviq::shell
