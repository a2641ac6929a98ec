// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program group service of a freedesktop.org desktop: the commands of Program Manager's
// command language carried out as menu files of the current user.
//
//   [CreateGroup(G)]          the submenu G: <data>/desktop-directories/taviq-g.directory and
//                             <config>/menus/applications-merged/taviq-g.menu (also seen as
//                             <prefix>-applications-merged where $XDG_CONFIG_DIRS has menus
//                             with a prefix)
//   [ShowGroup(G,n)]          makes G, which must exist, the group that items go into
//   [ReplaceItem(T)]          removes item T of that group; refused when there is none
//   [AddItem(PATH,T)]         <data>/applications/taviq-g-t.desktop: runs PATH when it is a
//                             program (with PATH.png as its icon, if there, and as the
//                             group's), else opens it with the desktop's default program
//                             (a Write document X.WRI as its copy X.html where there is one)
//
// The service answers an opening only when those folders can be written.

#include "installer/program_group_server.h"

#include <QPointer>

namespace taviq::installer {

class XdgMenuService final : public ProgramGroupServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XdgMenuService)

public:
    // The user's data and configuration folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME).
    XdgMenuService(const QString& dataHome, const QString& configHome, QObject* parent = nullptr);

    void initiate(ProgramGroupConversation& client, const QString& service, const QString& topic) override;
    void execute(ProgramGroupConversation& client, const QString& command) override;
    void terminate(ProgramGroupConversation& client) override;

    // Carries out one command text; false when it is refused.
    bool carryOut(const QString& command);

    // Removes the items of every group that work in `folder` (a copy installed there), and a
    // group that is left without items; the paths removed are added to `removed`. False when
    // a file could not be removed.
    bool removeItemsIn(const QString& folder, QStringList* removed = nullptr);

private:
    bool foldersWritable() const;
    bool createGroup(const QString& name);
    bool showGroup(const QString& name);
    bool replaceItem(const QString& title);
    bool addItem(const QString& commandLine, const QString& title);
    bool writeGroupMenu();
    // A desktop whose menu file has a prefix (lxde-applications.menu) merges the folder of that
    // prefix (lxde-applications-merged), not applications-merged: each such folder that is
    // not there yet becomes a link to ours, as xdg-utils' xdg-desktop-menu makes them.
    void linkPrefixedMergedFolders() const;
    // Removes the menu folders once they are empty, and the links made to them.
    void removeEmptyMenuFolders() const;
    static QByteArray readSmallFile(const QString& path);
    QString directoryFile(const QString& group) const;
    QString itemFile(const QString& title) const;

    QString m_applications;
    QString m_directories;
    QString m_mergedMenus;
    QString m_group; // the group that ReplaceItem and AddItem work on
    QPointer<ProgramGroupConversation> m_client;
};

} // namespace taviq::installer
