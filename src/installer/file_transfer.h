// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copying part of an install attempt: make the destination folder, then copy every
// entry of the control file from the source folder into it.

#include "installer/control_file.h"
#include "installer/installed_files.h"

#include <QString>

namespace taviq::installer {

// What the transfer asks the user and shows while it runs.
class TransferPrompts {
public:
    virtual ~TransferPrompts() = default;
    // The destination folder exists already: true to install into it.
    virtual bool useExistingDirectory(const QString& directory) = 0;
    // The file at `destinationPath` is newer than the one about to replace it: true to replace it.
    virtual bool overwriteNewer(const QString& destinationPath) = 0;
    // The name of the file being copied, or blanks between files.
    virtual void showTransferring(const QString& text) = 0;
};

// The distribution's program: a source folder without it is no distribution, whatever its
// control file lists.
inline const QString ProgramName = QStringLiteral("taviq");

// Between two files the transfer shows this in place of a name.
inline const QString TransferringBlank = QString(16, u' ');

// A folder as typed: one trailing slash dropped, a leading "~" taken as the home folder,
// a relative folder taken from the working folder.
QString InstallDirectory(const QString& text);

// Entries are names in the source folder, never paths: a name that could lead out of the
// two folders ("/", ".", "..") or that holds a wildcard does not name one plain file.
bool IsPlainFileName(const QString& name);

class FileTransfer final {
public:
    explicit FileTransfer(TransferPrompts& prompts) : m_prompts(prompts) {}

    // Returns false when the user chose not to use an existing destination folder, which
    // ends the attempt with nothing changed. Otherwise transferFailed() tells the result.
    bool run(const QString& sourceText, const QString& destinationText, const QList<InstallEntry>& entries);

    // Copies one entry; a failure sets transferFailed(), a name not in the source is passed over.
    void CopyEntry(const InstallEntry& entry);

    bool transferFailed() const { return m_transferFailed; }
    // What was copied, by name and checksum, for the record a removal goes by.
    const InstalledFiles& copiedFiles() const { return m_copied; }
    const QString& sourceDirectory() const { return m_source; }
    const QString& destinationDirectory() const { return m_destination; }

private:
    enum class Destination { Ready, Declined, Failed };
    Destination makeDestination();
    int openSource(const QString& sourcePath) const;
    bool copyFile(const QString& sourcePath, const QString& destinationPath);

    TransferPrompts& m_prompts;
    QString m_source;
    QString m_destination;
    QString m_canonicalSource;
    bool m_sameFolder = false;
    bool m_transferFailed = false;
    InstalledFiles m_copied;
};

} // namespace taviq::installer
