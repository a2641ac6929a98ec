// SPDX-License-Identifier: GPL-3.0-or-later
// Editor windows driven through their menus: loading and saving byte for byte, the discard
// question, trimming of script files, the faulty line, and the failures a user can meet.
#include "recording_print_target.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/special_files.h"
#include "support/test_paths.h"
#include "support/window_system.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"
#include "textfiles/text_printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <memory>

using namespace taviq::textfiles;
namespace mb = taviq::shell::message_box_testing;
using taviq::shell::IdCancel;
using taviq::shell::IdNo;
using taviq::shell::IdOk;
using taviq::shell::IdYes;
using namespace taviq::test;

namespace {

// Drives editor windows through opening, typing, menu commands and closing, then compares the text
// shown, the bytes on disk and the messages raised. init() gives a test an empty folder as current
// directory, clears the message and file dialog records and installs a recording printer;
// cleanup() deletes leftover windows and puts the shared state back. Answers and file names are
// queued before the step that asks for them, because the question comes up inside that step. One
// test instead presses a button in a message box that is really on the screen.
QString textOf(FileEditorWindow* window) {
    return window->editArea()->toPlainText();
}
bool isModified(FileEditorWindow* window) {
    return window->editArea()->document()->isModified();
}

// The cursor goes to the end first because a loaded file starts with it at position 0. "CQ\r\n"
// plus a typed "K" is therefore saved as "CQ\r\nK". The text arrives as key events, so it passes
// through the edit's own key handling.
void typeInto(FileEditorWindow* window, const QString& text) {
    window->editArea()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->editArea(), text);
}

