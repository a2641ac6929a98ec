// SPDX-License-Identifier: GPL-3.0-or-later
// The file name dialog driven through its controls: typing names, folders and patterns,
// walking the folder list, and what it leaves as the current directory.
#include "support/long_paths.h"
#include "textfiles/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace taviq::textfiles;

namespace {

// Texts come back in row order, so comparing the result with a list checks the sort order and the
// number of rows as well as the names.
QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->item(i)->text());
    }
    return texts;
}

// Matches the whole text, brackets included: a folder is looked up as "[sub]". With several equal
// rows the first one counts. Null means no such row, which must be ruled out before the item is
// dereferenced.
QListWidgetItem* itemWithText(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test, and for each row of a data-driven
// one. That matters here because the dialog changes the current directory of the whole process:
// without the pair, one test's folder would be the next one's starting point.
class TestFileDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds init() and cleanup() by name, so renaming either would turn it into an
    // ordinary test. The same goes for the _data suffix, which ties a table of rows to the test of
    // that name.
    void init();
    void cleanup();

    void openForm_listsMatchingFilesAndFolders();
    void typedName_isChosenAsFullPath_data();
    void typedName_isChosenAsFullPath();
    void tildeName_isInTheHomeFolder();
    void longPath_isTypedAndChosenWhole_data();
    void longPath_isTypedAndChosenWhole();
    void typedFolder_isShownAndDialogStaysOpen_data();
    void typedFolder_isShownAndDialogStaysOpen();
    void typedPattern_listsItsFilesAndDialogStaysOpen();
    void nameInMissingFolder_beepsAndKeepsTextSelected();
    void emptyName_disablesOk();
    void startInMissingFolder_fallsBackToAllFilesHere();
    void folderList_singleClickShowsPathDoubleClickEnters();
    void folderList_upEntryGoesToParent();
    void fileList_doubleClickChoosesFile();
    void fileList_clickShowsNameAndKeepsItsCase();
    void saveForm_startsInFileFolderWithItsName();
    void cancelAndEscape_endWithTwo();
    void folderForm_walksIntoFoldersAndChoosesTheOneShown();
    void queuedAnswers_standInForTheDialog();

private:
    std::unique_ptr<FileNameDialog> open(FileDialogForm form, const QString& start);
    // The accessors find controls by object name, so they depend on the names the dialog gives its
    // children. findChild() returns null for a control a form lacks; the Save and Folder tests use
    // that to show there is no file list.
    QLineEdit* nameEdit(FileNameDialog& d) { return d.findChild<QLineEdit*>("control_100"); }
    QLabel* directoryText(FileNameDialog& d) { return d.findChild<QLabel*>("control_101"); }
    QListWidget* fileList(FileNameDialog& d) { return d.findChild<QListWidget*>("control_102"); }
    QListWidget* folderList(FileNameDialog& d) { return d.findChild<QListWidget*>("control_103"); }
    QPushButton* okButton(FileNameDialog& d) { return d.findChild<QPushButton*>("button_1"); }
    void type(FileNameDialog& d, const QString& text);
    // Symbolic links are left unresolved here. Comparisons with what the dialog reports go through
    // canonicalPath() on the expected side, since the temporary folder may lie behind a link.
    QString path(const QString& relative) const { return QDir(m_dir->path()).filePath(relative); }

    // Held by pointer so that cleanup() can delete the folder at a chosen moment, after the
    // process has left it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startDirectory;
};

