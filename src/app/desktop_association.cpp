// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_association.h"

#include "common/input_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <string>

namespace taviq::app {

namespace {

using Group = QHash<QString, QString>;

// Desktop entries with their translations and mimeapps.list stay far below this.
constexpr std::uint64_t kKeyFileLimit = std::uint64_t{4} << 20;

// Backslash escapes of a key file's string values; any other escape is kept as written,
// so that an Exec line with a single backslash before a quote still reads as meant.
QString unescapeValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            out += u'\\';
            out += next;
        }
    }
    return out;
}

// The named groups of a key file (desktop entry or mimeapps.list); other groups are skipped.
QHash<QString, Group> readKeyFile(const QString& path, const QStringList& wanted) {
    QHash<QString, Group> groups;
    std::string bytes;
    if (!common::ReadInputFile(QFile::encodeName(path).toStdString(), kKeyFileLimit, common::InputContent::Text, bytes)
             .empty()) {
        return groups;
    }
    Group* current = nullptr;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const QString line = QString::fromUtf8(bytes.data() + start, qsizetype(end - start)).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2);
            current = wanted.contains(name) ? &groups[name] : nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current && equals > 0) {
            const QString key = line.left(equals).trimmed();
            if (!current->contains(key)) {
                current->insert(key, unescapeValue(QStringView(line).mid(equals + 1).trimmed()));
            }
        }
    }
    return groups;
}

QStringList splitList(const QString& value) {
    QStringList items;
    for (const QString& item : value.split(u';', Qt::SkipEmptyParts)) {
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) {
            items << trimmed;
        }
    }
    return items;
}

// A program named in an Exec or TryExec value: a full path, or a name looked up in PATH.
QString resolveProgram(const QString& program) {
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isAbsolute() && info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

struct MimeAppsList {
    QHash<QString, QStringList> defaults;
    QHash<QString, QStringList> added;
    QHash<QString, QStringList> removed;
};

// The mimeapps.list files, most important first: per folder the lists of the current
// desktops before the common one, the user's configuration before the system's, then the
// lists kept with the installed applications (and their older name, defaults.list).
QList<MimeAppsList> readMimeAppsLists(const QStringList& applicationDirs) {
    QStringList desktops;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        desktops << desktop.toLower();
    }
    QStringList files;
    auto addFolder = [&](const QString& dir, bool withDefaultsList) {
        for (const QString& desktop : desktops) {
            files << dir + u'/' + desktop + QStringLiteral("-mimeapps.list");
        }
        files << dir + QStringLiteral("/mimeapps.list");
        if (withDefaultsList) {
            files << dir + QStringLiteral("/defaults.list");
        }
    };
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        addFolder(dir, false);
    }
    for (const QString& dir : applicationDirs) {
        addFolder(dir, true);
    }

    const QStringList wanted{QStringLiteral("Default Applications"), QStringLiteral("Added Associations"),
                             QStringLiteral("Removed Associations")};
    QList<MimeAppsList> lists;
    for (const QString& path : files) {
        const QHash<QString, Group> groups = readKeyFile(path, wanted);
        if (groups.isEmpty()) {
            continue;
        }
        MimeAppsList list;
        for (auto [group, target] :
             {std::pair{&wanted[0], &list.defaults}, {&wanted[1], &list.added}, {&wanted[2], &list.removed}}) {
            const Group entries = groups.value(*group);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                target->insert(it.key(), splitList(it.value()));
            }
        }
        lists << list;
    }
    return lists;
}

