/*
 * Creates the Qt application, shows the main window maximised and returns the event loop's exit
 * code.
 */
#include "application.h"

#include <QApplication>

#include "main_window.h"

namespace taviq::shell {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taviq"));
    MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}

} // namespace taviq::shell
