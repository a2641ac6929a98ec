#pragma once
// Helpers of the checker tests: script text written to a temporary file and checked.

#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <initializer_list>

#include "script/script_check.h"
#include "support/file_bytes.h"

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

inline script::ScriptCheck checkBytes(Checker checker, const QByteArray& bytes, const char* name = "CHECK.TXT") {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(name).toStdString();
    writeBytes(file, bytes);
    return checker(file);
}

inline QByteArray errorLine(const script::ScriptCheck& check) {
    return QByteArray::fromStdString(check.Result.ErrorLine);
}

} // namespace taviq::test
