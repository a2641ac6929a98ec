// TINSTALL: copies the Taviq distribution into a folder of the user's choice and puts
// Taviq and its read-me into the desktop's "Morse" menu.
#include "installer/install_window.h"
#include "installer/xdg_menu_service.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tinstall"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tinstall/TINSTALL.png")));

    taviq::installer::XdgMenuService menus(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    taviq::installer::InstallWindow window(&menus);
    if (!window.setUp()) {
        return 1;
    }
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    window.show();
    return QApplication::exec();
}
