// SPDX-License-Identifier: GPL-3.0-or-later
// TINSTALL: copies the Taviq distribution into a folder of the user's choice and puts
// Taviq and its read-me into the desktop's "Morse" menu; `tinstall --remove FOLDER` takes
// such a copy away again.
#include "installer/install_window.h"
#include "installer/remove_command.h"
#include "installer/xdg_menu_service.h"

#include <QApplication>
#include <QIODevice>
#include <QIcon>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The menu service of the current user's desktop.
QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Writes out and closes standard output: a full disk or a closed pipe fails the command
// (exit 1 where it would have succeeded), with the reason, as GNU tools do.
int FinishStandardOutput(QTextStream& out, int status) {
    out.flush();
    QString reason;
    if (out.status() != QTextStream::Ok) {
        reason = out.device() ? out.device()->errorString() : QStringLiteral("a write failed");
    }
    errno = 0;
    if (reason.isEmpty() && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0)) {
        reason = QString::fromLocal8Bit(errno != 0 ? std::strerror(errno) : "a write failed");
    }
    if (reason.isEmpty()) {
        return status;
    }
    QTextStream(stderr) << "tinstall: could not write standard output: " << reason << "\n";
    return status == 0 ? 1 : status;
}

} // namespace

int main(int argc, char** argv) {
    // The command line needs no display: it is handled before any window system is opened.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            out << taviq::installer::UsageText();
            return FinishStandardOutput(out, 0);
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            out << taviq::installer::VersionText();
            return FinishStandardOutput(out, 0);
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
        return FinishStandardOutput(
            out, taviq::installer::RunRemoveCommand(QString::fromLocal8Bit(argv[2]), menus, in, out));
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
