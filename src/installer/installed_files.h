// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What TINSTALL copied into a folder, by name and checksum, in .TCONTROL.SUM beside the control
// file: a later removal takes away only the files that are still as they were copied, and
// keeps every file the user changed since (an edited sample script or template).

#include <QHash>
#include <QString>
#include <optional>

namespace taviq::installer {

inline const QString InstalledFilesName = QStringLiteral(".TCONTROL.SUM");

// SHA-256 of a plain file's bytes, in hex; empty when it is no plain file or cannot be read.
QString FileChecksum(const QString& path);

// Copied file names (upper-cased) and their checksums.
using InstalledFiles = QHash<QString, QString>;

// Writes the record into the folder, whole or not at all. False when it could not be written.
bool WriteInstalledFiles(const QString& folder, const InstalledFiles& files);

// Adds what an install copied to the folder's record, keeping what earlier installs copied
// and this one did not touch. False when the record could not be written.
bool RecordCopiedFiles(const QString& folder, const InstalledFiles& copied);

// The record of the folder; nothing when the folder has none (an install made before the
// record was kept).
std::optional<InstalledFiles> ReadInstalledFiles(const QString& folder);

} // namespace taviq::installer