void TestFileDialog::init() {
    // Must be read before setCurrent() below, or cleanup() would go back into the folder it is
    // about to delete.
    m_startDirectory = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir root(m_dir->path());
    // The names cover an extension in capitals, one in small letters, another extension, none at
    // all, and a file that only shows once "sub" is entered.
    for (const char* name : {"A.QST", "b.qst", "notes.txt", "README", "sub/C.QST"}) {
        // mkpath() succeeds on a folder that exists, so the four files at the top pass through it
        // unchanged; for "sub/C.QST" it creates "sub".
        root.mkpath(QFileInfo(root.filePath(name)).path());
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // No expected folder list below contains this one: it is there to show that hidden folders are
    // left out.
    root.mkdir(".hidden");
    // Tests type relative names such as "sub/x" and start from a bare "*.QST"; both are taken from
    // the current directory.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    file_dialog_testing::clear();
}

void TestFileDialog::cleanup() {
    // Leave first, delete second. In the other order the process would stand in a folder that no
    // longer exists, and the next init() would have no usable path to save.
    QDir::setCurrent(m_startDirectory);
    m_dir.reset();
}

// The caller owns the dialog: it has no parent, and the unique_ptr destroys it when the test ends,
// early returns of QVERIFY included.
std::unique_ptr<FileNameDialog> TestFileDialog::open(FileDialogForm form, const QString& start) {
    auto dialog =
        std::make_unique<FileNameDialog>(nullptr, form, QStringLiteral("QST files"), taviq::help::HcViewCode, start);
    // show() returns at once, where exec() would wait in its own event loop. The test can
    // therefore send keys and clicks itself and read result() afterwards.
    dialog->show();
    return dialog;
}

// Goes the way a user does, key by key, so that handlers of edited text run too. The edit is
// cleared first because it opens holding a pattern or a name. Return is sent to the edit itself,
// not to the OK button.
void TestFileDialog::type(FileNameDialog& d, const QString& text) {
    nameEdit(d)->setFocus();
    nameEdit(d)->clear();
    QTest::keyClicks(nameEdit(d), text);
    QTest::keyClick(nameEdit(d), Qt::Key_Return);
}

void TestFileDialog::openForm_listsMatchingFilesAndFolders() {
    auto d = open(FileDialogForm::Open, "*.QST");
    QCOMPARE(d->windowTitle(), QStringLiteral("QST files"));
    // Both files match "*.QST" though one extension is in small letters: case is ignored in
    // matching and kept in display.
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"A.QST", "b.qst"}));
    // The parent comes first and the root last, with the subfolders between them.
    QCOMPARE(itemTexts(folderList(*d)), QStringList({"[..]", "[sub]", "[/]"}));
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("*.QST"));
    // With the pattern selected, the first key typed replaces it.
    QCOMPARE(nameEdit(*d)->selectedText(), QStringLiteral("*.QST"));
    QCOMPARE(directoryText(*d)->toolTip(), QDir(m_dir->path()).canonicalPath());
    // A QLineEdit cuts off what exceeds its maximum length, and Qt's default is 32767, so this
    // fails if the dialog does not set its own limit.
    QCOMPARE(nameEdit(*d)->maxLength(), 4095);
}

// Start pattern for the rows is "*.QST", which is where the added extension comes from. Its case
// follows the typed name: "TEST1" gets ".QST", while "test1" and "Test1" get ".qst".
void TestFileDialog::typedName_isChosenAsFullPath_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addRow("bare name gets the default extension") << "test1"
                                                          << "test1.qst";
    QTest::addRow("name in capitals gets it in capitals") << "TEST1"
                                                          << "TEST1.QST";
    QTest::addRow("mixed case name keeps its case") << "Test1"
                                                    << "Test1.qst";
    QTest::addRow("typed extension stays as typed") << "test1.Txt"
                                                    << "test1.Txt";
    // On a file system that tells case apart, "a.qst" would name a new file. The dialog must
    // return the spelling on the disk, "A.QST".
    QTest::addRow("listed file typed in other case") << "a.qst"
                                                     << "A.QST";
    // Two rules meet: "a" is completed to an extension and then found, ignoring case, as "A.QST".
    // Without the second rule the answer would be "a.qst".
    QTest::addRow("listed file typed bare in lower case") << "a"
                                                          << "A.QST";
    QTest::addRow("listed file typed bare in capitals") << "B"
                                                        << "b.qst";
    QTest::addRow("listed file in a subfolder") << "sub/c"
                                                << "sub/C.QST";
    QTest::addRow("name in a subfolder") << "sub/x"
                                         << "sub/x.qst";
    // The answer has no "sub/.." left in it, so two ways of typing one file give the same path.
    QTest::addRow("dot dot is resolved") << "sub/../y"
                                         << "y.qst";
}