// A folder in which nothing can be created, for root too where the file system allows it.
class LockedFolder {
public:
    // Tries the immutable attribute first, since root may write into a folder whatever its
    // permission bits say. Any result but 0, also when chattr cannot be started, falls back to
    // taking the write permission away.
    explicit LockedFolder(const QString& path) : m_path(path) {
        m_immutable = QProcess::execute("chattr", {"+i", path}) == 0;
        if (!m_immutable) {
            // Reading and entering stay allowed, so the files inside can still be listed and
            // opened while new names are refused.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    // Undoes whichever lock the constructor managed to set. This has to happen before the
    // temporary folder is removed, which holds because the object is local to a test and the
    // folder goes only in cleanup().
    ~LockedFolder() {
        if (m_immutable) {
            QProcess::execute("chattr", {"-i", m_path});
        } else {
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    // Finds out by trying to create a file, because neither lock is certain to work for the
    // current user and file system. If the probe can be made it is removed again, so the folder's
    // listing stays as it was.
    bool holds() const {
        QFile probe(QDir(m_path).filePath("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        return true;
    }

private:
    QString m_path;
    // Which of the two locks is in force, so that the destructor takes back the right one.
    bool m_immutable = false;
};

} // namespace

// Qt Test runs the private slots as tests. A slot with a twin ending in _data runs once for each
// row the twin adds, and init() and cleanup() surround each of those runs, so rows share no
// windows or files.
class TestEditorWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window_hasItsGeometryAndMenus();
    void newWindow_showsAWholeLineOf78Columns_data();
    void newWindow_showsAWholeLineOf78Columns();
    void caption_cutsTitleAndName_data();
    void caption_cutsTitleAndName();
    void textWindow_keepsFileAsItIs_data();
    void textWindow_keepsFileAsItIs();
    void scriptWindow_dropsEmptyLinesAtTheEnd_data();
    void scriptWindow_dropsEmptyLinesAtTheEnd();
    void scriptWindow_untouchedClosesWithoutAQuestion();
    void scriptWindow_savedAfterAnEdit_keepsTheFinalLineEnd();
    void scriptWindow_selectsFaultyLineAsTopLine();
    void scriptWindow_lineNumberZeroSelectsNothing();
    void largeFile_loadsWholeWhateverItsPieces_data();
    void largeFile_loadsWholeWhateverItsPieces();
    void saveAs_writesTheFilesBytesUnchanged();
    void saveAs_ontoAnotherExistingFile_asksFirst_data();
    void saveAs_ontoAnotherExistingFile_asksFirst();
    void save_writesOnlyChangedText();
    void nationalLetters_showAndSaveInTheFilesEncoding_data();
    void nationalLetters_showAndSaveInTheFilesEncoding();
    void save_untitledAsksForName_cancelKeepsWindowOpen();
    void newText_followsTheDiscardAnswer_data();
    void newText_followsTheDiscardAnswer();
    void open_loadsChosenFileInScriptWindowTrimmed();
    void readOnlyFile_opensWithItsText();
    void specialFile_isRefusedUnread_data();
    void specialFile_isRefusedUnread();
    void save_linkIsWrittenAtItsTarget();
    void save_readOnlyFileIsKept();
    void unreadableFile_isReportedNotShownEmpty();
    void failedSave_tellsKeepsChangesAndOldFile();
    void failedSaveAs_keepsNameAndChanges();
    void relativeName_savesWhereItWasLoaded();
    void close_isRefusedWhilePrinting();
    void closeRequestWhileTheQuestionShows_leavesTheAnswerToDecide_data();
    void closeRequestWhileTheQuestionShows_leavesTheAnswerToDecide();
    void print_untitledTextReportsPrinterFailure();
    void editMenu_deleteRemovesOnlyTheSelection();
    void editKeys_workAsTheMenuShows();

private:
    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    // Registers a window for deletion in cleanup(). The list holds QPointers because a closed
    // window deletes itself: its entry then turns null instead of dangling. A window opened
    // without this call would outlive its test if it was not closed.
    FileEditorWindow* track(FileEditorWindow* window) {
        m_windows.append(window);
        return window;
    }
    // An empty file name gives an untitled window; the tests use that where no file on disk is
    // needed.
    FileEditorWindow* openText(const QString& file) {
        return track(OpenTextFileWindow(nullptr, "View/Edit QSO", file, "*.QSO", taviq::help::HcQsoEditor));
    }
    // The line number counts from 1 and picks the line to select; the default 0 selects none.
    FileEditorWindow* openScript(const QString& file, int lineNumber = 0) {
        return track(OpenScriptFileWindow(nullptr, "View/Edit current topics file", file, lineNumber, "*.TOP",
                                          taviq::help::HcTopicsEditor));
    }

    // Held by pointer so that init() can make a new folder for the next run and cleanup() can
    // remove the old one at a fixed point.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startDirectory;
    QList<QPointer<FileEditorWindow>> m_windows;
    // The recording targets keep a reference to this list, so it must live as long as any of them;
    // a job is readable here after its target is gone.
    QList<PrintedJob> m_printed; // what Print sent to the printer
};

void TestEditorWindow::init() {
    // Taken before the current directory moves into the temporary folder, so that cleanup() can go
    // back.
    m_startDirectory = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
    mb::clear();
    file_dialog_testing::clear();
    m_printed.clear();
    // The factory is called when a target is needed, not here, and captures this object; cleanup()
    // therefore takes it out again.
    text_printer_testing::setTargetFactory([this] { return std::make_unique<RecordingTarget>(m_printed); });
}

// The order matters: windows go first, while their folder and the printer factory still exist, and
// the folder goes last. Deleting the null pointer of a window that has already closed does
// nothing.
void TestEditorWindow::cleanup() {
    for (const QPointer<FileEditorWindow>& window : m_windows) {
        delete window.data();
    }
    m_windows.clear();
    // A failed check leaves a test at once, so the printing test could end with the flag still
    // set; windows of later tests would then refuse to close.
    taviq::shell::SetPrintingActive(false);
    text_printer_testing::setTargetFactory({});
    // Leaves the temporary folder before it is removed, so the process does not stand in a
    // directory that no longer exists.
    QDir::setCurrent(m_startDirectory);
    m_dir.reset();
}

// Turns each menu into one line of text, so that a missing, moved, renamed or renumbered item
// shows up in a single comparison.
void TestEditorWindow::window_hasItsGeometryAndMenus() {
    FileEditorWindow* w = openText(QString());
    QCOMPARE(w->pos(), QPoint(150, 150));
    QCOMPARE(w->editArea()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(w->editArea()->objectName(), QStringLiteral("control_200"));

    QStringList menus;
    for (QAction* menu : w->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) {
            // The item's data holds its command number: number 24329 with the text "&New" becomes
            // "24329=&New". A separator becomes "-".
            items.append(item->isSeparator() ? QStringLiteral("-")
                                             : QStringLiteral("%1=%2").arg(item->data().toInt()).arg(item->text()));
            // The keys shown after the tab are part of the text only, not shortcuts of the action.
            // That they work in the edit is checked by editKeys_workAsTheMenuShows().
            QVERIFY(item->shortcut().isEmpty());
        }
        menus.append(menu->text() + ": " + items.join(", "));
    }
    QCOMPARE(menus, QStringList({
                        "&File: 24329=&New, 24330=&Open..., 24333=&Save, 24334=Save &As..., -, 999=&Print, 997=Print "
                        "pre&view..., 996=Export as PD&F..., -, 995=&Listen..., -, 102=E&xit",
                        "&Edit: 24325=&Undo\tAlt+BkSp, -, 24320=&Cut\tShift+Del, 24321=C&opy\tCtrl+Ins, "
                        "24322=&Paste\tShift+Ins, 24323=&Delete\tDel",
                        "&Search: 24326=&Find..., 24327=&Replace..., 24328=&Next",
                    }));
}

// A line of a QSO file as the program writes them, at the font the desktop gives: it shows
// whole, and a line a dozen columns longer does not, so the window is not wider than that.
void TestEditorWindow::newWindow_showsAWholeLineOf78Columns_data() {
    QTest::addColumn<qreal>("fontScale");
    QTest::addRow("usual font") << 1.0;
    // With the font doubled, a width fixed in pixels could not pass both rows; the window has to
    // follow the font.
    QTest::addRow("twice the font") << 2.0;
}

// Measures two lines with the edit's own font: the one of 78 characters must fit the viewport and
// the one with 13 more, 91 in all, must not. Together they bound the width from below and above.
void TestEditorWindow::newWindow_showsAWholeLineOf78Columns() {
    QFETCH(qreal, fontScale);
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * fontScale);
    // Set before the window is opened, so that the window is built with this font.
    QApplication::setFont(larger);
    const QByteArray line = "VVV CQ CQ CQ DE DL2ABC DL2ABC K = GM OM ES TNX FER CALL UR RST 599 5NN HR IN 7";
    QCOMPARE(line.size(), 78);
    writeBytes(path("LINE.QSO"), line + "\r\n" + line + " ES GUD DX SK" + "\r\n");
    // Runs on any way out from here, a failed check included, so the larger font does not reach
    // the following tests.
    const auto restoreFont = qScopeGuard([&usual] { QApplication::setFont(usual); });
    FileEditorWindow* w = openText(path("LINE.QSO"));
    // The viewport's width is read only after the window is on the screen and its layout has been
    // carried out.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QPlainTextEdit* edit = w->editArea();
    // The document leaves its margin on the left and on the right, so it counts twice against the
    // viewport.
    const qreal margin = 2 * edit->document()->documentMargin();
    const qreal shortLine = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(line)) + margin;
    const qreal longLine = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(line + " ES GUD DX SK")) + margin;
    QVERIFY2(shortLine <= edit->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(shortLine).arg(edit->viewport()->width())));
    QVERIFY2(longLine > edit->viewport()->width(),
             qPrintable(QStringLiteral("%1 <= %2").arg(longLine).arg(edit->viewport()->width())));
}

