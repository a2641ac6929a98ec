// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_dialog.h"

#include "common/file_ops.h"
#include "directory_list.h"
#include "file_name_rules.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviq::textfiles {

namespace {

// A path as long as the system takes (PATH_MAX less its terminating zero).
constexpr int kNameLength = 4095;

// Answers that getFileName gives instead of opening a dialog, first in, first out. The list is
// created on first use, so it does not depend on the order in which other statics are set up.
QList<QString>& queuedAnswers() {
    static QList<QString> answers;
    return answers;
}

// One record for each call of getFileName, whether a queued answer or the dialog settled it. It
// grows until clear() empties it.
QList<FileDialogRecord>& records() {
    static QList<FileDialogRecord> list;
    return list;
}

// A typed name without extension gets the default one, in capitals only when the name is
// written in capitals.
QString withDefaultExtension(const QString& path, const QString& extension) {
    // Only the name part is looked at, so capitals in a folder name do not count.
    const QString name = NamePart(path);
    bool anyLetter = false;
    bool anyLower = false;
    for (const QChar c : name) {
        anyLetter = anyLetter || c.isLetter();
        anyLower = anyLower || c.isLower();
    }
    // With ".txt", "LIST" becomes "LIST.TXT" and "List" becomes "List.txt"; "123" has no letter
    // and gets ".txt". No dot is added here, so the extension has to bring its own.
    return path + ((anyLetter && !anyLower) ? extension.toUpper() : extension.toLower());
}

QListWidget* makeList(QWidget* parent, int id) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("control_%1").arg(id));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for about 18 average characters and 9 lines in the list's font.
    list->setMinimumSize(list->fontMetrics().averageCharWidth() * 18, list->fontMetrics().height() * 9);
    return list;
}

// "~" stands for the user's home folder, as in a shell.
QString withHomeFolder(const QString& text) {
    // Only "~" alone or before a slash is replaced: "~/a" becomes the home folder plus "/a", while
    // a name such as "~a" stays as typed.
    if (text == u'~' || text.startsWith(QLatin1String("~/"))) {
        return QDir::homePath() + text.mid(1);
    }
    return text;
}

// The file that is there under the name typed in another case, as the list shows it; a
// new file keeps the case typed.
QString existingAnyCase(const QString& path) {
    const std::filesystem::path found = common::FindFileAnyCase(QFile::encodeName(path).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(found.string()));
}

} // namespace

// Builds the controls, connects them and only then shows the start name, so the signals already
// work when the name box is filled. The object name given to the base depends on the form, and a
// caption that is not empty replaces the form's own title.
FileNameDialog::FileNameDialog(QWidget* owner, FileDialogForm form, const QString& caption,
                               help::HelpContext helpContext, const QString& start)
    : help::HelpDialog(owner,
                       form == FileDialogForm::Open   ? QStringLiteral("32515")
                       : form == FileDialogForm::Save ? QStringLiteral("32516")
                                                      : QStringLiteral("ChooseFolder"),
                       helpContext),
      m_form(form) {
    setWindowTitle(form == FileDialogForm::Open   ? QStringLiteral("File Open")
                   : form == FileDialogForm::Save ? QStringLiteral("File Save As")
                                                  : QStringLiteral("Choose Folder"));
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
    }

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buildFields(), 1);
    layout->addLayout(buildButtons());
    connectControls();
    showStart(start);
}