void TestFileDialog::typedName_isChosenAsFullPath() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    auto d = open(FileDialogForm::Open, "*.QST");
    type(*d, typed);
    // A choice ends the dialog with 1, and cancelling ends it with 2.
    QCOMPARE(d->result(), 1);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->filePath(), QDir(m_dir->path()).canonicalPath() + u'/' + chosen);
}

// One row for each length in the shared list, named by its size so that a failure tells which
// length broke.
void TestFileDialog::longPath_isTypedAndChosenWhole_data() {
    QTest::addColumn<int>("length");
    for (const int length : taviq::test::kLongPathLengths) {
        QTest::addRow("%d bytes", length) << length;
    }
}

void TestFileDialog::longPath_isTypedAndChosenWhole() {
    QFETCH(int, length);
    const QString file = taviq::test::LongPath(QDir(m_dir->path()).canonicalPath(), length, "LESSON.QST", true);
    // Checks the test's own input. Length is counted in encoded bytes, as file systems count it,
    // not in QChars; a character outside ASCII may take several bytes.
    QCOMPARE(QFile::encodeName(file).size(), length);
    auto d = open(FileDialogForm::Open, "*.QST");
    nameEdit(*d)->setFocus();
    nameEdit(*d)->clear();
    nameEdit(*d)->insert(file); // as a paste: through the edit's length limit
    QTest::keyClick(nameEdit(*d), Qt::Key_Return);
    QCOMPARE(d->result(), 1);
    QCOMPARE(d->filePath(), file);
}

// Only the path is worked out and nothing is written to the home folder. "mine" has no capitals,
// so it gets ".qst" although the pattern says ".QST".
void TestFileDialog::tildeName_isInTheHomeFolder() {
    auto d = open(FileDialogForm::Open, "*.QST");
    type(*d, "~/mine");
    QCOMPARE(d->filePath(), QDir::homePath() + "/mine.qst");
}

// Whether the path is absolute is a flag, not a finished path, because Qt Test runs the _data
// function before init(). At that point m_dir is empty and path() would dereference null.
void TestFileDialog::typedFolder_isShownAndDialogStaysOpen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("absolute");
    QTest::addRow("folder name") << "sub" << false;
    QTest::addRow("folder name with slash") << "sub/" << false;
    QTest::addRow("full path of the folder") << "sub" << true;
}

void TestFileDialog::typedFolder_isShownAndDialogStaysOpen() {
    QFETCH(QString, typed);
    QFETCH(bool, absolute);
    auto d = open(FileDialogForm::Open, "*.QST");
    type(*d, absolute ? path(typed) : typed);
    QVERIFY(d->isVisible());
    // Entering a folder moves the current directory of the process, not just the lists in the
    // dialog.
    QCOMPARE(QDir::current().canonicalPath(), QDir(path("sub")).canonicalPath());
    QCOMPARE(directoryText(*d)->toolTip(), QDir(path("sub")).canonicalPath());
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"C.QST"}));
    // The typed folder name is gone and the pattern is back, ready for the next choice.
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("*.QST"));
}

void TestFileDialog::typedPattern_listsItsFilesAndDialogStaysOpen() {
    auto d = open(FileDialogForm::Open, "*.QST");
    type(*d, "*.txt");
    QVERIFY(d->isVisible());
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"notes.txt"}));
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("*.txt"));
    type(*d, "*.*");
    // Order ignores case: by character code "README" would stand before "b.qst" and "notes.txt".
    // "*.*" also takes "README", which has no full stop.
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"A.QST", "b.qst", "notes.txt", "README"}));
}

void TestFileDialog::nameInMissingFolder_beepsAndKeepsTextSelected() {
    auto d = open(FileDialogForm::Open, "*.QST");
    type(*d, "nowhere/*.QST");
    QVERIFY(d->isVisible());
    // The text stays whole and selected, so the user can correct it or type over it. The failed
    // attempt must not move the current directory either, as the next check shows.
    QCOMPARE(nameEdit(*d)->selectedText(), QStringLiteral("nowhere/*.QST"));
    QCOMPARE(QDir::currentPath(), m_dir->path());
}

