// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's one way to read a file: only a regular file, opened so that a FIFO or a
// device never blocks, and within a limit, so that a file named by mistake (or a link to
// /dev/zero) can neither hang TINSTALL nor fill its memory.

#include <QByteArray>
#include <QString>
#include <optional>

namespace taviq::installer {

enum class Links { Follow, Refuse };

// An open descriptor of the regular file at path, or -1 when it is missing, no regular file,
// or (with Links::Refuse) a link. The caller closes it.
int OpenRegularFile(const QString& path, Links links);

// The file's bytes; nothing when it is missing, no regular file, larger than limit, or unreadable.
std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 limit, Links links = Links::Follow);

} // namespace taviq::installer