void TestEditorWindow::caption_cutsTitleAndName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addRow("title and name") << "View/Edit QSO"
                                    << "TAVIQ.QSO"
                                    << "View/Edit QSO - TAVIQ.QSO";
    QTest::addRow("untitled") << "View/Edit QSO"
                              << ""
                              << "View/Edit QSO - (Untitled)";
    // Title and name have separate limits, 40 and 37 characters. This row and the next go one over
    // a limit each, so exactly one letter is lost.
    QTest::addRow("title of 41 is cut to 40") << QString(41, u'T') << "a" << QString(40, u'T') + " - a";
    QTest::addRow("name of 38 is cut to 37") << "T" << QString(38, u'n') << "T - " + QString(37, u'n');
    QTest::addRow("no title shows the name alone") << ""
                                                   << "x.qso"
                                                   << "x.qso";
}

// The named files do not exist in the fresh folder, so the caption is checked from the title and
// name alone, without any text being loaded.
void TestEditorWindow::caption_cutsTitleAndName() {
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    FileEditorWindow* w = track(OpenTextFileWindow(nullptr, title, name, "*.QSO", taviq::help::HcQsoEditor));
    QCOMPARE(w->windowTitle(), caption);
}

void TestEditorWindow::textWindow_keepsFileAsItIs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("final line end kept") << QByteArray("[CALL]\r\nW1AW\r\n") << "[CALL]\nW1AW\n";
    // The "a" line and three empty ones make four line ends, and all four stay. A script window
    // would cut the same text down to "a\n".
    QTest::addRow("three empty lines kept") << QByteArray("a\r\n\r\n\r\n\r\n") << "a\n\n\n\n";
}

// Loading must not count as an edit, and the cursor must stand at the start with nothing selected,
// as no line number was asked for.
void TestEditorWindow::textWindow_keepsFileAsItIs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    writeBytes(path("t.qso"), bytes);
    FileEditorWindow* w = openText(path("t.qso"));
    QCOMPARE(textOf(w), text);
    QVERIFY(!isModified(w));
    QVERIFY(!w->isNewFile());
    QCOMPARE(w->editArea()->textCursor().position(), 0);
    QVERIFY(!w->editArea()->textCursor().hasSelection());
}

void TestEditorWindow::scriptWindow_dropsEmptyLinesAtTheEnd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("the final line end stays") << QByteArray("[CALL]\r\nW1AW\r\n") << "[CALL]\nW1AW\n";
    // Four line ends follow W1AW: the first ends its line and stays, the three after it are empty
    // lines and go.
    QTest::addRow("three empty lines go, the final line end stays")
        << QByteArray("[CALL]\r\nW1AW\r\n\r\n\r\n\r\n") << "[CALL]\nW1AW\n";
    // Two blanks are text, so the last line is not empty and trimming stops there.
    QTest::addRow("a last line of blanks stays") << QByteArray("[CALL]\r\nW1AW\r\n  ") << "[CALL]\nW1AW\n  ";
    // With no line of text in front, there is no final line end to keep, and the result is empty.
    QTest::addRow("only empty lines leave none") << QByteArray("\r\n\r\n") << "";
    QTest::addRow("no line end at the end") << QByteArray("[CALL]\r\nW1AW") << "[CALL]\nW1AW";
}

// Trimmed as it loads, the text is still the file's: nothing to save.
void TestEditorWindow::scriptWindow_dropsEmptyLinesAtTheEnd() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    writeBytes(path("t.top"), bytes);
    FileEditorWindow* w = openScript(path("t.top"));
    QCOMPARE(textOf(w), text);
    QVERIFY(!isModified(w));
}