class Applications {
public:
    Applications() {
        for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            m_dirs << QDir::cleanPath(dir + QStringLiteral("/applications"));
        }
        // A desktop entry's id is its path below an applications folder, '/' written as '-';
        // the first folder that has an id hides the same id in later ones.
        for (const QString& dir : m_dirs) {
            QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QString id = QDir(dir).relativeFilePath(path);
                id.replace(u'/', u'-');
                if (!m_paths.contains(id)) {
                    m_paths.insert(id, path);
                    m_order << id;
                }
            }
        }
    }

    const QStringList& dirs() const { return m_dirs; }

    // The command of an installed, usable application entry.
    std::optional<ProgramCommand> command(const QString& id, const QString& filePath) const {
        const QString path = m_paths.value(id);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        const Group entry = readEntry(path);
        if (entry.value(QStringLiteral("Type")) != QStringLiteral("Application") ||
            entry.value(QStringLiteral("Hidden")) == QStringLiteral("true")) {
            return std::nullopt;
        }
        if (const QString tryExec = entry.value(QStringLiteral("TryExec"));
            !tryExec.isEmpty() && resolveProgram(tryExec).isEmpty()) {
            return std::nullopt;
        }
        QStringList arguments =
            ExpandExecLine(entry.value(QStringLiteral("Exec")), filePath, entry.value(QStringLiteral("Name")),
                           entry.value(QStringLiteral("Icon")), path);
        if (arguments.isEmpty()) {
            return std::nullopt;
        }
        if (entry.value(QStringLiteral("Terminal")) == QStringLiteral("true")) {
            // A program for a terminal gets one, as the desktop's own launcher would give it.
            arguments = QStringList{QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")} + arguments;
        }
        const QString program = resolveProgram(arguments.takeFirst());
        if (program.isEmpty()) {
            return std::nullopt;
        }
        return ProgramCommand{program, arguments};
    }

    // The ids of the applications that declare the type, in the order of their folders.
    // Every entry is read once, the first time a type is asked for.
    QStringList declaring(const QString& type) {
        if (m_declared.isEmpty()) {
            for (const QString& id : std::as_const(m_order)) {
                m_declared << splitList(readEntry(m_paths.value(id)).value(QStringLiteral("MimeType")));
            }
        }
        QStringList ids;
        for (qsizetype i = 0; i < m_order.size(); ++i) {
            if (m_declared[i].contains(type)) {
                ids << m_order[i];
            }
        }
        return ids;
    }

private:
    static Group readEntry(const QString& path) {
        return readKeyFile(path, {QStringLiteral("Desktop Entry")}).value(QStringLiteral("Desktop Entry"));
    }

    QStringList m_dirs;
    QHash<QString, QString> m_paths;
    QStringList m_order;
    QList<QStringList> m_declared; // the MimeType list of each entry of m_order
};

// A field code inside an argument ("--file=%f"); codes that have no meaning here vanish.
QString expandInside(const QString& argument, const QString& filePath, const QString& url, const QString& name,
                     const QString& entryPath, bool& fileUsed) {
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            out += argument[i];
            continue;
        }
        switch (argument[++i].unicode()) {
        case '%':
            out += u'%';
            break;
        case 'f':
        case 'F':
            out += filePath;
            fileUsed = true;
            break;
        case 'u':
        case 'U':
            out += url;
            fileUsed = true;
            break;
        case 'c':
            out += name;
            break;
        case 'k':
            out += entryPath;
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

QStringList ExpandExecLine(const QString& exec, const QString& filePath, const QString& name, const QString& icon,
                           const QString& entryPath) {
    // Split into arguments: blanks separate them; double quotes enclose one, inside which a
    // backslash takes the next ", `, $ or \ literally.
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                word += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inWord) {
                words << word;
                word.clear();
                inWord = false;
            }
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        return {};
    }
    if (inWord) {
        words << word;
    }

    const QString url = QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded);
    bool fileUsed = false;
    QStringList arguments;
    for (const QString& w : std::as_const(words)) {
        if (w == QStringLiteral("%i")) {
            if (!icon.isEmpty()) {
                arguments << QStringLiteral("--icon") << icon;
            }
            continue;
        }
        const QString expanded = expandInside(w, filePath, url, name, entryPath, fileUsed);
        if (!expanded.isEmpty() || !w.contains(u'%')) {
            arguments << expanded;
        }
    }
    if (arguments.isEmpty()) {
        return {};
    }
    if (!fileUsed) {
        arguments << filePath;
    }
    return arguments;
}

std::optional<ProgramCommand> AssociatedProgramCommand(const QString& filePath) {
    const QMimeDatabase database;
    const QMimeType mimeType = database.mimeTypeForFile(filePath);
    QStringList types{mimeType.name()};
    types << mimeType.aliases() << mimeType.allAncestors();
    types.removeDuplicates();

    Applications applications;
    const QList<MimeAppsList> lists = readMimeAppsLists(applications.dirs());
    auto firstUsable = [&](const QStringList& ids) -> std::optional<ProgramCommand> {
        for (const QString& id : ids) {
            if (auto command = applications.command(id, filePath)) {
                return command;
            }
        }
        return std::nullopt;
    };

    for (const QString& type : std::as_const(types)) {
        for (const MimeAppsList& list : lists) {
            if (auto command = firstUsable(list.defaults.value(type))) {
                return command;
            }
        }
        // No default: the associations the lists add, then the applications that declare
        // the type, leaving out those that a list (or a more important one) removes.
        QSet<QString> removed;
        QStringList candidates;
        for (const MimeAppsList& list : lists) {
            for (const QString& id : list.removed.value(type)) {
                removed.insert(id);
            }
            for (const QString& id : list.added.value(type)) {
                if (!removed.contains(id)) {
                    candidates << id;
                }
            }
        }
        if (auto command = firstUsable(candidates)) {
            return command;
        }
        candidates.clear();
        for (const QString& id : applications.declaring(type)) {
            if (!removed.contains(id)) {
                candidates << id;
            }
        }
        if (auto command = firstUsable(candidates)) {
            return command;
        }
    }
    return std::nullopt;
}

} // namespace taviq::app
