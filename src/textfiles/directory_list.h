// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory list of the file name and print/delete dialogs, as the old list boxes showed
// it: "[..]" unless at the root, the subdirectories by name without regard to case, then the
// file system roots where the drive letters stood. Each entry keeps the path that enters it,
// relative to the directory listed ("../", "name/") or absolute (a root).

#include <QString>

class QLabel;
class QListWidget;

namespace taviq::textfiles {

void FillDirectoryList(QListWidget* list, const QString& directory);

// Makes the directory the current one; false, with the current one kept, when it cannot be
// entered (not a directory, or not readable and searchable).
bool SetCurrentDirectory(const QString& directory);

// The path that enters the list's selected entry; empty when no entry is selected.
QString SelectedEntryPath(const QListWidget* list);

// The directory in the label, cut in the middle to the label's width, and whole in its tool tip.
void ShowDirectoryPath(QLabel* label, const QString& directory);
// Makes the label wide enough for the whole path, up to two thirds of the screen, so that a dialog
// opens with its path whole where there is room; a longer path is cut in the middle.
void MakeRoomForPath(QLabel* label, const QString& directory);

} // namespace taviq::textfiles
