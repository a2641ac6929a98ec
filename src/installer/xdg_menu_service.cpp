#include "installer/xdg_menu_service.h"

#include "installer/any_case_lookup.h"
#include "installer/desktop_entry_text.h"
#include "installer/program_group_conversation.h"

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
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
    return writeGroupMenu();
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
        // A program's picture, as a program file once carried its icon, stands beside it.
        const QString icon = ExistingFile(file + QStringLiteral(".png"));
        text = ProgramEntryText(title, file, info.path(), QFileInfo(icon).isFile() ? icon : QString());
    } else {
        text = DocumentEntryText(title, file, info.path());
    }
    return WriteTextFile(itemFile(title), text) && writeGroupMenu();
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
