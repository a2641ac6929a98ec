// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"

#include "common/bounded_read.h"
#include "common/file_save.h"
#include "file_dialog.h"
#include "help/help_key.h"
#include "help/help_mode.h"
#include "help_edit.h"
#include "pdf_writer.h"
#include "print_preview.h"
#include "replace_question.h"
#include "search_dialog.h"
#include "shell/command_window.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "shell/printing_state.h"
#include "shell/wait_cursor.h"
#include "text_printer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QtMath>

namespace taviq::textfiles {

namespace {

// Loads a text file into an edit area, carries out the menu commands on it and writes it back.
// Each menu action passes its id to runCommand, which offers it to help mode first and then
// branches to the method for it. Name, absolute path, line end, encoding and the new-file flag
// describe the file behind the text; loadText, storeText and newText keep them in step with it.
// New, Open and closing go through confirmDiscard, where the document's modified flag decides
// whether a question is asked. The script variant also trims trailing empty lines and selects one
// line when it first appears.
constexpr int kEditorTabSpacing = 900;
// The program's files keep their lines within 78 columns; a new editor shows that much.
constexpr int kShownColumns = 78;
// Used for the opening size only; nothing holds the window to it afterwards.
constexpr int kShownLines = 12;

// Resolves the name against the current directory at the moment of the call, so the result must be
// stored rather than worked out again later. An empty name stays empty: an untitled text has no
// path.
QString absolutePath(const QString& name) {
    return name.isEmpty() ? QString() : QFileInfo(name).absoluteFilePath();
}

// Goes through the bytes of the file system's encoding, so the standard library opens the same
// name that Qt shows.
std::filesystem::path toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Writes a temporary file beside the target and renames it over the target; a link is
// written at its target, a device or FIFO written through, and a read-only file refused.
[[nodiscard]] QString writeFileReplacing(const QString& path, const QByteArray& bytes) {
    // The result is an error text, empty on success. The size is passed along, so a zero byte
    // inside the text does not cut the file short.
    const std::string error =
        common::SaveFileBytes(toPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())), "",
                              common::LinkPolicy::WriteTarget, common::SpecialFiles::WriteThroughWithoutWaiting);
    return QFile::decodeName(QByteArray::fromStdString(error));
}

void showError(QWidget* owner, const QString& text) {
    shell::ShowMessageBox(owner, text, QStringLiteral("Error"), shell::MbOk | shell::MbIconStop);
}

// Room for kShownColumns of the edit area's font, whatever its size. The files hold
// capitals, digits and blanks: a column is as wide as they are on average.
QSize openingTextSize(const HelpEdit& edit) {
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    const QFontMetricsF metrics(edit.font());
    // The sample has 37 characters. If it measures 296 pixels, a column is 8 wide and 78 columns
    // take 624.
    const qreal column = metrics.horizontalAdvance(sample) / qreal(sample.size());
    // Counted for both sides. The constructor sets the frame shape before it asks for this size,
    // so the frame width is the final one.
    const int margins = 2 * (edit.frameWidth() + qCeil(edit.document()->documentMargin()));
    // Both scroll bars are counted whether they show or not, so one that appears takes no room
    // from the promised columns and lines. Rounding up keeps a fraction of a pixel from costing
    // the last column.
    return {qCeil(column * kShownColumns) + margins + edit.verticalScrollBar()->sizeHint().width(),
            qCeil(metrics.lineSpacing() * kShownLines) + margins + edit.horizontalScrollBar()->sizeHint().height()};
}

// The topic of an editor command chosen in help mode: the boxes it opens have topics of
// their own; the rest is told on the editor's own page.
help::HelpContext commandContext(int id, help::HelpContext editor) {
    switch (id) {
    case EdOpen:
        return help::HcEditorOpen;
    case EdSaveAs:
        return help::HcEditorSave;
    case EdPrintPreview:
        return help::HcPrintPreview;
    case EdExportPdf:
        return help::HcExportPdf;
    case EdListen:
        return help::HcListenWindow;
    case EdFind:
    case EdReplace:
    case EdNext:
        return help::HcSearchBox;
    default:
        return editor;
    }
}

} // namespace

