// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working folder of a command-line test: a temporary folder, emptied before each test,
// in which the whole program is run.

#include "support/process_run.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

namespace taviq::test {

class CommandFolder {
public:
    // The words every run begins with ("audio"), or none when each test names its command.
    explicit CommandFolder(QStringList command = {}) : m_command(std::move(command)) {}

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // The files in the folder, hidden ones too.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Removes the files the last test left; folders it made stay.
    void clear() const {
        for (const QString& name : files()) {
            QFile::remove(file(name));
        }
    }

    ProcessResult run(const QStringList& arguments, const QByteArray& input = {}) const {
        return runProcess(binPath("taviq"), m_command + arguments, m_dir.path(), input);
    }

private:
    QTemporaryDir m_dir;
    QStringList m_command;
};

} // namespace taviq::test
