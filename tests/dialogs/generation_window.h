// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command window as the tests of the generation dialogs and commands use it: the
// generation commands wired, on a settings file in a fresh temporary folder of the test's own.

#include "dialogs/generation_commands.h"
#include "support/command_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

namespace taviq::test {

// The path as the core and the settings record take it.
inline std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

class GenerationWindow {
public:
    // Current: the folder is the current one while the window lives, so that the names the
    // commands derive land in it.
    enum class Folder { Kept, Current };
    // Apart: TAVIQ.INI lives in a folder of its own, so that the folder holds only the
    // files the test puts or expects there.
    enum class Settings { InFolder, Apart };

    explicit GenerationWindow(Folder folder = Folder::Kept, Settings settings = Settings::InFolder) {
        if (folder == Folder::Current) {
            m_previousFolder = QDir::currentPath();
            QDir::setCurrent(m_dir.path());
        }
        if (settings == Settings::Apart) {
            m_settingsDir.emplace();
        }
        const QString settingsFile = (m_settingsDir ? *m_settingsDir : m_dir).filePath(QStringLiteral("TAVIQ.INI"));
        m_window = std::make_unique<CommandTable>(localPath(settingsFile));
        dialogs::WireGenerationCommands(*m_window);
    }

    // The window goes first, then the current folder is given back before the folder is removed.
    ~GenerationWindow() {
        m_window.reset();
        if (!m_previousFolder.isEmpty()) {
            QDir::setCurrent(m_previousFolder);
        }
    }

    GenerationWindow(const GenerationWindow&) = delete;
    GenerationWindow& operator=(const GenerationWindow&) = delete;

    CommandTable& window() { return *m_window; }
    settings::ProgramSettings& settings() { return m_window->settingsStore().settings(); }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
    std::optional<QTemporaryDir> m_settingsDir;
    QString m_previousFolder;
    std::unique_ptr<CommandTable> m_window;
};

} // namespace taviq::test