QString EditorCaption(const QString& title, const QString& fileName) {
    QString name = fileName.isEmpty() ? QStringLiteral("(Untitled)") : fileName;
    // Without a title the name is not shortened; the limits below apply to the joined form only.
    if (title.isEmpty()) {
        return name;
    }
    // At most 40 + 3 + 37 = 80 characters. The name is cut at its end, so a long path loses its
    // file name first.
    return title.left(40) + QStringLiteral(" - ") + name.left(37);
}

// Builds the edit area, help mode and menus, then sizes the window, and takes the file last,
// because loading writes into the finished edit area. afterOpen is not called here: from a base
// constructor the call would reach the empty base version, so a derived class that needs it calls
// it in its own constructor. The close check refuses while printing is active and, since that test
// comes first, asks no question then.
FileEditorWindow::FileEditorWindow(QWidget* owner, const QString& title, const QString& fileName,
                                   const QString& openPattern, help::HelpContext helpContext)
    : QMainWindow(owner, Qt::Window), m_title(title), m_openPattern(openPattern),
      m_closeCheck(new shell::CloseCheck(this, [this] { return !shell::PrintingActive() && confirmDiscard(); })) {
    // Closing deletes the window, so a pointer to it is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // This setting is not kept in the window: preview and PDF export read it back through
    // PrintTabSpacing, so all three outputs use the same tabs.
    SetPrintTabSpacing(kEditorTabSpacing);
    m_edit = new HelpEdit(this, helpContext);
    m_edit->setFrameShape(QFrame::NoFrame);
    setCentralWidget(m_edit);
    // Focus given to the window as a whole lands in the edit area.
    setFocusProxy(m_edit);
    help::SetWindowHelpContext(this, helpContext);
    // The lambda copies helpContext, because it is called long after the constructor's parameter
    // is gone.
    m_helpMode = new help::HelpMode(
        this, [helpContext](int id) { return std::optional(commandContext(id, helpContext)); }, helpContext);
    buildMenus();
    move(150, 150);
    const QSize text = openingTextSize(*m_edit);
    // The menu bar is not laid out before the window shows, so its size hint stands in for its
    // height. This has to follow buildMenus, or the hint would not count the menus.
    resize(text.width(), menuBar()->sizeHint().height() + text.height());

    // The name comes before the load, which reads m_filePath and names the file in its error
    // message. Without a name the member defaults stay: new file, CrLf, no encoding.
    assignFileName(fileName);
    if (!m_fileName.isEmpty()) {
        loadText();
    }
}

FileEditorWindow::~FileEditorWindow() = default;

