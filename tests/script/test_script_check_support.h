// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the checker tests: script text written to a temporary file and checked.

#include "script/script_check.h"
#include "script/script_files.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <initializer_list>

namespace taviq::test {

// Lines joined by CR LF, the last one without a line end, as the default files are written.
inline QByteArray dos(std::initializer_list<QByteArray> lines) {
    QByteArray text;
    for (const QByteArray& line : lines) {
        if (&line != lines.begin()) {
            text += "\r\n";
        }
        text += line;
    }
    return text;
}

using Checker = script::ScriptCheck (*)(const std::filesystem::path&);

// The checker a test table names in its "checker" column: "topics" or "phrases".
inline Checker checkerNamed(const QString& name) {
    return name == "topics" ? Checker(script::CheckTopicsFile) : Checker(script::CheckPhraseFile);
}

inline script::ScriptCheck checkBytes(Checker checker, const QByteArray& bytes, const char* name = "CHECK.TXT") {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(name).toStdString();
    writeBytes(file, bytes);
    return checker(file);
}

inline QByteArray errorLine(const script::ScriptCheck& check) {
    return QByteArray::fromStdString(check.Result.ErrorLine);
}

// The default script the program writes for a new user, from the string table.
inline QByteArray defaultScript(int firstStringId) {
    return QByteArray::fromStdString(script::DefaultScriptText(firstStringId));
}

// The scripts shipped with the program whose names match the pattern.
inline QStringList shippedScripts(const QString& pattern) {
    return QDir(distPath({})).entryList({pattern}, QDir::Files);
}

// The scripts the checker finds fault with, each as "NAME:LINE".
inline QStringList faultyShippedScripts(Checker checker, const QStringList& names) {
    QStringList faulty;
    for (const QString& name : names) {
        const script::ScriptCheck check = checker(distPath(name).toStdString());
        if (check.Result.ErrorCode != 0) {
            faulty << name + u':' + QString::number(check.LineNumber);
        }
    }
    return faulty;
}

} // namespace taviq::test