// The shown text is one line end shorter than the file, yet closing must neither ask nor write:
// the file keeps its trailing empty line until the user edits and saves.
void TestEditorWindow::scriptWindow_untouchedClosesWithoutAQuestion() {
    writeBytes(path("t.top"), "[CALL]\r\nW1AW\r\n\r\n");
    QPointer<FileEditorWindow> w = openScript(path("t.top"));
    QVERIFY(w->close());
    QCOMPARE(mb::shown().size(), 0);
    QCOMPARE(readBytes(path("t.top")), QByteArray("[CALL]\r\nW1AW\r\n\r\n"));
    // The window is deleted from the event loop after close() returns, so this keeps processing
    // events until the pointer turns null.
    QTRY_VERIFY(w.isNull()); // closed windows go
}

void TestEditorWindow::scriptWindow_savedAfterAnEdit_keepsTheFinalLineEnd() {
    writeBytes(path("t.top"), "[CALL]\r\nW1AW\r\n");
    FileEditorWindow* w = openScript(path("t.top"));
    w->editArea()->moveCursor(QTextCursor::End);
    // A bare "\n" goes into the text and comes out as CR LF, because the file uses CR LF. The
    // typed line end is the last one, and none is added or lost.
    w->editArea()->insertPlainText("K1ABC\n");
    QVERIFY(w->save());
    QCOMPARE(readBytes(path("t.top")), QByteArray("[CALL]\r\nW1AW\r\nK1ABC\r\n"));
}

void TestEditorWindow::scriptWindow_selectsFaultyLineAsTopLine() {
    QByteArray bytes;
    for (int i = 1; i <= 100; ++i) {
        bytes += "LINE " + QByteArray::number(i) + "\r\n";
    }
    writeBytes(path("long.phr"), bytes);
    FileEditorWindow* w = openScript(path("long.phr"), 5);
    const QTextCursor cursor = w->editArea()->textCursor();
    QCOMPARE(cursor.selectedText(), QStringLiteral("LINE 5"));
    QCOMPARE(cursor.selectionStart(), w->editArea()->document()->findBlockByNumber(4).position());
    QCOMPARE(w->editArea()->verticalScrollBar()->value(), 4);
}

void TestEditorWindow::scriptWindow_lineNumberZeroSelectsNothing() {
    writeBytes(path("t.phr"), "[1:1 CQ]\r\nCQ CQ\r\n");
    FileEditorWindow* w = openScript(path("t.phr"), 0);
    QCOMPARE(w->editArea()->textCursor().position(), 0);
    QVERIFY(!w->editArea()->textCursor().hasSelection());
}

void TestEditorWindow::largeFile_loadsWholeWhateverItsPieces_data() {
    QTest::addColumn<int>("size");
    QTest::addRow("exactly 1024 bytes") << 1024;
    QTest::addRow("more than 1024 bytes") << 3001;
}

void TestEditorWindow::largeFile_loadsWholeWhateverItsPieces() {
    QFETCH(int, size);
    QByteArray bytes;
    while (bytes.size() < size) {
        bytes += "CQ CQ DE DL1ABC K\r\n"; // a line end falls on the piece boundary too
    }
    // One line is 19 bytes. 1024 is 53 lines and 17 bytes, so the text ends right after a K; 3001
    // is 157 lines and 18 bytes, so it ends between CR and LF and leaves a lone CR.
    bytes.truncate(size);
    writeBytes(path("big.qso"), bytes);
    FileEditorWindow* w = openText(path("big.qso"));
    QString expected = QString::fromLatin1(bytes);
    // The pairs are replaced first, so the only CR left is the lone one at the end of the 3001
    // bytes, which the editor shows as the visible sign U+240D. In the other order each line would
    // get that sign.
    expected.replace("\r\n", "\n");
    expected.replace(u'\r', u'\u240D');
    QCOMPARE(textOf(w), expected);
}

void TestEditorWindow::saveAs_writesTheFilesBytesUnchanged() {
    const QByteArray bytes = readBytes(taviq::test::fixturePath("textfiles/all_bytes.txt"));
    // Fixes the fixture's size first, so that a damaged or converted fixture is reported here and
    // not as a fault in saving.
    QCOMPARE(bytes.size(), 262);
    FileEditorWindow* w = openText(taviq::test::fixturePath("textfiles/all_bytes.txt"));
    file_dialog_testing::setNextFileName(path("copy.txt"));
    w->runCommand(EdSaveAs); // writes although nothing changed
    QCOMPARE(readBytes(path("copy.txt")), bytes);
    // The window now belongs to the copy. The EdSave further down relies on this: it writes to the
    // copy and leaves the fixture alone.
    QCOMPARE(w->fileName(), path("copy.txt"));
    QCOMPARE(file_dialog_testing::asked()[0].caption, QStringLiteral("Save File"));
    QCOMPARE(file_dialog_testing::asked()[0].helpContext, 207);
    QCOMPARE(file_dialog_testing::asked()[0].form, FileDialogForm::Save);
    // The save dialog starts at the current file, whereas the open dialog starts at the window's
    // file mask.
    QCOMPARE(file_dialog_testing::asked()[0].start, taviq::test::fixturePath("textfiles/all_bytes.txt"));

    // An edit in one line leaves every other byte as it was.
    w->editArea()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(w->editArea(), "X");
    w->runCommand(EdSave);
    QCOMPARE(readBytes(path("copy.txt")), "X" + bytes);
    QVERIFY(!isModified(w));
}