// The name, the folder shown and the lists (the file list in the open form only).
QVBoxLayout* FileNameDialog::buildFields() {
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("control_100"));
    m_nameEdit->setMaxLength(kNameLength);
    auto* nameLabel = new QLabel(QStringLiteral("File&name:"), this);
    nameLabel->setBuddy(m_nameEdit);

    m_directoryText = new QLabel(this);
    m_directoryText->setObjectName(QStringLiteral("control_101"));
    // Ignoring the text's own width keeps a long path from forcing the dialog wider.
    m_directoryText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_directoryText->setMinimumWidth(m_directoryText->fontMetrics().averageCharWidth() * 30);

    m_directoryList = makeList(this, 103);
    auto* directoryLabel = new QLabel(QStringLiteral("&Directories:"), this);
    directoryLabel->setBuddy(m_directoryList);

    auto* fields = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameEdit, 1);
    fields->addLayout(nameRow);
    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(new QLabel(QStringLiteral("Directory:"), this));
    directoryRow->addWidget(m_directoryText, 1);
    fields->addLayout(directoryRow);
    auto* lists = new QHBoxLayout;
    // In the other forms m_fileList stays null, and code shared by all the forms has to test it
    // before use.
    if (m_form == FileDialogForm::Open) {
        m_fileList = makeList(this, 102);
        auto* fileLabel = new QLabel(QStringLiteral("&Files:"), this);
        fileLabel->setBuddy(m_fileList);
        auto* fileColumn = new QVBoxLayout;
        fileColumn->addWidget(fileLabel);
        fileColumn->addWidget(m_fileList, 1);
        lists->addLayout(fileColumn);
    }
    auto* directoryColumn = new QVBoxLayout;
    directoryColumn->addWidget(directoryLabel);
    directoryColumn->addWidget(m_directoryList, 1);
    lists->addLayout(directoryColumn);
    fields->addLayout(lists, 1);
    return fields;
}

QVBoxLayout* FileNameDialog::buildButtons() {
    m_okButton = shell::MakeDialogButton(this, shell::IdOk, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    m_okButton->setDefault(true);
    m_cancelButton =
        shell::MakeDialogButton(this, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    QPushButton* helpButton = createHelpButton();
    shell::SetGlyph(helpButton, QStyle::SP_DialogHelpButton);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(helpButton);
    buttons->addStretch(1);
    return buttons;
}

void FileNameDialog::connectControls() {
    connect(m_okButton, &QPushButton::clicked, this, &FileNameDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &FileNameDialog::reject);
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // In the folder form an empty name is a valid answer, the folder shown, so OK stays
        // enabled there.
        m_okButton->setEnabled(!text.isEmpty() || m_form == FileDialogForm::Folder);
    });
    connect(m_directoryList, &QListWidget::itemSelectionChanged, this, &FileNameDialog::directorySelected);
    connect(m_directoryList, &QListWidget::itemDoubleClicked, this, &FileNameDialog::directoryDoubleClicked);
    // The filter clears the list's selection when it loses the focus; see eventFilter.
    m_directoryList->installEventFilter(this);
    if (m_fileList) {
        connect(m_fileList, &QListWidget::itemSelectionChanged, this, &FileNameDialog::fileSelected);
        connect(m_fileList, &QListWidget::itemDoubleClicked, this, &FileNameDialog::fileDoubleClicked);
        m_fileList->installEventFilter(this);
    }
}

// Lists the folder of the start name (or the current folder) with the start name in the
// name box, selected.
void FileNameDialog::showStart(const QString& start) {
    m_pathName = start;
    // A start such as "*.txt" sets the extension that accept adds to a bare name. One with
    // wildcards, as in "*.*", cannot end a real name and is dropped.
    m_defaultExtension = ExtensionOf(m_pathName);
    if (HasWildcards(m_defaultExtension)) {
        m_defaultExtension.clear();
    }
    // The second call runs only if the first fails, for instance because the start's folder cannot
    // be entered. "*.*" names no folder and so means the current one.
    if (!refreshLists(m_pathName) && !refreshLists(QStringLiteral("*.*"))) {
        // Not even the current directory can be listed: the user can still type a name.
        m_pathName = QStringLiteral("*.*");
        showPathName();
        showDirectory(QDir::currentPath());
    }
    MakeRoomForPath(m_directoryText, m_directory);
    // Shown again because the label's room may have changed since refreshLists put the path there.
    showDirectory(m_directory);
    // Set directly, because textChanged is not sent when the name box was empty and stays empty.
    m_okButton->setEnabled(!m_nameEdit->text().isEmpty() || m_form == FileDialogForm::Folder);
    m_nameEdit->selectAll();
    m_nameEdit->setFocus();
}