// Turns tables of id and text into menus. Every entry ends in runCommand, so a new command needs a
// row here and a case there, and a topic in commandContext if it has its own.
void FileEditorWindow::buildMenus() {
    struct Item {
        int id;
        const char* text;
        const char* hint = nullptr;
    };
    auto addMenu = [this](const char* title, std::initializer_list<Item> items) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
        for (const Item& item : items) {
            // Id 0 belongs to no command and marks a separator; its text is null and must not be
            // read.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.text));
            if (item.hint) {
                action->setToolTip(QString::fromLatin1(item.hint));
                action->setStatusTip(action->toolTip());
                // Qt menus do not show the tool tips of their actions unless told to, so a menu
                // with at least one hint switches them on.
                menu->setToolTipsVisible(true);
            }
            // The id makes the name, so EdExit becomes "command_102" and the action can be looked
            // up by it.
            action->setObjectName(QStringLiteral("command_%1").arg(item.id));
            action->setData(item.id);
            // The id is copied into the lambda, because the item lives in an initializer list that
            // ends with the addMenu call.
            connect(action, &QAction::triggered, this, [this, id = item.id] { runCommand(id); });
        }
    };
    addMenu("&File", {{EdNew, "&New"},
                      {EdOpen, "&Open..."},
                      {EdSave, "&Save"},
                      {EdSaveAs, "Save &As..."},
                      {0, nullptr},
                      {EdPrint, "&Print"},
                      {EdPrintPreview, "Print pre&view...", "See the pages as they will print."},
                      {EdExportPdf, "Export as PD&F...", "Write the text as a PDF file, laid out as it prints."},
                      {0, nullptr},
                      {EdListen, "&Listen...", "Hear the text from the cursor as Morse code, or export its audio."},
                      {0, nullptr},
                      {EdExit, "E&xit"}});
    // The keys are shown only; the edit area itself answers them.
    addMenu("&Edit", {{EdUndo, "&Undo\tAlt+BkSp"},
                      {0, nullptr},
                      {EdCut, "&Cut\tShift+Del"},
                      {EdCopy, "C&opy\tCtrl+Ins"},
                      {EdPaste, "&Paste\tShift+Ins"},
                      {EdDelete, "&Delete\tDel"}});
    addMenu("&Search", {{EdFind, "&Find..."}, {EdReplace, "&Replace..."}, {EdNext, "&Next"}});
}

void FileEditorWindow::runCommand(int id) {
    // True means help mode has used up the command, which then must not run as well.
    if (m_helpMode->takeCommand(id)) {
        return;
    }
    switch (id) {
    case EdNew:
        newText();
        break;
    case EdOpen:
        openFile();
        afterOpen();
        break;
    case EdSave:
        save();
        break;
    case EdSaveAs:
        saveAs();
        break;
    case EdPrint:
        print();
        break;
    case EdPrintPreview:
        printPreview();
        break;
    case EdExportPdf:
        exportPdf();
        break;
    case EdListen:
        // There may be no command window for this editor; the command then does nothing.
        if (shell::CommandWindow* commands = shell::CommandWindow::of(this)) {
            commands->runWindowCommand(shell::CmListenText, *this);
        }
        break;
    case EdExit:
        // Goes through closeEvent, so Exit asks the same question as the window's close button.
        close();
        break;
    case EdUndo:
        m_edit->undo();
        break;
    case EdCut:
        m_edit->cut();
        break;
    case EdCopy:
        m_edit->copy();
        break;
    case EdPaste:
        m_edit->paste();
        break;
    case EdDelete:
        m_edit->deleteSelection();
        break;
    case EdFind:
        find(false);
        break;
    case EdReplace:
        find(true);
        break;
    case EdNext:
        // Repeats the search with the settings find() left in m_search, without a dialog.
        RunSearch(*m_edit, m_search, this);
        break;
    default:
        break;
    }
}

// Sets name, path and caption together; assigning one alone would let the caption name a different
// file from the one Save writes. With "/data" as current directory, "notes.txt" stays the name
// shown and "/data/notes.txt" becomes the path used.
void FileEditorWindow::assignFileName(const QString& name) {
    m_fileName = name;
    m_filePath = absolutePath(name);
    setWindowTitle(EditorCaption(m_title, m_fileName));
}