void TestEditorWindow::saveAs_ontoAnotherExistingFile_asksFirst_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<bool>("written");
    QTest::addRow("another file, Yes") << "other.qso" << int(IdYes) << true;
    QTest::addRow("another file, No") << "other.qso" << int(IdNo) << false;
    QTest::addRow("its own file") << "t.qso" << 0 << true;
    QTest::addRow("a new name") << "new.qso" << 0 << true;
}

// A question is due only when the chosen name exists and is not the window's own file. Where none
// is expected no answer is queued, and the count of shown boxes proves that none came up.
void TestEditorWindow::saveAs_ontoAnotherExistingFile_asksFirst() {
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(bool, written);
    writeBytes(path("t.qso"), "CQ\r\n");
    writeBytes(path("other.qso"), "OTHER\r\n");
    // Kept so that the No row can show the other file untouched; for a name that does not exist
    // yet it is empty.
    const QByteArray before = QFile::exists(path(target)) ? readBytes(path(target)) : QByteArray();
    FileEditorWindow* w = openText(path("t.qso"));
    typeInto(w, "K");
    file_dialog_testing::setNextFileName(path(target));
    if (answer != 0) {
        mb::queueAnswer(answer);
    }
    QCOMPARE(w->saveAs(), written);
    QCOMPARE(mb::shown().size(), answer != 0 ? 1 : 0);
    if (answer != 0) {
        QCOMPARE(mb::shown()[0].text,
                 QDir::toNativeSeparators(path(target)) + QStringLiteral(" already exists.\n\nReplace it?"));
        QCOMPARE(mb::shown()[0].caption, QStringLiteral("Save File"));
    }
    if (written) {
        QCOMPARE(readBytes(path(target)), QByteArray("CQ\r\nK"));
        QCOMPARE(w->fileName(), path(target));
        QVERIFY(!isModified(w));
    } else {
        // After No the window must be as before the command: old name, still modified, so that a
        // later Save goes to the old file.
        QCOMPARE(readBytes(path(target)), before);
        QCOMPARE(w->fileName(), path("t.qso"));
        QVERIFY(isModified(w));
    }
}

// The file is removed behind the window's back, so any write would bring it back. The first Save
// has nothing changed and must leave it missing; after a typed letter Save creates it again under
// the known name, without a file dialog.
void TestEditorWindow::save_writesOnlyChangedText() {
    writeBytes(path("t.qso"), "CQ\r\n");
    FileEditorWindow* w = openText(path("t.qso"));
    QFile::remove(path("t.qso"));
    w->runCommand(EdSave);
    QVERIFY(!QFile::exists(path("t.qso")));
    typeInto(w, "K");
    w->runCommand(EdSave);
    QCOMPARE(readBytes(path("t.qso")), QByteArray("CQ\r\nK"));
    QVERIFY(file_dialog_testing::asked().isEmpty());
}

void TestEditorWindow::nationalLetters_showAndSaveInTheFilesEncoding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("typed"); // the bytes of the letter typed in front
    // The typed letter is U+00C4: one byte, C4, in Latin-1 and two, C3 84, in UTF-8. The saved
    // bytes therefore tell which encoding was used.
    QTest::addRow("Latin-1 template") << "ZOE_LATIN1.TPL" << QString::fromUtf16(u"Name: Zo\u00EB M\u00FCller")
                                      << QByteArray("\xC4");
    QTest::addRow("UTF-8 template") << "ZOE_UTF8.TPL" << QString::fromUtf16(u"Name: Zo\u00EB M\u00FCller")
                                    << QByteArray("\xC3\x84");
    QTest::addRow("UTF-8 script") << "GRUSS.PHR" << QString::fromUtf16(u"GR\u00DC\u00DF AUS K\u00D6LN")
                                  << QByteArray("\xC3\x84");
}

// What the editor shows is the file's letters; saved, the file keeps its encoding and its
// CR LF, every byte but the typed letter as it was.
void TestEditorWindow::nationalLetters_showAndSaveInTheFilesEncoding() {
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, typed);
    const QByteArray bytes = readBytes(fixturePath("textfiles/encoding/" + file));
    writeBytes(path(file), bytes);
    FileEditorWindow* w = openText(path(file));
    QVERIFY2(textOf(w).contains(shown), qPrintable(textOf(w)));
    // Saved once without an edit, to show that decoding and encoding give the same bytes. The
    // window takes the copy's name, so the edited text is saved there as well.
    file_dialog_testing::setNextFileName(path("same_" + file));
    w->runCommand(EdSaveAs);
    QCOMPARE(readBytes(path("same_" + file)), bytes);
    w->editArea()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(w->editArea(), QString::fromUtf16(u"\u00C4"));
    w->runCommand(EdSave);
    QCOMPARE(readBytes(path("same_" + file)), typed + bytes);
}