FileNameDialog::~FileNameDialog() = default;

std::optional<QString> FileNameDialog::getFileName(QWidget* owner, FileDialogForm form, const QString& caption,
                                                   help::HelpContext helpContext, const QString& start) {
    // Recorded before the queue is looked at, so calls with a queued answer are in the list too.
    records().append({form, caption, helpContext, start});
    if (!queuedAnswers().isEmpty()) {
        const QString answer = queuedAnswers().takeFirst();
        // An empty queued answer stands for a cancelled dialog.
        return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    }
    FileNameDialog dialog(owner, form, caption, helpContext, start);
    if (dialog.exec() != shell::IdOk) {
        return std::nullopt;
    }
    return dialog.filePath();
}

// Closes the dialog only for a final file name. A folder or a pattern is listed instead and the
// dialog stays open, so one OK can walk into a folder and the next can choose a file.
void FileNameDialog::accept() {
    if (m_form == FileDialogForm::Folder) {
        chooseFolder();
        return;
    }
    const QString text = m_nameEdit->text();
    if (text.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Noted before cleanPath, which drops a trailing slash. In "/data", "sub/" is cleaned to
    // "/data/sub" and gets its slash back; the root already ends in one and gets no second.
    const bool endsWithSlash = text.endsWith(u'/');
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(withHomeFolder(text)));
    if (endsWithSlash && !full.endsWith(u'/')) {
        full += u'/';
    }

    // With the focus in the directory list, the name box holds a folder and the pattern. Enter
    // then lists that folder, even if the pattern is a plain name without wildcards.
    if (!endsWithSlash && !HasWildcards(full) && focusWidget() != m_directoryList) {
        // The name is first tried as a folder, with the present pattern. Only when that fails is
        // it taken as a file.
        if (refreshLists(JoinPath(full, m_namePattern))) {
            return; // it was a folder, which is now shown
        }
        // The extension is completed before the search in any case, so the search looks for the
        // full name.
        if (ExtensionOf(full).isEmpty()) {
            full = withDefaultExtension(full, m_defaultExtension);
        }
        m_chosenPath = existingAnyCase(full);
        done(shell::IdOk);
        return;
    }
    if (endsWithSlash) {
        full += m_namePattern;
    }
    if (!refreshLists(full)) {
        QApplication::beep();
        m_nameEdit->selectAll();
        m_nameEdit->setFocus();
    }
}

// A name typed or picked in the list is walked into; with none, the folder shown is the answer.
void FileNameDialog::chooseFolder() {
    const QString text = m_nameEdit->text();
    if (text.isEmpty()) {
        m_chosenPath = m_directory;
        done(shell::IdOk);
        return;
    }
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(withHomeFolder(text)));
    // The added slash leaves the name part empty. refreshLists then empties the name box, and the
    // next OK returns the folder now shown.
    if (!QFileInfo(full).isDir() || !refreshLists(full + u'/')) {
        QApplication::beep();
        m_nameEdit->selectAll();
        m_nameEdit->setFocus();
    }
}

// Moves the dialog to the folder and pattern in the path. The folder is entered first, so a folder
// that cannot be entered returns false with the lists, the name box and m_directory unchanged.
bool FileNameDialog::refreshLists(const QString& path) {
    const QString directoryText = DirectoryPart(path);
    const QString name = NamePart(path);
    // A path without a folder part means the current directory; a relative one is resolved against
    // it.
    const QString directory = QDir::cleanPath(
        directoryText.isEmpty() ? QDir::currentPath() : QDir::current().absoluteFilePath(directoryText));
    if (!SetCurrentDirectory(directory)) {
        return false;
    }
    if (m_fileList && !fillFileList(directory, name)) {
        return false;
    }
    FillDirectoryList(m_directoryList, directory);
    showDirectory(directory);
    // Kept for later: folders picked or typed afterwards are listed with this same pattern.
    m_namePattern = name;
    m_pathName = m_namePattern;
    showPathName();
    return true;
}

