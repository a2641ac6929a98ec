// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/xdg_menu_service.h"

#include "installer/any_case_lookup.h"
#include "installer/desktop_entry_text.h"
#include "installer/program_group_conversation.h"
#include "installer/small_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace taviq::installer {

namespace {

const QString Vendor = QStringLiteral("taviq-");

// A name as a part of a file name: lower-case letters and digits, anything else a "-".
QString FileNamePart(const QString& name) {
    QString part;
    for (const QChar c : name.toLower()) {
        part += (c.isDigit() || (c >= u'a' && c <= u'z')) && c.unicode() < 128 ? c : u'-';
    }
    return part;
}

bool WriteTextFile(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // The menu's own names: a link standing there, to a file outside or to none, is replaced
    // as a link, never written through.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The items that TINSTALL makes, as the desktop describes them. They carry no categories: the
// group's menu file takes them by name, and a category would put them under that category's
// menu as well (Network under Internet).
EntryDetails DetailsOf(const QString& title) {
    if (title.compare(u"TAVIQ", Qt::CaseInsensitive) == 0) {
        // Qt names the class of a program's windows after its application name.
        return {QStringLiteral("Practice QSOs and written code tests for Morse code"), QStringLiteral("Taviq")};
    }
    if (title.compare(u"TAVIQ.WRI", Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("Read me first: what Taviq does and how to start"), {}};
    }
    return {};
}

// A command line names one file; whatever its case on disk, it names the file that is there.
QString ExistingFile(const QString& path) {
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QFileInfo info(path);
    const QString name = FindNameAnyCase(info.path(), info.fileName());
    return name.isEmpty() ? path : QDir(info.path()).filePath(name);
}

// No desktop here opens a Write document: where its HTML copy stands beside it, the item
// opens that in the desktop's browser instead.
QString ViewableDocument(const QString& document) {
    const QFileInfo info(document);
    if (info.suffix().compare(u"wri", Qt::CaseInsensitive) != 0) {
        return document;
    }
    const QString html = FindNameAnyCase(info.path(), info.completeBaseName() + QStringLiteral(".html"));
    return html.isEmpty() ? document : QDir(info.path()).filePath(html);
}

// The value of `key` in the desktop entry `text`, with the string escapes undone.
QString EntryValue(const QString& text, const QString& key) {
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(key + u'=')) {
            QString value;
            const QString raw = line.mid(key.size() + 1);
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] == u'\\' && i + 1 < raw.size()) {
                    const QChar c = raw[++i];
                    value += c == u'n' ? u'\n' : c == u't' ? u'\t' : c == u'r' ? u'\r' : c;
                } else {
                    value += raw[i];
                }
            }
            return value;
        }
    }
    return {};
}

} // namespace

XdgMenuService::XdgMenuService(const QString& dataHome, const QString& configHome, QObject* parent)
    : ProgramGroupServer(parent), m_applications(QDir(dataHome).filePath(QStringLiteral("applications"))),
      m_directories(QDir(dataHome).filePath(QStringLiteral("desktop-directories"))),
      m_mergedMenus(QDir(configHome).filePath(QStringLiteral("menus/applications-merged"))) {}

void XdgMenuService::initiate(ProgramGroupConversation& client, const QString& service, const QString& topic) {
    if (service.compare(u"PROGMAN", Qt::CaseInsensitive) != 0 || topic.compare(u"PROGMAN", Qt::CaseInsensitive) != 0 ||
        !foldersWritable()) {
        return;
    }
    m_client = &client;
    answerInitiate(client);
}

void XdgMenuService::execute(ProgramGroupConversation& client, const QString& command) {
    if (&client != m_client) {
        return;
    }
    postAcknowledgement(client, carryOut(command));
}

void XdgMenuService::terminate(ProgramGroupConversation& client) {
    if (&client != m_client) {
        return;
    }
    m_client = nullptr;
    postTerminate(client);
}

