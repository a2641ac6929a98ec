// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names that the installer is given (the control file, its entries, the files of a menu
// item) come from a world where case does not matter; on disk they may be spelt otherwise.

#include <QString>

namespace taviq::installer {

// The name under which `name` exists in `directory`: `name` itself when it exists as
// spelt, else the first entry whose name differs only in case, else an empty string.
QString FindNameAnyCase(const QString& directory, const QString& name);

} // namespace taviq::installer