void TestFileDialog::emptyName_disablesOk() {
    auto d = open(FileDialogForm::Open, "*.QST");
    QVERIFY(okButton(*d)->isEnabled());
    nameEdit(*d)->selectAll();
    QTest::keyClick(nameEdit(*d), Qt::Key_Delete);
    QVERIFY(!okButton(*d)->isEnabled());
    // Return must not get round the disabled button: with an empty edit the dialog stays open.
    QTest::keyClick(nameEdit(*d), Qt::Key_Return);
    QVERIFY(d->isVisible());
    QTest::keyClicks(nameEdit(*d), "x");
    QVERIFY(okButton(*d)->isEnabled());
}

void TestFileDialog::startInMissingFolder_fallsBackToAllFilesHere() {
    auto d = open(FileDialogForm::Open, path("missing/*.QST"));
    // The whole start is given up, pattern included: "*.QST" in a folder that does not exist
    // becomes "*.*" in the current one.
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("*.*"));
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"A.QST", "b.qst", "notes.txt", "README"}));
    QCOMPARE(QDir::currentPath(), m_dir->path());
    // The default extension came from the pattern asked for.
    type(*d, "new");
    QCOMPARE(d->filePath(), QDir(m_dir->path()).canonicalPath() + "/new.qst");
}

void TestFileDialog::folderList_singleClickShowsPathDoubleClickEnters() {
    auto d = open(FileDialogForm::Open, "*.QST");
    QListWidget* folders = folderList(*d);
    QListWidgetItem* sub = itemWithText(folders, "[sub]");
    QVERIFY(sub);
    const QPoint at = folders->visualItemRect(sub).center();
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so both the target and the point belong to it.
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    // One click only proposes the folder by putting it in front of the pattern; the current
    // directory has not moved yet.
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("sub/*.QST"));
    QCOMPARE(QDir::currentPath(), m_dir->path());
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(QDir::current().canonicalPath(), QDir(path("sub")).canonicalPath());
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"C.QST"}));
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("*.QST"));
    QVERIFY(d->isVisible());
}

void TestFileDialog::folderList_upEntryGoesToParent() {
    // Set before open(), because the dialog takes its starting folder from the current directory.
    // cleanup() goes back to the saved one whatever is set here.
    QVERIFY(QDir::setCurrent(path("sub")));
    auto d = open(FileDialogForm::Open, "*.QST");
    QListWidget* folders = folderList(*d);
    QListWidgetItem* up = itemWithText(folders, "[..]");
    QVERIFY(up);
    // Return with the focus in the folder list enters the folder selected there.
    folders->setFocus();
    folders->setCurrentItem(up);
    QTest::keyClick(folders, Qt::Key_Return);
    QVERIFY(d->isVisible());
    QCOMPARE(QDir::current().canonicalPath(), QDir(m_dir->path()).canonicalPath());
    QCOMPARE(itemTexts(fileList(*d)), QStringList({"A.QST", "b.qst"}));
}

void TestFileDialog::fileList_doubleClickChoosesFile() {
    auto d = open(FileDialogForm::Open, "*.QST");
    QListWidget* files = fileList(*d);
    QListWidgetItem* b = itemWithText(files, "b.qst");
    QVERIFY(b);
    // A widget double click in Qt Test comes without its first press and release.
    const QPoint at = files->visualItemRect(b).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(d->result(), 1);
    QCOMPARE(d->filePath(), QDir(m_dir->path()).canonicalPath() + "/b.qst");
}

void TestFileDialog::fileList_clickShowsNameAndKeepsItsCase() {
    auto d = open(FileDialogForm::Open, "*.QST");
    QListWidget* files = fileList(*d);
    QListWidgetItem* a = itemWithText(files, "A.QST");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(a).center());
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("A.QST"));
    QTest::mouseClick(okButton(*d), Qt::LeftButton);
    QCOMPARE(d->result(), 1);
    QCOMPARE(d->filePath(), QDir(m_dir->path()).canonicalPath() + "/A.QST");
    // On a file system that tells case apart this proves that the spelling survived: "a.QST" would
    // not exist.
    QVERIFY(QFile::exists(d->filePath()));
}