// Yes to the save question leads on to the file dialog, and Cancel there has to stop the close as
// well; otherwise the typed text would be lost. The window must stay usable, which the second,
// completed save shows.
void TestEditorWindow::save_untitledAsksForName_cancelKeepsWindowOpen() {
    QPointer<FileEditorWindow> w = openText(QString());
    QVERIFY(w->isNewFile());
    typeInto(w, "NEW TEXT");
    mb::queueAnswer(IdYes);
    file_dialog_testing::setNextFileName(QString()); // Cancel
    QVERIFY(!w->close());
    QCOMPARE(mb::shown()[0].text, QStringLiteral("Untitled file has changed. Save?"));
    QVERIFY(w->isVisible());
    QVERIFY(isModified(w));

    file_dialog_testing::setNextFileName(path("new.qso"));
    w->runCommand(EdSave);
    QCOMPARE(readBytes(path("new.qso")), QByteArray("NEW TEXT"));
    // The temporary path can be longer than a caption's name part, so it is cut to the same 37
    // characters.
    QCOMPARE(w->windowTitle(), "View/Edit QSO - " + path("new.qso").left(37));
    QVERIFY(!w->isNewFile());
}

void TestEditorWindow::newText_followsTheDiscardAnswer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<QByteArray>("file");
    QTest::addRow("Cancel keeps text and name") << int(IdCancel) << "CQ\nK" << false << QByteArray("CQ\r\n");
    QTest::addRow("No drops the changes") << int(IdNo) << "" << true << QByteArray("CQ\r\n");
    QTest::addRow("Yes saves first") << int(IdYes) << "" << true << QByteArray("CQ\r\nK");
}

// Only Cancel leaves the old text, name and modified flag in place. After No and after Yes the
// window is empty, untitled and unmodified; the two differ in the file alone, which gets the "K"
// only with Yes.
void TestEditorWindow::newText_followsTheDiscardAnswer() {
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(bool, untitled);
    QFETCH(QByteArray, file);
    writeBytes(path("t.qso"), "CQ\r\n");
    FileEditorWindow* w = openText(path("t.qso"));
    typeInto(w, "K");
    const QString caption = w->windowTitle();
    mb::queueAnswer(answer);
    w->runCommand(EdNew);
    QCOMPARE(textOf(w), text);
    QCOMPARE(w->fileName().isEmpty(), untitled);
    QCOMPARE(w->windowTitle(), untitled ? QStringLiteral("View/Edit QSO - (Untitled)") : caption);
    QCOMPARE(w->isNewFile(), untitled);
    QCOMPARE(isModified(w), !untitled);
    QCOMPARE(readBytes(path("t.qso")), file);
}

// Opens a second file in a script window. A cancelled dialog must leave the first text in place,
// and the chosen file must be trimmed like one given at the start: the empty line at the end of
// b.top goes.
void TestEditorWindow::open_loadsChosenFileInScriptWindowTrimmed() {
    writeBytes(path("a.top"), "[A]\r\nX\r\n");
    writeBytes(path("b.top"), "[B]\r\nY\r\n\r\n");
    FileEditorWindow* w = openScript(path("a.top"));
    file_dialog_testing::setNextFileName(QString()); // Cancel
    w->runCommand(EdOpen);
    QCOMPARE(mb::shown().size(), 0); // the text loaded is no change
    QCOMPARE(textOf(w), QStringLiteral("[A]\nX\n"));
    QCOMPARE(file_dialog_testing::asked()[0].caption, QStringLiteral("Open File"));
    QCOMPARE(file_dialog_testing::asked()[0].helpContext, 206);
    // The dialog starts with the mask the window was opened with, although a file is loaded.
    QCOMPARE(file_dialog_testing::asked()[0].start, QStringLiteral("*.TOP"));

    file_dialog_testing::setNextFileName(path("b.top"));
    w->runCommand(EdOpen);
    QCOMPARE(textOf(w), QStringLiteral("[B]\nY\n"));
    QCOMPARE(w->fileName(), path("b.top"));
    QVERIFY(!isModified(w)); // trimmed as it loaded
}

void TestEditorWindow::readOnlyFile_opensWithItsText() {
    writeBytes(path("ro.tpl"), "TEST SHEET\r\n");
    QFile::setPermissions(path("ro.tpl"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    FileEditorWindow* w = openText(path("ro.tpl"));
    QCOMPARE(textOf(w), QStringLiteral("TEST SHEET\n"));
    QVERIFY(mb::shown().isEmpty());
}

// A FIFO or a device named as a file is refused at once, never waited on or read whole.
void TestEditorWindow::specialFile_isRefusedUnread_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("FIFO") << "fifo";
    QTest::addRow("/dev/zero") << "zero";
}

// Opening a FIFO without a writer would block and reading /dev/zero would never end, so a test
// that returns at all shows that neither was read. The window still opens, with no text.
void TestEditorWindow::specialFile_isRefusedUnread() {
    QFETCH(QString, kind);
    QString file = path("pipe.qso");
    if (kind == "fifo") {
        QVERIFY(taviq::test::makeFifo(QFile::encodeName(file).toStdString()));
    } else {
        file = "/dev/zero";
    }
    // Queued before the window is opened, because the error is reported while the file is being
    // loaded.
    mb::queueAnswer(IdOk);
    FileEditorWindow* w = openText(file);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QStringLiteral("Could not read file \"%1\".\n\nit is not a regular file").arg(file));
    QCOMPARE(textOf(w), QString());
}

