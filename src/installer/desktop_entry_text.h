// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the desktop menu files, after the freedesktop.org desktop entry and menu
// conventions: values escaped so that any folder name, however odd, reaches the desktop
// as it is and never as a field code or a second argument.

#include <QString>
#include <QStringList>

namespace taviq::installer {

// A value of type string: backslash, newline, tab and carriage return escaped.
QString EscapeDesktopString(const QString& text);
// One argument of an Exec key: quoted, with its reserved characters and "%" escaped, then
// escaped as a string.
QString QuoteExecArgument(const QString& argument);

// What a menu shows beside an item's name, and the class of the windows the item opens, by
// which a desktop ties them to the item; each empty when not known.
struct EntryDetails {
    QString comment;
    QString windowClass;
};

// A menu item that runs `program` in `workingFolder`, shown with the picture `icon` if any.
QString ProgramEntryText(const QString& name, const QString& program, const QString& workingFolder,
                         const QString& icon = {}, const EntryDetails& details = {});
// A menu item that opens `document` with the desktop's default program for it.
QString DocumentEntryText(const QString& name, const QString& document, const QString& workingFolder,
                          const EntryDetails& details = {});
// The folder of a submenu, shown as `name` with the picture `icon` if any.
QString DirectoryEntryText(const QString& name, const QString& icon = {});
// The merged menu that puts the submenu `name`, with its folder file and its items, into the
// desktop's applications menu.
QString MergedMenuText(const QString& name, const QString& directoryFile, const QStringList& entryFiles);

} // namespace taviq::installer
