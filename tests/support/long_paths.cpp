// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/long_paths.h"

#include <QDir>
#include <QFile>

namespace taviq::test {

QString LongPath(const QString& base, int bytes, const QString& fileName, bool makeFolders) {
    // Bytes left for the folders, each a slash and a name.
    int left = bytes - int(QFile::encodeName(base).size()) - 1 - int(QFile::encodeName(fileName).size());
    QString path = base;
    while (left > 0) {
        int name = std::min(left - 1, 200);
        if (left - (name + 1) == 1) {
            --name; // no folder of one slash alone is left over
        }
        const QString lead = QStringLiteral("Morse class 2027 ").left(name);
        path += u'/' + lead + QString(name - lead.size(), u'd');
        left -= name + 1;
    }
    if (makeFolders && !QDir().mkpath(path)) {
        return {};
    }
    return path + u'/' + fileName;
}

} // namespace taviq::test
