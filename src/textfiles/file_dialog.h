// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one file-choosing dialog of the program. The user types a name, a pattern or a
// folder, or walks the folder list; the folder it shows last stays the program's current
// directory, which the test set commands rely on. The chosen path keeps the case the user
// gave it: names on this file system are case-sensitive.

#include "help/help_dialog.h"

#include <QList>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace taviq::textfiles {

enum class FileDialogForm {
    Open,   // 32515 "File Open": file list and folder list
    Save,   // 32516 "File Save As": folder list only
    Folder, // "Choose Folder": the folder list; OK with no name chooses the folder shown
};

class FileNameDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileNameDialog)

public:
    // start: the name or pattern to begin with ("*.QST", a file's path, or empty).
    // caption: replaces the form's own caption when not empty.
    FileNameDialog(QWidget* owner, FileDialogForm form, const QString& caption, help::HelpContext helpContext,
                   const QString& start);
    ~FileNameDialog() override;

    // The chosen full path, after the dialog ended with OK (1).
    QString filePath() const { return m_chosenPath; }

    // Shows the dialog modally (or takes the answer queued for tests): the chosen full
    // path, or nothing on Cancel.
    static std::optional<QString> getFileName(QWidget* owner, FileDialogForm form, const QString& caption,
                                              help::HelpContext helpContext, const QString& start);

    void accept() override; // OK: choose, navigate, or beep

private:
    QVBoxLayout* buildFields();
    QVBoxLayout* buildButtons();
    void connectControls();
    void showStart(const QString& start);
    void chooseFolder();
    bool refreshLists(const QString& path);
    bool fillFileList(const QString& directory, const QString& namePattern);
    void showDirectory(const QString& directory);
    void showPathName();
    void fileSelected();
    void fileDoubleClicked();
    void directorySelected();
    void directoryDoubleClicked();
    QString selectedDirectoryPath() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    FileDialogForm m_form;
    QString m_pathName;
    QString m_defaultExtension;
    QString m_namePattern; // the name part typed or given: a file name or a pattern such as *.QST
    QString m_directory;   // the folder shown, in full
    QString m_chosenPath;

    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_directoryText = nullptr;
    QListWidget* m_fileList = nullptr; // open form only
    QListWidget* m_directoryList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// For tests of the commands that ask for a file: answers queued here are taken, in order,
// instead of showing the dialog; an empty answer is Cancel. Each question is recorded.
struct FileDialogRecord {
    FileDialogForm form = FileDialogForm::Open;
    QString caption;
    help::HelpContext helpContext{};
    QString start;
};
namespace file_dialog_testing {
void setNextFileName(const QString& path);
void clear();
const QList<FileDialogRecord>& asked();
} // namespace file_dialog_testing

} // namespace taviq::textfiles
