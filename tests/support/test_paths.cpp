// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_paths.h"

#include <QDir>

namespace taviq::test {

namespace {
// Joins a name onto the folder an environment variable holds; an unset variable makes the folder
// ".", so the path is then relative to the current directory.
QString fromEnvironment(const char* variable, const QString& name) {
    return QDir(qEnvironmentVariable(variable)).filePath(name);
}
} // namespace

QString fixturePath(const QString& name) {
    return fromEnvironment("TAVIQ_TEST_DATA", name);
}
QString distPath(const QString& name) {
    return fromEnvironment("TAVIQ_DIST", name);
}
QString binPath(const QString& name) {
    return fromEnvironment("TAVIQ_BIN", name);
}

} // namespace taviq::test
