// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/desktop_entry_text.h"

namespace taviq::installer {

namespace {

// Builds the text of launcher, folder and menu files as strings and leaves writing them to the
// caller. The key=value texts start from one shared header and add their lines in a fixed order,
// with names, paths and comments passed through string escaping on the way. A command argument
// gets an inner layer of quoting before that. The menu text is XML instead, so its names go
// through HTML escaping, which turns characters such as & and < into entities.
QString EscapeXml(const QString& text) {
    return text.toHtmlEscaped();
}

QString EntryHeader(const QString& type, const QString& name) {
    return QStringLiteral("[Desktop Entry]\nType=") + type + QStringLiteral("\nName=") + EscapeDesktopString(name) +
           u'\n';
}

// An empty value drops the whole line, so no key is written with nothing after it.
QString OptionalLine(const char* key, const QString& value) {
    return value.isEmpty() ? QString() : QLatin1String(key) + u'=' + EscapeDesktopString(value) + u'\n';
}

QString DetailLines(const EntryDetails& details) {
    return OptionalLine("Comment", details.comment) + OptionalLine("StartupWMClass", details.windowClass);
}

} // namespace

// One pass over the input, so the backslashes it adds are not escaped again. Running a text
// through it twice would double them.
QString EscapeDesktopString(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Quoting must come before string escaping, because a reader undoes the two in the opposite order.
// For a$b the loop gives "a\$b" and the last step "a\\$b"; a single backslash ends up as four.
QString QuoteExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        } else if (c == u'%') {
            quoted += u'%'; // "%%" is a literal percent sign, not a field code
        }
        quoted += c;
    }
    quoted += u'"';
    return EscapeDesktopString(quoted);
}

QString ProgramEntryText(const QString& name, const QString& program, const QString& workingFolder, const QString& icon,
                         const EntryDetails& details) {
    // Unlike Icon, the Path line is written even when its value is empty. The literals after the
    // Exec and Path values begin with the newline that ends those lines.
    return EntryHeader(QStringLiteral("Application"), name) + OptionalLine("Icon", icon) + QStringLiteral("Exec=") +
           QuoteExecArgument(program) + QStringLiteral("\nPath=") + EscapeDesktopString(workingFolder) +
           QStringLiteral("\nTerminal=false\n") + DetailLines(details);
}

QString DocumentEntryText(const QString& name, const QString& document, const QString& workingFolder,
                          const EntryDetails& details) {
    // xdg-open stays outside the quotes: it is the command, and the quoted document is its one
    // argument.
    return EntryHeader(QStringLiteral("Application"), name) + QStringLiteral("Icon=x-office-document\nExec=xdg-open ") +
           QuoteExecArgument(document) + QStringLiteral("\nPath=") + EscapeDesktopString(workingFolder) +
           QStringLiteral("\nTerminal=false\n") + DetailLines(details);
}

QString DirectoryEntryText(const QString& name, const QString& icon) {
    return EntryHeader(QStringLiteral("Directory"), name) + OptionalLine("Icon", icon);
}

QString MergedMenuText(const QString& name, const QString& directoryFile, const QStringList& entryFiles) {
    // The outer menu carries the name of the menu to merge into, and the inner one is the submenu
    // that gets added.
    QString text = QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                                  "<Menu>\n"
                                  "  <Name>Applications</Name>\n"
                                  "  <Menu>\n"
                                  "    <Name>") +
                   EscapeXml(name) + QStringLiteral("</Name>\n    <Directory>") + EscapeXml(directoryFile) +
                   QStringLiteral("</Directory>\n    <Include>\n");
    // Items keep the order of the list; an empty list leaves an empty Include element.
    for (const QString& file : entryFiles) {
        text += QStringLiteral("      <Filename>") + EscapeXml(file) + QStringLiteral("</Filename>\n");
    }
    text += QStringLiteral("    </Include>\n  </Menu>\n</Menu>\n");
    return text;
}

} // namespace taviq::installer
