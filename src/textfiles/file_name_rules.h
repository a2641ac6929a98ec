// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the file name dialog takes a path apart and matches names against a pattern.
// Patterns keep the DOS meaning the program's users know: "*" any run of characters,
// "?" one character, letters without regard to case, "*.*" every file and "NAME.*" also
// the name without an extension; "*.QST;*.QSO" matches either.

#include <QString>

namespace taviq::textfiles {

// What follows the last '/' (the whole path when it has none).
QString NamePart(const QString& path);
// Up to and including the last '/' (empty when there is none).
QString DirectoryPart(const QString& path);
// The name part from its first full stop on; empty when it has none.
QString ExtensionOf(const QString& path);
bool HasWildcards(const QString& path);
bool MatchesPattern(const QString& fileName, const QString& pattern);
// path + '/' + name, without doubling a '/' already there.
QString JoinPath(const QString& directory, const QString& name);

} // namespace taviq::textfiles
