// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/remove_command.h"

#include "installer/installation_removal.h"
#include "installer/xdg_menu_service.h"

namespace taviq::installer {

// Holds the command's fixed texts and runs a removal over the given streams: plan, list, question,
// deletion, result. The plan shown to the user is the same one that is carried out. Files and menu
// items can fail separately, and both results go into the closing line and the exit status.
QString UsageText() {
    return QStringLiteral("Usage: tinstall                  install Taviq from the folder it is started in\n"
                          "       tinstall --remove FOLDER  remove the copy that tinstall installed in FOLDER\n"
                          "       tinstall --help | --version\n");
}

QString VersionText() {
    return QStringLiteral("tinstall (Taviq) 0.00\n"
                          "Copyright (C) 2026 the Taviq contributors\n"
                          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

int RunRemoveCommand(const QString& folder, XdgMenuService& menus, QTextStream& in, QTextStream& out) {
    QString error;
    const std::optional<RemovalPlan> plan = PlanRemoval(folder, error);
    if (!plan) {
        out << "tinstall: " << error << Qt::endl;
        return 1;
    }
    out << "Removing the Taviq installed in " << plan->folder << " removes:\n";
    for (const QString& file : plan->files) {
        out << "  " << file << '\n';
    }
    out << "and the menu items that start it from there. Other files in the folder stay.\n";
    if (!plan->kept.isEmpty()) {
        out << "These were changed since they were installed, and stay too:\n";
        for (const QString& file : plan->kept) {
            out << "  " << file << '\n';
        }
    }
    // The prompt has no newline and QTextStream buffers, so without the flush the command could
    // wait for an answer to a question not yet shown.
    out << "Remove them? [y/N] " << Qt::flush;
    // At end of input readLine gives a null string, which matches neither answer, so an empty or
    // closed input counts as no.
    const QString answer = in.readLine().trimmed().toLower();
    if (answer != u"y" && answer != u"yes") {
        out << "Nothing removed." << Qt::endl;
        return 0;
    }
    QStringList failed = RemoveFiles(*plan);
    QStringList removedMenuFiles;
    const bool menusRemoved = menus.removeItemsIn(plan->folder, &removedMenuFiles);
    for (const QString& file : failed) {
        out << "tinstall: could not remove " << file << '\n';
    }
    if (!menusRemoved) {
        out << "tinstall: could not remove every menu item\n";
    }
    // One file left behind with every menu item gone prints "Removed in part." and returns 1.
    out << (failed.isEmpty() && menusRemoved ? "Removed." : "Removed in part.") << Qt::endl;
    return failed.isEmpty() && menusRemoved ? 0 : 1;
}

} // namespace taviq::installer
