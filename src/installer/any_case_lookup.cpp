// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/any_case_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace taviq::installer {

QString FindNameAnyCase(const QString& directory, const QString& name) {
    const QDir dir(directory);
    // exists() is false for a dangling link: such an entry names no file either way.
    if (QFileInfo::exists(dir.filePath(name))) {
        return name;
    }
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

} // namespace taviq::installer