void TestFileDialog::saveForm_startsInFileFolderWithItsName() {
    auto d = open(FileDialogForm::Save, path("sub/C.QST"));
    // This form has no control_102, so findChild() gives null.
    QVERIFY(!fileList(*d));
    QCOMPARE(nameEdit(*d)->text(), QStringLiteral("C.QST"));
    QCOMPARE(QDir::current().canonicalPath(), QDir(path("sub")).canonicalPath());
    // "sub" has no folders of its own, which leaves the parent and the root.
    QCOMPARE(itemTexts(folderList(*d)), QStringList({"[..]", "[/]"}));
    QTest::mouseClick(okButton(*d), Qt::LeftButton);
    QCOMPARE(d->result(), 1);
    QCOMPARE(d->filePath(), QDir(path("sub")).canonicalPath() + "/C.QST");
}

void TestFileDialog::folderForm_walksIntoFoldersAndChoosesTheOneShown() {
    // The slash at the end leaves no name after the folder, so the edit starts empty.
    auto d = open(FileDialogForm::Folder, m_dir->path() + u'/');
    QVERIFY(!fileList(*d));
    QCOMPARE(nameEdit(*d)->text(), QString());
    QVERIFY(okButton(*d)->isEnabled()); // with no name, OK takes the folder shown
    type(*d, "sub");
    QVERIFY(d->isVisible());
    QCOMPARE(directoryText(*d)->toolTip(), QDir(path("sub")).canonicalPath());
    // After entering a folder the edit is emptied, where the Open form puts its pattern back. An
    // empty edit is what lets OK choose the folder shown.
    QCOMPARE(nameEdit(*d)->text(), QString());
    type(*d, "C.QST"); // a file is no folder
    QVERIFY(d->isVisible());
    QCOMPARE(nameEdit(*d)->selectedText(), QStringLiteral("C.QST"));
    nameEdit(*d)->clear();
    QTest::mouseClick(okButton(*d), Qt::LeftButton);
    QCOMPARE(d->result(), 1);
    QCOMPARE(d->filePath(), QDir(path("sub")).canonicalPath());
}

void TestFileDialog::cancelAndEscape_endWithTwo() {
    auto d = open(FileDialogForm::Open, "*.QST");
    QTest::mouseClick(d->findChild<QPushButton*>("button_2"), Qt::LeftButton);
    // The 2 is not QDialog::Rejected, which is 0; callers that compare with Qt's constant would
    // miss it.
    QCOMPARE(d->result(), 2);
    auto e = open(FileDialogForm::Save, "");
    // An empty name disables OK here, unlike in the Folder form.
    QVERIFY(!okButton(*e)->isEnabled());
    QTest::keyClick(nameEdit(*e), Qt::Key_Escape);
    QCOMPARE(e->result(), 2);
}

// Answers are used up in the order they were queued: the first call gets the path, the second the
// null string, which comes back as nullopt, the same as a cancelled dialog. Each call is also
// recorded, in order, in asked().
void TestFileDialog::queuedAnswers_standInForTheDialog() {
    file_dialog_testing::setNextFileName("/tmp/chosen.qso");
    file_dialog_testing::setNextFileName(QString());
    QCOMPARE(FileNameDialog::getFileName(nullptr, FileDialogForm::Open, "Select QSO file", taviq::help::HcChooseQsoFile,
                                         "*.QSO"),
             std::optional<QString>("/tmp/chosen.qso"));
    QCOMPARE(FileNameDialog::getFileName(nullptr, FileDialogForm::Save, "Save File", taviq::help::HcEditorSave, "x"),
             std::nullopt);
    QCOMPARE(file_dialog_testing::asked().size(), 2);
    QCOMPARE(file_dialog_testing::asked()[0].caption, QStringLiteral("Select QSO file"));
    // Written as a number so that a changed value of HcChooseQsoFile is noticed here.
    QCOMPARE(file_dialog_testing::asked()[0].helpContext, 100);
    QCOMPARE(file_dialog_testing::asked()[1].form, FileDialogForm::Save);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
