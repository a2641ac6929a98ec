// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_version.h"

#include <QByteArray>
#include <QList>

namespace taviq::app {

// Compares major and minor as numbers, not text: "6.10.1" passes because 10 is at least 4, "7.0"
// passes on its major alone, and "6" fails for lack of a minor.
bool QtVersionSufficient(const char* runningVersion) {
    const QList<QByteArray> parts = QByteArray(runningVersion).split('.');
    if (parts.size() < 2) {
        return false;
    }
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts[0].toInt(&majorOk);
    const int minor = parts[1].toInt(&minorOk);
    if (!majorOk || !minorOk) {
        return false;
    }
    return major > kRequiredQtMajor || (major == kRequiredQtMajor && minor >= kRequiredQtMinor);
}

} // namespace taviq::app
