// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "command_wiring.h"
#include "common/program_folders.h"
#include "common/replace_together.h"
#include "main_window.h"
#include "own_working_folder.h"
#include "qt_version.h"
#include "shell/accessibility.h"
#include "shell/message_box.h"
#include "shell/taviq_style.h"
#include "single_instance.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>

namespace taviq::app {

std::filesystem::path SettingsFileFromArguments(const QStringList& arguments) {
    const QString option = QStringLiteral("--settings");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size()) {
            return arguments[i + 1].toStdString();
        }
        if (arguments[i].startsWith(option + QLatin1Char('='))) {
            return arguments[i].mid(option.size() + 1).toStdString();
        }
    }
    return settings::DefaultSettingsPath();
}

int RunApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    // The name is also the class of the windows (StartupWMClass of the menu entries); the
    // desktop file name ties the windows to the package's entry where the class is not used.
    QApplication::setApplicationName(QStringLiteral("Taviq"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.taviq.taviq"));
    shell::ApplyTaviqLook(app);
    shell::InstallAccessibility();

    if (!QtVersionSufficient(qVersion())) {
        shell::ShowMessageBox(
            nullptr, QStringLiteral("This application requires Qt %1.%2").arg(kRequiredQtMajor).arg(kRequiredQtMinor),
            QString::fromLatin1(kProgramTitle), shell::MbOk | shell::MbIconStop);
        return 0;
    }

    SingleInstance instance;
    if (!instance.becomePrimary()) {
        instance.activatePrimary();
        return 0;
    }

    // Before the settings are read: their relative file names resolve in the working folder.
    const QString samples = QString::fromStdString(common::OwnProgramFolders().data.string());
    if (WorksInOwnFolder(QDir::currentPath(), QDir::homePath(), samples)) {
        const QString folder =
            OwnFolderPath(QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        if (const std::optional<QString> error = PrepareOwnFolder(folder, samples)) {
            shell::ShowMessageBox(nullptr, *error, QString::fromLatin1(kProgramTitle), shell::MbOk | shell::MbIconStop);
        } else {
            QDir::setCurrent(folder);
        }
    }

    // Test sets that a killed run left half in place are completed before anything reads them.
    common::CompleteInterruptedReplacements(".");

    MainWindow window(SettingsFileFromArguments(QApplication::arguments()));
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::bringToFront);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
        if (!manager.allowsInteraction()) {
            return; // no question may be asked now; the settings stay as they are on disk
        }
        const bool mayEnd = window.queryEndSession();
        manager.release();
        if (!mayEnd) {
            manager.cancel();
        }
    });
    WireCommands(window);
    window.setupWindow();
    window.showAtStart();
    return QApplication::exec();
}

} // namespace taviq::app