// Saving through a link the user opened replaces the file it points at, as other editors do.
void TestEditorWindow::save_linkIsWrittenAtItsTarget() {
    QDir().mkdir(path("real"));
    writeBytes(path("real/t.qso"), "OLD\r\n");
    QVERIFY(QFile::link(path("real/t.qso"), path("t.qso")));
    FileEditorWindow* w = openText(path("t.qso"));
    typeInto(w, "NEW");
    QVERIFY(w->save());
    // Writing a new file over the link's own name would leave a plain file here and the old text
    // in real/t.qso; both checks together rule that out.
    QVERIFY(QFileInfo(path("t.qso")).isSymLink());
    QVERIFY(readBytes(path("real/t.qso")).contains("NEW"));
}

void TestEditorWindow::save_readOnlyFileIsKept() {
    writeBytes(path("ro.qso"), "OLD\r\n");
    // Only the file is read-only; its folder still lets files be replaced. The refusal must
    // therefore come from looking at the file itself, not from a failing write.
    QFile::setPermissions(path("ro.qso"), QFileDevice::ReadOwner);
    FileEditorWindow* w = openText(path("ro.qso"));
    typeInto(w, "NEW");
    mb::queueAnswer(IdOk);
    QVERIFY(!w->save());
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QStringLiteral("Could not save file \"%1\".\n\nCould not replace %1: the file is "
                                                 "read-only")
                                      .arg(path("ro.qso")));
    QVERIFY(isModified(w));
    QCOMPARE(readBytes(path("ro.qso")), QByteArray("OLD\r\n"));
}

// A folder stands in for the unreadable file because it cannot be read as one by any user, root
// included. Only the start of the message is compared; the reason after it is left open.
void TestEditorWindow::unreadableFile_isReportedNotShownEmpty() {
    QDir().mkdir(path("folder.qso"));
    mb::queueAnswer(IdOk);
    FileEditorWindow* w = openText(path("folder.qso"));
    QCOMPARE(mb::shown().size(), 1);
    QVERIFY(mb::shown()[0].text.startsWith(QStringLiteral("Could not read file \"%1\".").arg(path("folder.qso"))));
    QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
    QCOMPARE(textOf(w), QString());
}

void TestEditorWindow::failedSave_tellsKeepsChangesAndOldFile() {
    QDir().mkdir(path("locked"));
    const QString file = path("locked/t.qso");
    writeBytes(file, "OLD\r\n");
    FileEditorWindow* w = openText(file);
    typeInto(w, "NEW");
    // Locked only after the file has been written and loaded, since neither its creation nor the
    // setup of the window is the failure under test.
    LockedFolder locked(path("locked"));
    if (!locked.holds()) {
        QSKIP("no folder can be made unwritable here");
    }
    mb::queueAnswer(IdOk);
    QVERIFY(!w->save());
    QCOMPARE(mb::shown().size(), 1);
    QVERIFY(mb::shown()[0].text.startsWith(QStringLiteral("Could not save file \"%1\".").arg(file)));
    QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
    QCOMPARE(mb::shown()[0].flags, unsigned(taviq::shell::MbOk | taviq::shell::MbIconStop));
    QVERIFY(isModified(w));
    QCOMPARE(readBytes(file), QByteArray("OLD\r\n"));
    // Hidden files are listed too, so that a temporary file left behind by the failed save would
    // be noticed.
    QCOMPARE(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden), QStringList({"t.qso"}));
}

// The new name may be taken over only once the write has succeeded. Here the folder is missing, so
// the window must keep t.qso as its file, and its change as unsaved.
void TestEditorWindow::failedSaveAs_keepsNameAndChanges() {
    writeBytes(path("t.qso"), "CQ\r\n");
    FileEditorWindow* w = openText(path("t.qso"));
    typeInto(w, "K");
    file_dialog_testing::setNextFileName(path("missing/folder/t.qso"));
    mb::queueAnswer(IdOk);
    QVERIFY(!w->saveAs());
    QVERIFY(mb::shown()[0].text.startsWith("Could not save file"));
    QCOMPARE(w->fileName(), path("t.qso"));
    QVERIFY(isModified(w));
}

