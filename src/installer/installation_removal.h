// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Removing a copy that TINSTALL made: the files that the control file in its folder lists,
// and nothing else of the folder; the menu items are the menu service's part.

#include <QString>
#include <QStringList>
#include <optional>

namespace taviq::installer {

struct RemovalPlan {
    QString folder;
    QStringList files; // full paths of the listed files that are there (plain files or links)
    QStringList kept;  // full paths of listed files the user changed since they were copied
};

// What removing the installation in `folderText` would remove; nothing, with `error` set,
// when the folder holds no readable control file.
std::optional<RemovalPlan> PlanRemoval(const QString& folderText, QString& error);

// A listed file is removed only when it is as TINSTALL copied it (its checksum in
// .TCONTROL.SUM); one the user changed, or one the record does not know, is kept. An install
// made before the record was kept has none: its listed files are removed as they are.
//
// Removes the plan's files (a link itself, never what it points to), then the folder when
// nothing else is left in it. Returns the files that could not be removed.
QStringList RemoveFiles(const RemovalPlan& plan);

} // namespace taviq::installer
