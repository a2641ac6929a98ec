// TINSTALL: copies the Taviq distribution into a folder of the user's choice and puts
// Taviq and its read-me into the desktop's "Morse" menu; `tinstall --remove FOLDER` takes
// such a copy away again.
#include "installer/install_window.h"
#include "installer/remove_command.h"
#include "installer/xdg_menu_service.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>
#include <cstring>

namespace {

// The menu service of the current user's desktop.
QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

int main(int argc, char** argv) {
    // The command line needs no display: it is handled before any window system is opened.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            out << taviq::installer::UsageText();
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            out << taviq::installer::VersionText();
            return 0;
        }
        if (argc != 3 || std::strcmp(argv[1], "--remove") != 0) {
            QTextStream err(stderr);
            const QString first = QString::fromLocal8Bit(argv[1]);
            if (first == u"--remove") {
                err << "tinstall: --remove needs one folder\n";
            } else if (first.startsWith(u'-') && first != u"--help") {
                err << "tinstall: unknown option '" << first << "'\n";
            } else {
                err << "tinstall: unexpected argument '"
                    << (first == u"--help" ? QString::fromLocal8Bit(argv[2]) : first) << "'\n";
            }
            err << taviq::installer::UsageText() << "Try 'tinstall --help'.\n";
            return 2;
        }
        QTextStream in(stdin);
        taviq::installer::XdgMenuService menus(DataHome(), ConfigHome());
        return taviq::installer::RunRemoveCommand(QString::fromLocal8Bit(argv[2]), menus, in, out);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tinstall"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tinstall/TINSTALL.png")));

    taviq::installer::XdgMenuService menus(DataHome(), ConfigHome());
    taviq::installer::InstallWindow window(&menus);
    if (!window.setUp()) {
        return 1;
    }
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    window.show();
    return QApplication::exec();
}