// The relative name has to be tied to the folder it was loaded from, because the current directory
// is shared by the whole process and moves before the save. The caption still shows the name as it
// was given.
void TestEditorWindow::relativeName_savesWhereItWasLoaded() {
    writeBytes(path("TAVIQ.QSO"), "CQ\r\n");
    FileEditorWindow* w = openText("TAVIQ.QSO");
    QCOMPARE(w->windowTitle(), QStringLiteral("View/Edit QSO - TAVIQ.QSO"));
    QDir().mkdir(path("elsewhere"));
    QDir::setCurrent(path("elsewhere")); // as the file name dialog of another window does
    typeInto(w, "K");
    QVERIFY(w->save());
    QCOMPARE(readBytes(path("TAVIQ.QSO")), QByteArray("CQ\r\nK"));
    QVERIFY(!QFile::exists(path("elsewhere/TAVIQ.QSO")));
}

// While printing is active, close() is refused without a message. The same call succeeds once the
// flag is cleared, so nothing else was holding the window open.
void TestEditorWindow::close_isRefusedWhilePrinting() {
    QPointer<FileEditorWindow> w = openText(QString());
    taviq::shell::SetPrintingActive(true);
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(mb::shown().isEmpty());
    taviq::shell::SetPrintingActive(false);
    QVERIFY(w->close());
}

void TestEditorWindow::closeRequestWhileTheQuestionShows_leavesTheAnswerToDecide_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addRow("then Cancel") << int(QMessageBox::Cancel) << false;
    QTest::addRow("then No") << int(QMessageBox::No) << true;
}

// Exit, and while "File Changed" shows, the window's close box.
void TestEditorWindow::closeRequestWhileTheQuestionShows_leavesTheAnswerToDecide() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    writeBytes(path("t.qso"), "CQ\r\n");
    QPointer<FileEditorWindow> w = openText(path("t.qso"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    typeInto(w, "DE W1AW");
    bool stayedDuringQuestion = false;
    // Set up before the command, because EdExit does not return until the question is answered;
    // the code given here runs while the box is open.
    whenShown("MessageBox", [&](QWidget* box) {
        closeFromWindowSystem(w);
        // Lets any close or deletion set off by the request happen now, before the window is
        // looked at.
        QCoreApplication::processEvents();
        // Kept in a variable and checked later: a failed QVERIFY in here would leave only this
        // function, with the box still open.
        stayedDuringQuestion = isOnScreen(w) && box->isVisible();
        static_cast<QMessageBox*>(box)->button(QMessageBox::StandardButton(answer))->click();
    });

    w->runCommand(EdExit);

    QVERIFY(stayedDuringQuestion);
    if (closes) {
        QTRY_VERIFY(w.isNull());
    } else {
        QVERIFY(isOnScreen(w));
        QCOMPARE(textOf(w), QStringLiteral("CQ\nDE W1AW"));
        QVERIFY(isModified(w));
    }
    // Neither answer saves, so the file must hold its first bytes in both rows.
    QCOMPARE(readBytes(path("t.qso")), QByteArray("CQ\r\n"));
}

// Text without a file cannot be printed. The command has to stop with the message before a job
// starts, and leave the printing flag off; a flag left on would keep the window from closing.
void TestEditorWindow::print_untitledTextReportsPrinterFailure() {
    FileEditorWindow* w = openText(QString());
    typeInto(w, "CQ");
    mb::queueAnswer(IdOk);
    w->runCommand(EdPrint);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QStringLiteral("Printer initialization failed or current file not saved"));
    QCOMPARE(mb::shown()[0].caption, QStringLiteral("Error"));
    QVERIFY(!taviq::shell::PrintingActive());
    QVERIFY(m_printed.isEmpty()); // a printer was there, but no job started
}

void TestEditorWindow::editMenu_deleteRemovesOnlyTheSelection() {
    FileEditorWindow* w = openText(QString());
    typeInto(w, "CQ DX");
    w->runCommand(EdDelete); // nothing selected: nothing happens
    QCOMPARE(textOf(w), QStringLiteral("CQ DX"));
    QTextCursor cursor = w->editArea()->textCursor();
    // Positions 2 to 5 cover " DX", so deleting leaves "CQ", and a single undo brings the three
    // characters back.
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    w->editArea()->setTextCursor(cursor);
    w->runCommand(EdDelete);
    QCOMPARE(textOf(w), QStringLiteral("CQ"));
    w->runCommand(EdUndo);
    QCOMPARE(textOf(w), QStringLiteral("CQ DX"));
}

// Uses the keys named in the Edit menu's texts. After the cut, two pastes put "CQ DX" in twice,
// and one undo must take back only the second.
void TestEditorWindow::editKeys_workAsTheMenuShows() {
    FileEditorWindow* w = openText(QString());
    HelpEdit* edit = w->editArea();
    typeInto(w, "CQ DX");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier); // copy
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);   // cut
    QCOMPARE(textOf(w), QString());
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier); // paste
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(textOf(w), QStringLiteral("CQ DXCQ DX"));
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier); // undo
    QCOMPARE(textOf(w), QStringLiteral("CQ DX"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier); // a new line like Return
    // A plain text edit by itself answers Shift+Return with a line break inside the same block,
    // which would leave the count at 1. Two blocks show that it acts as Return.
    QCOMPARE(edit->document()->blockCount(), 2);
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEditorWindow)
#include "test_editor_window.moc"