bool FileNameDialog::fillFileList(const QString& directory, const QString& namePattern) {
    // An empty name, as left by a path ending in a slash, lists everything that "*.*" matches.
    const QString pattern = namePattern.isEmpty() ? QStringLiteral("*.*") : namePattern;
    // Takes readable files only; folders have their own list. Sorting ignores case.
    const QFileInfoList entries =
        QDir(directory).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        if (MatchesPattern(entry.fileName(), pattern)) {
            names.append(entry.fileName());
        }
    }
    m_fileList->clear();
    m_fileList->addItems(names);
    // No match is not a failure: the list is just empty and the folder still counts as shown.
    return true;
}

void FileNameDialog::showDirectory(const QString& directory) {
    // The full path is kept here, so later code never has to read it back from the label.
    m_directory = directory;
    ShowDirectoryPath(m_directoryText, directory);
}

void FileNameDialog::showPathName() {
    m_nameEdit->setText(m_pathName);
    m_nameEdit->selectAll();
}

void FileNameDialog::fileSelected() {
    const QListWidgetItem* item = m_fileList->currentItem();
    // This also runs when the selection is cleared. The current item is still set then but no
    // longer selected, and the test keeps it from overwriting a typed name.
    if (item && item->isSelected()) {
        m_pathName = item->text();
        showPathName();
    }
}

void FileNameDialog::fileDoubleClicked() {
    // Puts the name into the name box first, because accept reads it from there.
    fileSelected();
    accept();
}

QString FileNameDialog::selectedDirectoryPath() const {
    const QString entry = SelectedEntryPath(m_directoryList);
    // Nothing is put between the two, so the entry has to end in a slash. No selection gives an
    // empty path, which the callers take as nothing to do.
    return entry.isEmpty() ? QString() : entry + m_namePattern;
}

// A single click only writes the folder and pattern into the name box; a double click or OK lists
// it.
void FileNameDialog::directorySelected() {
    const QString path = selectedDirectoryPath();
    if (!path.isEmpty()) {
        m_pathName = path;
        showPathName();
    }
}

void FileNameDialog::directoryDoubleClicked() {
    const QString path = selectedDirectoryPath();
    if (!path.isEmpty() && !refreshLists(path)) {
        QApplication::beep();
    }
}

bool FileNameDialog::eventFilter(QObject* watched, QEvent* event) {
    // A list left behind shows no old choice while another control is in use. The event still goes
    // on to the base class, so normal focus handling is kept.
    if (event->type() == QEvent::FocusOut) {
        if (auto* list = qobject_cast<QListWidget*>(watched)) {
            list->clearSelection();
        }
    }
    return help::HelpDialog::eventFilter(watched, event);
}

void FileNameDialog::resizeEvent(QResizeEvent* event) {
    help::HelpDialog::resizeEvent(event);
    // The label's width has changed, so the path is fitted again from the full one in m_directory.
    showDirectory(m_directory);
}

namespace file_dialog_testing {
// Each call adds one answer for one later getFileName; an empty path answers as Cancel.
void setNextFileName(const QString& path) {
    queuedAnswers().append(path);
}
// Clears answers as well as records, so an answer left unused cannot reach a later dialog.
void clear() {
    queuedAnswers().clear();
    records().clear();
}
// Refers to the live list: later calls of getFileName add to it and clear() empties it.
const QList<FileDialogRecord>& asked() {
    return records();
}
} // namespace file_dialog_testing

} // namespace taviq::textfiles