void FileEditorWindow::loadText() {
    QByteArray bytes;
    {
        shell::WaitCursor wait;
        // A file that is not there yet loads as an empty text; Save creates it. Anything but
        // a regular file within the limit (a FIFO, a device, a huge file) is refused unread.
        if (QFileInfo::exists(m_filePath)) {
            // The result holds either the bytes or an error text, so the bytes must be tested
            // before they are used.
            common::BoundedRead read = common::ReadBoundedFile(toPath(m_filePath), common::kTextFileLimit);
            if (read.bytes) {
                bytes = QByteArray::fromStdString(*read.bytes);
            } else {
                showError(this, QStringLiteral("Could not read file \"%1\".\n\n%2")
                                    .arg(m_fileName, QString::fromLocal8Bit(read.error.c_str())));
            }
        }
    }
    // Line end and encoding are taken from the file and given back by storeText, so an edit does
    // not convert the rest of the file.
    DecodedText decoded = DecodeTextFile(bytes);
    m_lineEnd = decoded.lineEnd;
    m_encoding = decoded.encoding;
    // Replacing the whole text also drops the undo history, so Undo cannot bring back the previous
    // file's text.
    m_edit->setPlainText(decoded.text);
    // False even when the file does not exist yet: it has a name, so Save writes there instead of
    // asking for one.
    m_isNewFile = false;
    m_edit->document()->setModified(false);
    m_edit->moveCursor(QTextCursor::Start);
}

// Takes the path as a parameter, because saveAs writes to the new place before the window adopts
// it. On failure the flags stay as they were, so the text still counts as unsaved.
bool FileEditorWindow::storeText(const QString& path) {
    QString error;
    {
        shell::WaitCursor wait;
        // The raw text keeps no-break spaces, which toPlainText would turn into ordinary blanks.
        // Its lines are divided by paragraph separators, which the encoder has to turn into
        // m_lineEnd.
        const QString text = m_edit->document()->toRawText();
        // A text that came from no file has no encoding, and one is chosen from its characters.
        // The choice is not stored, so it is made anew at the next save and follows characters
        // added since.
        error =
            writeFileReplacing(path, EncodeTextFile(text, m_lineEnd, m_encoding.value_or(EncodingForNewText(text))));
    }
    // The block above has ended the wait cursor before the message box waits for the user.
    if (!error.isEmpty()) {
        showError(this, QStringLiteral("Could not save file \"%1\".\n\n%2").arg(path, error));
        return false;
    }
    m_isNewFile = false;
    m_edit->document()->setModified(false);
    return true;
}

// Yes counts only if the save succeeds: a cancelled Save As or a failed write returns false, and
// the caller must then keep the text. No gives the changes up; any other answer stops the action.
bool FileEditorWindow::confirmDiscard() {
    if (!m_edit->document()->isModified()) {
        return true;
    }
    const QString text = m_fileName.isEmpty() ? QStringLiteral("Untitled file has changed. Save?")
                                              : QStringLiteral("File \"%1\" has changed.  Save?").arg(m_fileName);
    switch (shell::ShowMessageBox(this, text, QStringLiteral("File Changed"),
                                  shell::MbYesNoCancel | shell::MbIconQuestion)) {
    case shell::IdYes:
        return save();
    case shell::IdNo:
        return true;
    default:
        return false;
    }
}

// An unchanged text counts as saved and nothing is written. True therefore means that nothing is
// left unsaved, not that the file was touched.
bool FileEditorWindow::save() {
    if (!m_edit->document()->isModified()) {
        return true;
    }
    // A new text has no path to write to, so the name is asked for first.
    if (m_isNewFile) {
        return saveAs();
    }
    return storeText(m_filePath);
}

// Runs in the order name, permission to replace, write, new name. A stop at any step returns false
// and leaves the window tied to its old file.
bool FileEditorWindow::saveAs() {
    const std::optional<QString> name = FileNameDialog::getFileName(
        this, FileDialogForm::Save, QStringLiteral("Save File"), help::HcEditorSave, m_filePath);
    if (!name) {
        return false;
    }
    // Saving again under its own name is no replacing of another file.
    const QString target = absolutePath(*name);
    if (target != m_filePath && !MayReplace(this, target, QStringLiteral("Save File"))) {
        return false;
    }
    // The window takes the new name only once the text is there.
    if (!storeText(target)) {
        return false;
    }
    assignFileName(*name);
    return true;
}