bool XdgMenuService::foldersWritable() const {
    for (const QString& folder : {m_applications, m_directories, m_mergedMenus}) {
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
            return false;
        }
    }
    return true;
}

bool XdgMenuService::carryOut(const QString& command) {
    static const QRegularExpression form(QStringLiteral("^\\[(\\w+)\\((.*)\\)\\]$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(command);
    if (!match.hasMatch()) {
        return false;
    }
    const QString verb = match.captured(1).toLower();
    const QString arguments = match.captured(2);
    const QString first = arguments.section(u',', 0, 0);
    if (verb == u"creategroup") {
        return createGroup(first);
    }
    if (verb == u"showgroup") {
        return showGroup(first);
    }
    if (verb == u"replaceitem") {
        return replaceItem(arguments);
    }
    if (verb == u"additem") {
        // The title is the last argument, so that a comma in a folder name stays in the path.
        const qsizetype comma = arguments.lastIndexOf(u',');
        return comma > 0 && addItem(arguments.left(comma), arguments.mid(comma + 1));
    }
    return false;
}

bool XdgMenuService::createGroup(const QString& name) {
    if (name.isEmpty() || !WriteTextFile(directoryFile(name), DirectoryEntryText(name))) {
        return false;
    }
    m_group = name;
    linkPrefixedMergedFolders();
    return writeGroupMenu();
}

void XdgMenuService::linkPrefixedMergedFolders() const {
    QStringList configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    if (configDirs.isEmpty()) {
        configDirs = {QStringLiteral("/etc/xdg")};
    }
    const QDir menus = QFileInfo(m_mergedMenus).dir();
    for (const QString& folder : configDirs) {
        const QStringList prefixed =
            QDir(QDir(folder).filePath(QStringLiteral("menus"))).entryList({QStringLiteral("?*-applications.menu")});
        for (const QString& menu : prefixed) {
            const QString link = menus.filePath(menu.chopped(5) + QStringLiteral("-merged"));
            if (!QFileInfo(link).isSymLink() && !QFileInfo::exists(link)) {
                // A link that cannot be made leaves that desktop without the group, as before.
                QFile::link(QFileInfo(m_mergedMenus).fileName(), link);
            }
        }
    }
}

bool XdgMenuService::showGroup(const QString& name) {
    if (name.isEmpty() || !QFileInfo::exists(directoryFile(name))) {
        return false;
    }
    m_group = name;
    return true;
}

bool XdgMenuService::replaceItem(const QString& title) {
    if (m_group.isEmpty() || title.isEmpty() || !QFileInfo::exists(itemFile(title))) {
        return false;
    }
    return QFile::remove(itemFile(title)) && writeGroupMenu();
}

bool XdgMenuService::addItem(const QString& commandLine, const QString& title) {
    if (m_group.isEmpty() || title.isEmpty() || commandLine.isEmpty()) {
        return false;
    }
    const QString file = ExistingFile(commandLine);
    const QFileInfo info(file);
    QString text;
    if (info.isFile() && info.isExecutable()) {
        // A program's picture, as a program file once carried its icon, stands beside it; the
        // group shows it too.
        QString icon = ExistingFile(file + QStringLiteral(".png"));
        if (!QFileInfo(icon).isFile()) {
            icon.clear();
        } else if (!WriteTextFile(directoryFile(m_group), DirectoryEntryText(m_group, icon))) {
            return false;
        }
        text = ProgramEntryText(title, file, info.path(), icon, DetailsOf(title));
    } else {
        text = DocumentEntryText(title, ViewableDocument(file), info.path(), DetailsOf(title));
    }
    return WriteTextFile(itemFile(title), text) && writeGroupMenu();
}

bool XdgMenuService::removeItemsIn(const QString& folder, QStringList* removed) {
    const auto samePlace = [](const QString& a, const QString& b) {
        const QString canonicalA = QFileInfo(a).canonicalFilePath();
        return QDir::cleanPath(a) == QDir::cleanPath(b) ||
               (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath());
    };
    bool removedAll = true;
    const QStringList menus = QDir(m_mergedMenus).entryList({Vendor + QStringLiteral("*.menu")}, QDir::Files);
    for (const QString& menu : menus) {
        const QString group = menu.mid(Vendor.size()).chopped(5);
        const QString prefix = Vendor + group + u'-';
        const QStringList items =
            QDir(m_applications).entryList({prefix + QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        qsizetype left = items.size();
        for (const QString& item : items) {
            const QString path = QDir(m_applications).filePath(item);
            const QString workingFolder = EntryValue(QString::fromUtf8(readSmallFile(path)), QStringLiteral("Path"));
            if (workingFolder.isEmpty() || !samePlace(workingFolder, folder)) {
                continue;
            }
            if (QFile::remove(path)) {
                --left;
                if (removed) {
                    removed->append(path);
                }
            } else {
                removedAll = false;
            }
        }
        // A group left without items goes too; one with items of another copy stays.
        const QString directory = QDir(m_directories).filePath(Vendor + group + QStringLiteral(".directory"));
        const QString menuPath = QDir(m_mergedMenus).filePath(menu);
        if (left == 0 && items.size() > 0) {
            for (const QString& path : {menuPath, directory}) {
                if (QFileInfo::exists(path) && !QFile::remove(path)) {
                    removedAll = false;
                } else if (removed) {
                    removed->append(path);
                }
            }
        } else if (left < items.size()) {
            const QStringList kept =
                QDir(m_applications).entryList({prefix + QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
            const QString name = EntryValue(QString::fromUtf8(readSmallFile(directory)), QStringLiteral("Name"));
            removedAll = WriteTextFile(menuPath, MergedMenuText(name.isEmpty() ? group : name,
                                                                QFileInfo(directory).fileName(), kept)) &&
                         removedAll;
        }
    }
    removeEmptyMenuFolders();
    return removedAll;
}

void XdgMenuService::removeEmptyMenuFolders() const {
    // rmdir takes only an empty folder: one that holds anything of another program stays.
    QDir().rmdir(m_directories);
    if (!QDir().rmdir(m_mergedMenus)) {
        return;
    }
    // The links that gave prefixed desktops the merged folder lead nowhere now.
    const QDir menus = QFileInfo(m_mergedMenus).dir();
    const QString merged = QFileInfo(m_mergedMenus).fileName();
    for (const QString& link : menus.entryList({QStringLiteral("*-merged")}, QDir::System | QDir::Files)) {
        const QString path = menus.filePath(link);
        if (QFileInfo(path).isSymLink() && QFile::symLinkTarget(path) == menus.filePath(merged)) {
            QFile::remove(path);
        }
    }
    QDir().rmdir(menus.path());
}

// A menu file is small; one that is not is none of ours.
QByteArray XdgMenuService::readSmallFile(const QString& path) {
    return ReadSmallFile(path, 65536, Links::Refuse).value_or(QByteArray());
}

bool XdgMenuService::writeGroupMenu() {
    const QString prefix = Vendor + FileNamePart(m_group) + u'-';
    const QStringList items =
        QDir(m_applications).entryList({prefix + QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    const QString menu = QDir(m_mergedMenus).filePath(Vendor + FileNamePart(m_group) + QStringLiteral(".menu"));
    return WriteTextFile(menu, MergedMenuText(m_group, QFileInfo(directoryFile(m_group)).fileName(), items));
}

QString XdgMenuService::directoryFile(const QString& group) const {
    return QDir(m_directories).filePath(Vendor + FileNamePart(group) + QStringLiteral(".directory"));
}

QString XdgMenuService::itemFile(const QString& title) const {
    return QDir(m_applications)
        .filePath(Vendor + FileNamePart(m_group) + u'-' + FileNamePart(title) + QStringLiteral(".desktop"));
}

} // namespace taviq::installer
