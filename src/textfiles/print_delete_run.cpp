// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_delete_run.h"

#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/input_file.h"
#include "common/replace_together.h"
#include "common/text_encoding.h"
#include "file_dialog.h"
#include "pdf_writer.h"
#include "print_tests_dialog.h"
#include "settings/settings.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/wait_cursor.h"
#include "text_printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <string>

namespace taviq::textfiles {

namespace {

constexpr int kTestSetTabSpacing = 900;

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

// The set's file in its folder, whatever the case of its name on disk.
QString testSetFile(const QString& folder, const QString& baseName, const char* extension) {
    const QString name = QDir(folder).absoluteFilePath(baseName + u'.' + QLatin1String(extension));
    return QFile::decodeName(QByteArray::fromStdString(common::FindFileAnyCase(QFile::encodeName(name).toStdString())));
}

// The lines of a set's file, whole: the printer wraps those too long for the page. Nothing
// when the file is not there, or when it cannot be read, which is said.
std::optional<QStringList> printedLines(QWidget* mainWindow, const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    std::string bytes;
    if (const std::string refusal = common::ReadInputFile(
            QFile::encodeName(path).toStdString(), common::kDocumentFileLimit, common::InputContent::Text, bytes);
        !refusal.empty()) {
        shell::ShowMessageBox(mainWindow, QFile::decodeName(QByteArray::fromStdString(refusal)),
                              QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
        return std::nullopt;
    }
    // A sheet merged from a UTF-8 template is UTF-8 as a whole.
    const bool utf8 = common::DetectTextEncoding(bytes) == common::TextEncoding::Utf8;
    common::DosText text(std::move(bytes));
    QStringList lines;
    while (!text.atEnd()) {
        const std::string line = text.readLine(std::numeric_limits<std::size_t>::max());
        const auto size = qsizetype(line.size());
        lines.append(utf8 ? QString::fromUtf8(line.data(), size) : QString::fromLatin1(line.data(), size));
    }
    return lines;
}

void printFile(QWidget* mainWindow, const QString& path) {
    SetPrintTabSpacing(kTestSetTabSpacing);
    const std::optional<QStringList> lines = printedLines(mainWindow, path);
    if (!lines || !BeginPrintJob(mainWindow, QFileInfo(path).fileName())) {
        return;
    }
    for (const QString& line : *lines) {
        PrintLine(line);
    }
    EndPrintJob();
    if (mainWindow) {
        mainWindow->activateWindow();
        mainWindow->setFocus();
    }
}

void appendFile(QWidget* mainWindow, QList<QStringList>& texts, const QString& path) {
    if (std::optional<QStringList> lines = printedLines(mainWindow, path)) {
        texts.append(std::move(*lines));
    }
}

// Writes one PDF unless it would be empty; false when it could not be written.
bool writePdf(QWidget* mainWindow, const QString& path, const QList<QStringList>& texts) {
    if (texts.isEmpty()) {
        return true;
    }
    PdfOptions options;
    options.title = QFileInfo(path).fileName();
    options.paper = LocalePaperSize();
    options.tabSpacing = kTestSetTabSpacing;
    const QString error = WritePdf(path, texts, options);
    if (!error.isEmpty()) {
        shell::ShowMessageBox(mainWindow, error, QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
        return false;
    }
    return true;
}

// True when every PDF the run should make was written whole. A run that finds no file to
// put in any PDF says so, rather than ending as if it had written them.
bool writePdfs(QWidget* mainWindow, const SelectedTestSets& sets, const settings::ProgramSettings& flags,
               const TestSetOutput& output, const QString& folder) {
    const shell::WaitCursor wait;
    bool written = true;
    bool anyFile = false;
    if (output.kind == TestSetOutput::PdfPerSet) {
        for (const QString& set : sets) {
            QList<QStringList> texts;
            for (const FileKind& kind : kKinds) {
                if (flags.*kind.print) {
                    appendFile(mainWindow, texts, testSetFile(folder, set, kind.extension));
                }
            }
            anyFile = anyFile || !texts.isEmpty();
            written = writePdf(mainWindow, QDir(output.path).filePath(set + QStringLiteral(".pdf")), texts) && written;
        }
    } else {
        QList<QStringList> texts;
        for (const FileKind& kind : kKinds) {
            for (const QString& set : sets) {
                if (flags.*kind.print) {
                    appendFile(mainWindow, texts, testSetFile(folder, set, kind.extension));
                }
            }
        }
        anyFile = !texts.isEmpty();
        written = writePdf(mainWindow, output.path, texts);
    }
    if (!anyFile) {
        shell::ShowMessageBox(mainWindow,
                              QStringLiteral("None of the files to print was found in %1: no PDF file was written.")
                                  .arg(QDir::toNativeSeparators(folder)),
                              QStringLiteral("Error"), shell::MbOk | shell::MbIconExclamation);
    }
    return written;
}

// The class PDF's first name: the sets' common beginning (TEMPLAT for TEMPLATA to TEMPLATE).
QString classPdfName(const SelectedTestSets& sets) {
    QString common = sets.empty() ? QString() : *sets.begin();
    for (const QString& set : sets) {
        qsizetype length = 0;
        while (length < common.size() && length < set.size() && common[length] == set[length]) {
            ++length;
        }
        common.truncate(length);
    }
    if (sets.size() > 1 && common.isEmpty()) {
        common = QStringLiteral("CLASS");
    }
    return common + QStringLiteral(".pdf");
}

// Asks where the PDF files go, starting in the sets' folder; nothing on Cancel. The file
// name dialog walks the current directory as it shows folders: the working folder is put
// back when it ends.
std::optional<TestSetOutput> choosePdfPlace(QWidget* owner, TestSetOutput::Kind kind, const SelectedTestSets& sets,
                                            const QString& folder) {
    const QString working = QDir::currentPath();
    struct KeepWorkingFolder {
        const QString& path;
        ~KeepWorkingFolder() { QDir::setCurrent(path); }
    } keep{working};
    TestSetOutput output;
    output.kind = kind;
    std::optional<QString> path;
    if (kind == TestSetOutput::PdfPerSet) {
        path = FileNameDialog::getFileName(owner, FileDialogForm::Folder, QStringLiteral("Folder for the PDF files"),
                                           help::HcPdfFolder, QDir(folder).absolutePath() + u'/');
    } else {
        path = FileNameDialog::getFileName(owner, FileDialogForm::Save, QStringLiteral("Save class PDF"),
                                           help::HcClassPdf, QDir(folder).filePath(classPdfName(sets)));
    }
    if (!path) {
        return std::nullopt;
    }
    output.path = *path;
    return output;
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

void PrintDeleteRun(QWidget* mainWindow, const SelectedTestSets& sets, const settings::ProgramSettings& flags,
                    const TestSetOutput& output, const QString& setsFolder) {
    const QString folder = setsFolder.isEmpty() ? QDir::currentPath() : setsFolder;
    // A set that a killed run left half replaced is completed before it is printed or deleted.
    common::CompleteInterruptedReplacements(QFile::encodeName(folder).toStdString());
    if (output.kind == TestSetOutput::Printer) {
        for (const QString& set : sets) {
            for (const FileKind& kind : kKinds) {
                if (flags.*kind.print) {
                    printFile(mainWindow, testSetFile(folder, set, kind.extension));
                }
            }
        }
    } else if (!writePdfs(mainWindow, sets, flags, output, folder)) {
        return;
    }
    const shell::WaitCursor wait;
    for (const QString& set : sets) {
        for (const FileKind& kind : kKinds) {
            if (flags.*kind.remove) {
                deleteFile(testSetFile(folder, set, kind.extension));
            }
        }
    }
}

void PrintDeleteCommand(shell::CommandWindow& window) {
    settings::ProgramSettings& settings = window.settingsStore().settings();
    SelectedTestSets sets;
    QString folder;
    TestSetOutput::Kind kind = TestSetOutput::Printer;
    {
        PrintTestsDialog dialog(&window);
        dialog.loadFrom(settings);
        if (dialog.exec() != shell::IdOk) {
            return;
        }
        dialog.storeTo(settings);
        sets = dialog.selectedTestSets();
        folder = dialog.directory();
        kind = dialog.outputKind();
    }
    window.settingsStore().setChanged();
    TestSetOutput output;
    const bool anyPrinted = settings.PrintTestSheets || settings.PrintAnswerSheets || settings.PrintCodeSources;
    if (kind != TestSetOutput::Printer && anyPrinted && !sets.empty()) {
        const std::optional<TestSetOutput> place = choosePdfPlace(&window, kind, sets, folder);
        if (!place) {
            return;
        }
        output = *place;
    }
    PrintDeleteRun(&window, sets, settings, output, folder);
}

} // namespace taviq::textfiles
