// SPDX-License-Identifier: GPL-3.0-or-later
#include "own_working_folder.h"

#include "common/file_save.h"
#include "common/input_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::app {

namespace {

// xdg-user-dirs writes a few lines.
constexpr std::uint64_t kUserDirsLimit = std::uint64_t{64} << 10;

// Compares with links resolved. A path that does not exist has an empty canonical form, so two
// missing folders do not count as the same place.
bool SamePlace(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs, as xdg-user-dirs writes it.
QString ConfiguredDocumentsFolder(const QString& home, const QString& configHome) {
    std::string bytes;
    // An empty result means the file was read; on an error text the documents folder counts as not
    // configured.
    if (!common::ReadInputFile(
             QFile::encodeName(QDir(configHome).filePath(QStringLiteral("user-dirs.dirs"))).toStdString(),
             kUserDirsLimit, common::InputContent::Text, bytes)
             .empty()) {
        return {};
    }
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_DOCUMENTS_DIR=\"([^\"]*)\"\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(bytes));
    if (!match.hasMatch()) {
        return {};
    }
    QString folder = match.captured(1);
    // With the home /home/user, "$HOME/Documents" becomes /home/user/Documents; 5 is the length of
    // "$HOME". A value that is still relative afterwards is dropped.
    if (folder.startsWith(u"$HOME")) {
        folder.replace(0, 5, home);
    }
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

// A sample goes only where nothing of its name stands, not even a link; a missing or
// unreadable sample is no error.
void CopySample(const QString& from, const QString& to) {
    const std::string target = QFile::encodeName(to).toStdString();
    struct stat st {};
    // lstat does not follow links, so a dangling link also counts as present. Any failure other
    // than ENOENT leaves the place alone too, since it does not show that the name is free.
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT) {
        return;
    }
    std::string bytes;
    if (common::ReadInputFile(QFile::encodeName(from).toStdString(), common::kDocumentFileLimit,
                              common::InputContent::Any, bytes)
            .empty()) {
        // The result is dropped on purpose: a sample that cannot be written does not make
        // PrepareOwnFolder fail.
        static_cast<void>(common::SaveFileBytes(target, bytes, "sample file", common::LinkPolicy::ReplaceLink));
    }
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
    // A relative value in the environment is treated like an unset one, and user-dirs.dirs is
    // asked instead.
    if (documents.isEmpty() || !QDir::isAbsolutePath(documents)) {
        documents = ConfiguredDocumentsFolder(home, configHome);
    }
    // Both paths are cleaned first, so a documents folder given as "$HOME/" equals the home and
    // the result is Taviq directly in the home folder.
    const bool usable = !documents.isEmpty() && QDir::cleanPath(documents) != QDir::cleanPath(home);
    return QDir(usable ? documents : home).filePath(QStringLiteral("Taviq"));
}

bool WorksInOwnFolder(const QString& current, const QString& home, const QString& programFolder) {
    // access also fails for a folder that no longer exists, so that counts as a menu start as
    // well.
    const bool menuStart = SamePlace(current, home) || SamePlace(current, QDir::rootPath()) ||
                           ::access(QFile::encodeName(current).constData(), W_OK) != 0;
    // The first sample, TAVIQ.PHR, stands for the whole set; the others are not looked for.
    return menuStart && !SamePlace(current, programFolder) &&
           QFileInfo(QDir(programFolder).filePath(SampleFiles().front())).isFile();
}

std::optional<QString> PrepareOwnFolder(const QString& folder, const QString& programFolder) {
    // mkpath also succeeds when the folder is already there, so this may run again; it then adds
    // whichever samples are absent, including ones the user deleted.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        return QStringLiteral("Could not create the folder %1.").arg(folder);
    }
    for (const QString& name : SampleFiles()) {
        CopySample(QDir(programFolder).filePath(name), QDir(folder).filePath(name));
    }
    return std::nullopt;
}

} // namespace taviq::app
