// SPDX-License-Identifier: GPL-3.0-or-later
#include "own_working_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

namespace taviq::app {

namespace {

bool SamePlace(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs, as xdg-user-dirs writes it.
QString ConfiguredDocumentsFolder(const QString& home, const QString& configHome) {
    QFile file(QDir(configHome).filePath(QStringLiteral("user-dirs.dirs")));
    if (file.size() > 65536 || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_DOCUMENTS_DIR=\"([^\"]*)\"\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readAll()));
    if (!match.hasMatch()) {
        return {};
    }
    QString folder = match.captured(1);
    if (folder.startsWith(u"$HOME")) {
        folder.replace(0, 5, home);
    }
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

} // namespace

const QStringList& SampleFiles() {
    static const QStringList files{QStringLiteral("TAVIQ.PHR"),    QStringLiteral("TAVIQ.TOP"),
                                   QStringLiteral("TEMPLATE.TPL"), QStringLiteral("TEMPLATE.TPA"),
                                   QStringLiteral("TAVIQ.html"),   QStringLiteral("TAVIQ.WRI")};
    return files;
}

QString OwnFolderPath(const QString& home, const QString& configHome) {
    QString documents = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    if (documents.isEmpty() || !QDir::isAbsolutePath(documents)) {
        documents = ConfiguredDocumentsFolder(home, configHome);
    }
    const bool usable = !documents.isEmpty() && QDir::cleanPath(documents) != QDir::cleanPath(home);
    return QDir(usable ? documents : home).filePath(QStringLiteral("Taviq"));
}

bool WorksInOwnFolder(const QString& current, const QString& home, const QString& programFolder) {
    const bool menuStart = SamePlace(current, home) || SamePlace(current, QDir::rootPath()) ||
                           ::access(QFile::encodeName(current).constData(), W_OK) != 0;
    return menuStart && !SamePlace(current, programFolder) &&
           QFileInfo(QDir(programFolder).filePath(SampleFiles().front())).isFile();
}

std::optional<QString> PrepareOwnFolder(const QString& folder, const QString& programFolder) {
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        return QStringLiteral("Could not create the folder %1.").arg(folder);
    }
    for (const QString& name : SampleFiles()) {
        // QFile::copy never replaces a file that is there; a missing sample is no error.
        QFile::copy(QDir(programFolder).filePath(name), QDir(folder).filePath(name));
    }
    return std::nullopt;
}

} // namespace taviq::app