void FileEditorWindow::newText() {
    if (!confirmDiscard()) {
        return;
    }
    m_edit->clear();
    m_edit->document()->setModified(false);
    m_isNewFile = true;
    // Line end and encoding of the previous file must not pass to a text that has nothing to do
    // with it.
    m_lineEnd = LineEnd::CrLf;
    m_encoding.reset();
    assignFileName(QString());
}

// The question comes before the dialog, so a refusal asks for no name. The dialog starts from
// m_openPattern, not from the file now open.
void FileEditorWindow::openFile() {
    if (!confirmDiscard()) {
        return;
    }
    const std::optional<QString> name = FileNameDialog::getFileName(
        this, FileDialogForm::Open, QStringLiteral("Open File"), help::HcEditorOpen, m_openPattern);
    if (name) {
        assignFileName(*name);
        loadText();
    }
}

// The lines as they are now, saved or not: the text stays editable while pages go out.
QStringList FileEditorWindow::printedLines() const {
    QString text = m_edit->document()->toRawText();
    text.replace(QChar::LineSeparator, QChar::ParagraphSeparator); // a pasted line break ends a line too
    // Empty parts are kept, so blank lines print as blank lines: "A", an empty line and "B" give
    // three entries. An empty text gives one empty line.
    return text.split(QChar::ParagraphSeparator);
}

void FileEditorWindow::print() {
    // The job belongs to the main window if there is one, otherwise to the editor.
    QWidget* mainWindow = parentWidget() ? parentWidget() : this;
    // When the job does not begin, EndPrintJob must not be called either.
    if (!BeginPrintJob(mainWindow, m_fileName)) {
        return;
    }
    // The list is made once, before the first line goes out, so typing during the job does not
    // change what is printed.
    for (const QString& line : printedLines()) {
        PrintLine(line);
    }
    EndPrintJob();
    // The job ran under the main window, so the editor takes activation and focus back.
    activateWindow();
    m_edit->setFocus();
}

void FileEditorWindow::printPreview() {
    const QString title = m_fileName.isEmpty() ? QStringLiteral("(Untitled)") : QFileInfo(m_fileName).fileName();
    // The preview gets the lines as they are now, while its print callback runs print(), which
    // collects them again.
    ShowPrintPreview(this, title, printedLines(), PrintTabSpacing(), [this] { print(); });
    activateWindow();
    m_edit->setFocus();
}

void FileEditorWindow::exportPdf() {
    const QFileInfo source(m_filePath);
    // Only the last extension is replaced: "/data/list.v2.txt" suggests "/data/list.v2.pdf", in
    // the same folder.
    const QString start = m_fileName.isEmpty() ? QStringLiteral("Untitled.pdf")
                                               : source.dir().filePath(source.completeBaseName() + ".pdf");
    const std::optional<QString> name = FileNameDialog::getFileName(
        this, FileDialogForm::Save, QStringLiteral("Export as PDF"), help::HcExportPdf, start);
    if (!name) {
        return;
    }
    const QString target = absolutePath(*name);
    // Unlike saveAs there is no exception for the editor's own path, because a PDF written there
    // would replace the text file.
    if (!MayReplace(this, target, QStringLiteral("Export as PDF"))) {
        return;
    }
    PdfOptions options;
    options.title = m_fileName.isEmpty() ? QStringLiteral("(Untitled)") : source.fileName();
    options.paper = LocalePaperSize();
    options.tabSpacing = PrintTabSpacing();
    QString error;
    {
        shell::WaitCursor wait;
        error = WritePdf(target, {printedLines()}, options);
    }
    if (!error.isEmpty()) {
        showError(this, error);
    }
}

void FileEditorWindow::find(bool replace) {
    SearchDialog dialog(this, replace ? SearchDialogKind::Replace : SearchDialogKind::Find, m_search);
    if (dialog.exec() != shell::IdOk) {
        return;
    }
    // Set only after the dialog is confirmed, so cancelling keeps the mode that Next goes on with.
    m_search.ReplaceMode = replace;
    RunSearch(*m_edit, m_search, this);
}

