#include "print_delete_run.h"

#include "common/dos_text.h"
#include "common/file_ops.h"
#include "print_tests_dialog.h"
#include "shell/command_window.h"
#include "settings/settings.h"
#include "text_printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace taviq::textfiles {

namespace {

constexpr int kTestSetTabSpacing = 900;
constexpr std::size_t kPrintedLineLength = 80;

struct FileKind {
    std::int16_t settings::ProgramSettings::*print;
    std::int16_t settings::ProgramSettings::*remove;
    const char* extension;
};

// In the order in which a set's files are printed and deleted.
constexpr FileKind kKinds[3] = {
    {&settings::ProgramSettings::PrintTestSheets, &settings::ProgramSettings::DeleteTestSheets, "TST"},
    {&settings::ProgramSettings::PrintAnswerSheets, &settings::ProgramSettings::DeleteAnswerSheets, "ANS"},
    {&settings::ProgramSettings::PrintCodeSources, &settings::ProgramSettings::DeleteCodeSources, "QST"},
};

// The set's file in the current directory, whatever the case of its name on disk.
QString testSetFile(const QString& baseName, const char* extension) {
    const QString name = QDir::current().absoluteFilePath(baseName + u'.' + QLatin1String(extension));
    return QFile::decodeName(QByteArray::fromStdString(common::FindFileAnyCase(QFile::encodeName(name).toStdString())));
}

void printFile(QWidget* mainWindow, const QString& path) {
    SetPrintTabSpacing(kTestSetTabSpacing);
    if (!QFileInfo(path).isFile()) {
        return;
    }
    std::optional<common::DosText> text = common::DosText::open(QFile::encodeName(path).toStdString());
    if (!text) {
        return;
    }
    if (!BeginPrintJob(mainWindow, QFileInfo(path).fileName())) {
        return;
    }
    while (!text->atEnd()) {
        const std::string line = text->readLine(kPrintedLineLength);
        PrintLine(QString::fromLatin1(line.data(), qsizetype(line.size())));
    }
    EndPrintJob();
    if (mainWindow) {
        mainWindow->activateWindow();
        mainWindow->setFocus();
    }
}

// A file marked read-only (no write permission for its owner or for this user) is one the
// user protected: it stays, as it would have on the old system.
void deleteFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)) {
        return;
    }
    QFile::remove(path);
}

} // namespace

void PrintDeleteRun(QWidget* mainWindow, const SelectedTestSets& sets, const settings::ProgramSettings& flags) {
    for (const QString& set : sets) {
        for (const FileKind& kind : kKinds) {
            if (flags.*kind.print) {
                printFile(mainWindow, testSetFile(set, kind.extension));
            }
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& set : sets) {
        for (const FileKind& kind : kKinds) {
            if (flags.*kind.remove) {
                deleteFile(testSetFile(set, kind.extension));
            }
        }
    }
    QApplication::restoreOverrideCursor();
}

void PrintDeleteCommand(shell::CommandWindow& window) {
    settings::ProgramSettings& settings = window.settingsStore().settings();
    SelectedTestSets sets;
    {
        PrintTestsDialog dialog(&window);
        dialog.loadFrom(settings);
        if (dialog.exec() != 1) {
            return;
        }
        dialog.storeTo(settings);
        sets = dialog.selectedTestSets();
    }
    window.settingsStore().setChanged();
    PrintDeleteRun(&window, sets, settings);
}

} // namespace taviq::textfiles
