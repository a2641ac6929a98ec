// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_name_rules.h"

#include <QStringList>
#include <algorithm>

namespace taviq::textfiles {

namespace {

bool sameLetter(QChar a, QChar b) {
    return a == b || a.toLower() == b.toLower();
}

// Classic wildcard walk: on a mismatch, let the last '*' swallow one more character.
bool matchesWildcards(QStringView name, QStringView pattern) {
    qsizetype n = 0;
    qsizetype p = 0;
    // Index of the last '*' met, or -1 while there is none. Only that star is retried. With "a*bc"
    // on "abbc", the first 'b' matches but the second fails against 'c'; the star then takes one
    // 'b', and "bc" matches the rest.
    qsizetype starAt = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        // A '*' in the pattern is kept out of this comparison, so it stays a wildcard even when
        // the name itself holds a '*' at that place.
        if (p < pattern.size() && (pattern[p] == u'?' || (pattern[p] != u'*' && sameLetter(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match the empty run, anything else left means no match.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

QString NamePart(const QString& path) {
    // Without a '/', lastIndexOf gives -1, so the cut falls at 0 and the whole path is the name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString DirectoryPart(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString ExtensionOf(const QString& path) {
    const QString name = NamePart(path);
    // The folders are cut off first, so a full stop in a folder's name doesn't count. "a.tar.gz"
    // gives ".tar.gz".
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool HasWildcards(const QString& path) {
    return path.contains(u'*') || path.contains(u'?');
}

bool MatchesPattern(const QString& fileName, const QString& pattern) {
    if (pattern.contains(u';')) {
        // Empty parts are dropped, so a pattern of nothing but ";" matches no name. The parts hold
        // no ';', so the recursion goes one level deep.
        const QStringList alternatives = pattern.split(u';', Qt::SkipEmptyParts);
        return std::any_of(alternatives.begin(), alternatives.end(),
                           [&](const QString& alternative) { return MatchesPattern(fileName, alternative); });
    }
    if (matchesWildcards(fileName, pattern)) {
        return true;
    }
    // "NAME.*" matches NAME itself, so "*.*" matches a name without an extension too.
    return pattern.endsWith(QLatin1String(".*")) && !fileName.contains(u'.') &&
           matchesWildcards(fileName, QStringView(pattern).chopped(2));
}

QString JoinPath(const QString& directory, const QString& name) {
    // An empty directory gives the bare name; adding '/' would turn it into a path from the root.
    if (directory.isEmpty() || directory.endsWith(u'/')) {
        return directory + name;
    }
    return directory + u'/' + name;
}

} // namespace taviq::textfiles