void FileEditorWindow::closeEvent(QCloseEvent* event) {
    // The program is ending: the main window has asked its own question and is gone, and
    // its editors go with it without one.
    if (parentWidget() && !parentWidget()->isVisible()) {
        // Accepting directly skips both the question and the printing test. An editor without a
        // parent does not get here and is checked as usual.
        event->accept();
        return;
    }
    m_closeCheck->handle(event);
}

// Adds nothing to the base but its own type; afterOpen stays empty for these files.
TextFileWindow::TextFileWindow(QWidget* owner, const QString& title, const QString& fileName,
                               const QString& openPattern, help::HelpContext helpContext)
    : FileEditorWindow(owner, title, fileName, openPattern, helpContext) {}

ScriptFileWindow::ScriptFileWindow(QWidget* owner, const QString& title, const QString& fileName, int lineNumber,
                                   const QString& openPattern, help::HelpContext helpContext)
    : FileEditorWindow(owner, title, fileName, openPattern, helpContext), m_lineNumber(lineNumber) {
    // The base constructor has loaded the text by now, and from here the virtual call reaches this
    // class's version.
    afterOpen();
}

void ScriptFileWindow::afterOpen() {
    trimTrailingEmptyLines();
    // The trim is an ordinary edit and sets the modified flag, so the flag is cleared after it,
    // not before.
    editArea()->document()->setModified(false);
}

void ScriptFileWindow::trimTrailingEmptyLines() {
    QTextDocument* document = editArea()->document();
    QTextBlock kept = document->lastBlock();
    // Walks back over empty lines and stops at the first block at the latest. A line of blanks is
    // not empty and ends the walk.
    while (kept.previous().isValid() && kept.text().isEmpty()) {
        kept = kept.previous();
    }
    // After the last line that holds something comes its line end, then nothing.
    const int from = kept.text().isEmpty()   ? 0
                     : kept.next().isValid() ? kept.next().position()
                                             : document->characterCount() - 1;
    // characterCount includes the document's closing separator, which a cursor cannot move past,
    // hence the 1.
    const int end = document->characterCount() - 1;
    if (from >= end) {
        return;
    }
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ScriptFileWindow::showEvent(QShowEvent* event) {
    FileEditorWindow::showEvent(event);
    // The faulty line, selected from its first character to its last, as the top line.
    const QTextBlock line = editArea()->document()->findBlockByNumber(m_lineNumber - 1);
    // Blocks are counted from 0 and lines from 1. A number beyond the end, for instance of a line
    // the trim has removed, finds no valid block and selects nothing.
    if (m_lineNumber <= 0 || !line.isValid()) {
        return;
    }
    QTextCursor cursor(line);
    // A block's length includes its separator: "ABC" at position 10 has length 4, so the selection
    // runs from 10 to 13.
    cursor.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
    editArea()->setTextCursor(cursor);
    // Comes after setTextCursor, which may scroll by itself to bring the cursor into view.
    editArea()->verticalScrollBar()->setValue(m_lineNumber - 1);
    m_lineNumber = 0; // only when the window first appears
}

// The caller gets a window that deletes itself on closing, so it must not delete it or keep the
// pointer beyond that.
TextFileWindow* OpenTextFileWindow(QWidget* owner, const QString& title, const QString& fileName,
                                   const QString& openPattern, help::HelpContext helpContext) {
    auto* window = new TextFileWindow(owner, title, fileName, openPattern, helpContext);
    window->show();
    return window;
}

ScriptFileWindow* OpenScriptFileWindow(QWidget* owner, const QString& title, const QString& fileName, int lineNumber,
                                       const QString& openPattern, help::HelpContext helpContext) {
    // The window has to be complete before show(), because the first showEvent selects the line in
    // the loaded text.
    auto* window = new ScriptFileWindow(owner, title, fileName, lineNumber, openPattern, helpContext);
    window->show();
    return window;
}

} // namespace taviq::textfiles
