// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/installation_removal.h"

#include "installer/control_file.h"
#include "installer/file_transfer.h"
#include "installer/installed_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::installer {

namespace {

// Removes an installation in two steps. PlanRemoval() only reads: it takes the names in the
// folder's control file, finds each on disk whatever its case, and sorts the paths into those to
// remove and those to keep. RemoveFiles() then unlinks the first group and tries to remove the
// folder. A caller can thus show the plan before anything is deleted.
bool IsFileOrLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode));
}

// The entry of `folder` that `name` names, whatever its case; a link counts as itself, so a
// link that leads nowhere is found too.
QString ListedFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // An exact match wins, so with both "Readme" and "README" present each name finds its own
    // file.
    if (IsFileOrLink(dir.filePath(name))) {
        return dir.filePath(name);
    }
    // Hidden adds dot files, and System adds links whose target does not exist.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && IsFileOrLink(dir.filePath(entry))) {
            return dir.filePath(entry);
        }
    }
    return {};
}

} // namespace

std::optional<RemovalPlan> PlanRemoval(const QString& folderText, QString& error) {
    const QString folder = InstallDirectory(folderText);
    const QString controlFile = folder.isEmpty() ? QString() : FindControlFile(folder);
    const std::optional<InstallControl> control = controlFile.isEmpty() ? std::nullopt : ReadControlFile(controlFile);
    if (!control) {
        error = QStringLiteral("%1 holds no install control file TCONTROL.TXT: it is no folder that TINSTALL "
                               "installed into.")
                    .arg(folder.isEmpty() ? folderText : folder);
        return std::nullopt;
    }
    RemovalPlan plan{folder, {}, {}};
    // Without a record there is nothing to compare with, and each listed file found goes into the
    // removal list.
    const std::optional<InstalledFiles> copied = ReadInstalledFiles(folder);
    for (const InstallEntry& entry : control->entries) {
        if (!IsPlainFileName(entry.name)) {
            continue; // never a path: nothing outside the folder is removed
        }
        const QString path = ListedFile(folder, entry.name);
        // Entries "taviq" and "TAVIQ" can lead to one file; a second unlink of it would be
        // reported as a failure.
        if (path.isEmpty() || plan.files.contains(path) || plan.kept.contains(path)) {
            continue;
        }
        // FileTransfer stores its keys in upper case, so "Readme.txt" is looked up as
        // "README.TXT".
        const QString recorded = copied ? copied->value(QFileInfo(path).fileName().toUpper()) : QString();
        // Kept when the record does not know the file or its contents have changed since. An empty
        // checksum differs from the recorded one too, so such a file stays.
        if (copied && (recorded.isEmpty() || FileChecksum(path) != recorded)) {
            plan.kept.append(path);
        } else {
            plan.files.append(path);
        }
    }
    if (copied) {
        if (const QString record = ListedFile(folder, InstalledFilesName); !record.isEmpty()) {
            plan.files.append(record);
        }
    }
    return plan;
}

// Goes on after a failure and returns the paths that could not be unlinked, including one that
// vanished after the plan was made. For a link, the link goes and its target stays.
QStringList RemoveFiles(const RemovalPlan& plan) {
    QStringList failed;
    for (const QString& path : plan.files) {
        if (::unlink(QFile::encodeName(path).constData()) != 0) {
            failed.append(path);
        }
    }
    // Only an empty folder: anything the user made there stays, and the folder with it.
    ::rmdir(QFile::encodeName(plan.folder).constData());
    // Files kept by the plan are not in this list, nor is a folder that stayed because it was not
    // empty.
    return failed;
}

} // namespace taviq::installer
