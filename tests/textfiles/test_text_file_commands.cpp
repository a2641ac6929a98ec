// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's View/Edit and Check commands, run through its command table.
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/command_table.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"
#include "textfiles/text_file_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::textfiles;
namespace mb = taviq::shell::message_box_testing;
using taviq::shell::IdOk;
using taviq::test::writeBytes;

namespace {

// Holds what the error dialog showed, copied out while it is open, because the dialog has been
// ended by the time dispatchCommand returns and the checks run. If no dialog appears, the fields
// keep their initial state and the comparison with the expected error code fails.
struct ErrorDialogSeen {
    QString caption;
    QString errorCode;
    QString errorLine;
    QString errorText;
    bool editorIsDefault = false;
};

// Reads the error dialog about to open and ends it with the button named.
void answerErrorDialog(ErrorDialogSeen& seen, const QString& button) {
    // The hook has to be set before the command is dispatched, since the dialog is answered while
    // dispatchCommand is still running. The lambda keeps seen by reference, so the caller's
    // variable must live until the dialog has opened; button is copied because the argument may be
    // a temporary made from a literal.
    taviq::test::whenShown(QStringLiteral("ErrorDialog"), [&seen, button](QWidget* dialog) {
        seen.caption = dialog->windowTitle();
        seen.errorCode = dialog->findChild<QLabel*>("control_15")->text();
        seen.errorLine = dialog->findChild<QLabel*>("control_14")->text();
        seen.errorText = dialog->findChild<QLabel*>("control_18")->text();
        seen.editorIsDefault = dialog->findChild<QPushButton*>("button_60")->isDefault();
        taviq::test::endWith(dialog, button);
    });
}

} // namespace

// Each test gets its own temporary directory and command table from init and sends its commands by
// number through dispatchCommand. The checks then look at the editor windows found under the table
// and at the recorded message boxes and file dialogs.
class TestTextFileCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewEdit_opensEditorOnCurrentFile_data();
    void viewEdit_opensEditorOnCurrentFile();
    void viewEdit_testFilesAreChosenFirst_data();
    void viewEdit_testFilesAreChosenFirst();
    void viewEdit_findsCurrentFileWhateverItsCase();
    void check_reportsCleanAndMissingFiles_data();
    void check_reportsCleanAndMissingFiles();
    void check_errorDialogEditorOpensFaultyLine_data();
    void check_errorDialogEditorOpensFaultyLine();
    void check_errorDialogCancelOpensNothing();
    void closingMainWindow_takesEditorsWithoutTheirQuestion();

private:
    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    // Editors are found as children of the command table, at any depth, so a window opened without
    // that parent would not be counted here. A closed editor stays in the list until it is
    // deleted.
    QList<FileEditorWindow*> editors() const { return m_window->findChildren<FileEditorWindow*>(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<taviq::test::CommandTable> m_window;
    QString m_startDirectory;
};

// Sets up process-wide state as well as the members: the current directory moves into the fresh
// temporary directory so that relative file names resolve there, and the message box and file
// dialog records are emptied so that counts such as shown().size() start from zero. The start
// directory is saved first, for cleanup.
void TestTextFileCommands::init() {
    m_startDirectory = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_dir->path());
    m_window = std::make_unique<taviq::test::CommandTable>(QFile::encodeName(path("TAVIQ.INI")).toStdString());
    WireTextFileCommands(*m_window);
    taviq::settings::ProgramSettings& settings = m_window->settingsStore().settings();
    settings.QSOFilename = QFile::encodeName(path("TAVIQ.QSO")).toStdString();
    settings.Topics = QFile::encodeName(path("TAVIQ.TOP")).toStdString();
    settings.Phrases = QFile::encodeName(path("TAVIQ.PHR")).toStdString();
    settings.TestSheetTemplate = QFile::encodeName(path("template.tpl")).toStdString();
    settings.AnswerSheetTemplate = QFile::encodeName(path("template.tpa")).toStdString();
    mb::clear();
    file_dialog_testing::clear();
}

// The window goes first, with the editors it owns, then the process leaves the temporary
// directory, and only then is the directory deleted. Deleting it earlier would remove the
// process's current directory from under it, which some systems refuse.
void TestTextFileCommands::cleanup() {
    m_window.reset();
    QDir::setCurrent(m_startDirectory);
    m_dir.reset();
}

// The script column marks the topics and phrases files, which must open in a ScriptFileWindow; the
// other three must open in an editor that is not one. The pattern column is what the editor's own
// Open command offers afterwards.
void TestTextFileCommands::viewEdit_opensEditorOnCurrentFile_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("helpContext");
    QTest::addRow("QSO") << 102 << "TAVIQ.QSO" << false << "View/Edit QSO"
                         << "*.QSO" << 10;
    QTest::addRow("topics") << 103 << "TAVIQ.TOP" << true << "View/Edit current topics file"
                            << "*.TOP" << 20;
    QTest::addRow("phrases") << 104 << "TAVIQ.PHR" << true << "View/Edit current phrase file"
                             << "*.PHR" << 15;
    QTest::addRow("test sheet template") << 201 << "template.tpl" << false << "View/Edit Test Sheet Template"
                                         << "*.TPL" << 80;
    QTest::addRow("answer sheet template") << 202 << "template.tpa" << false << "View/Edit Answer Sheet Template"
                                           << "*.TPA" << 85;
}

void TestTextFileCommands::viewEdit_opensEditorOnCurrentFile() {
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(bool, script);
    QFETCH(QString, title);
    QFETCH(QString, pattern);
    QFETCH(int, helpContext);
    writeBytes(path(file), "LINE ONE\r\nLINE TWO\r\n");

    m_window->dispatchCommand(command);
    QCOMPARE(editors().size(), 1);
    FileEditorWindow* editor = editors().first();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isWindow());
    QCOMPARE(editor->fileName(), path(file));
    // The title is cut on both sides of the dash: at most 40 characters of the description and 37
    // of the path. All five descriptions are shorter than 40, but a path of 45 characters would
    // lose its last 8.
    QCOMPARE(editor->windowTitle(), (title.left(40) + " - " + path(file).left(37)));
    QCOMPARE(editor->editArea()->helpContext(), helpContext);
    QCOMPARE(qobject_cast<ScriptFileWindow*>(editor) != nullptr, script);
    // Only the beginning is compared because the rows cover both kinds of window, and a script
    // window trims its text, so the end may differ. The editor has single \n line ends where the
    // file has \r\n.
    QVERIFY(editor->editArea()->toPlainText().startsWith("LINE ONE\nLINE TWO"));
    file_dialog_testing::setNextFileName(QString());
    if (script) {
        mb::queueAnswer(taviq::shell::IdNo); // its trimmed text counts as changed
    }
    // Open is run only to see which pattern the file dialog starts with. The dialog's answer, and
    // for script windows the answer to the question about changes, must be queued before this
    // call, since runCommand asks for them while it runs.
    editor->runCommand(EdOpen);
    QCOMPARE(file_dialog_testing::asked().last().start, pattern);

    // Another window on the same file does not know of the first.
    m_window->dispatchCommand(command);
    QCOMPARE(editors().size(), 2);
}

void TestTextFileCommands::viewEdit_testFilesAreChosenFirst_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("helpContext");
    QTest::addRow("code") << 109 << "QST files"
                          << "*.QST"
                          << "View/Edit code for test" << 45;
    QTest::addRow("test sheet") << 107 << "Test sheets"
                                << "*.TST"
                                << "View/Edit written test sheet" << 50;
    QTest::addRow("answer sheet") << 108 << "Test Answer sheets"
                                  << "*.ANS"
                                  << "View/Edit Test Answer sheet" << 55;
}

// The command is dispatched twice. The first time the dialog returns no name, so its record can be
// checked and no editor may appear; the second time it returns a real file, which must open with
// the same help context as the dialog had.
void TestTextFileCommands::viewEdit_testFilesAreChosenFirst() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(QString, pattern);
    QFETCH(QString, title);
    QFETCH(int, helpContext);
    file_dialog_testing::setNextFileName(QString());
    m_window->dispatchCommand(command);
    QVERIFY(editors().isEmpty());
    QCOMPARE(file_dialog_testing::asked().size(), 1);
    const FileDialogRecord asked = file_dialog_testing::asked().first();
    QCOMPARE(asked.form, FileDialogForm::Open);
    QCOMPARE(asked.caption, caption);
    QCOMPARE(asked.start, pattern);
    QCOMPARE(asked.helpContext, helpContext);

    writeBytes(path("TEMPLATA" + pattern.mid(1)), "QUESTION 1\r\n");
    file_dialog_testing::setNextFileName(path("TEMPLATA" + pattern.mid(1)));
    m_window->dispatchCommand(command);
    QCOMPARE(editors().size(), 1);
    QVERIFY(editors().first()->windowTitle().startsWith(title + " - "));
    QCOMPARE(editors().first()->editArea()->helpContext(), helpContext);
    QCOMPARE(editors().first()->editArea()->toPlainText(), QStringLiteral("QUESTION 1\n"));
}

void TestTextFileCommands::viewEdit_findsCurrentFileWhateverItsCase() {
    m_window->settingsStore().settings().Phrases = "TAVIQ.PHR"; // the default, relative name
    // The name on disk differs from the setting only in case, so on a case-sensitive file system
    // opening TAVIQ.PHR as written would find nothing. The relative name is looked up in the
    // current directory, which init has set to the temporary one.
    writeBytes(path("taviq.phr"), "[1:1 CQ]\r\nCQ CQ\r\n");
    m_window->dispatchCommand(104);
    QCOMPARE(editors().size(), 1);
    QCOMPARE(editors().first()->editArea()->toPlainText(), QStringLiteral("[1:1 CQ]\nCQ CQ\n"));
}

// The rows use %1 for the temporary directory because Qt Test calls the _data function before
// init, when m_dir does not exist yet; the test fills in the path.
void TestTextFileCommands::check_reportsCleanAndMissingFiles_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("contents"); // empty: no file
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<unsigned>("icon");
    const unsigned info = taviq::shell::MbIconInformation;
    const unsigned stop = taviq::shell::MbIconStop;
    QTest::addRow("clean topics") << 105 << QByteArray("[CALL]\r\nW1AW\r\n") << "No errors detected"
                                  << "Check Topics File" << info;
    // A missing file is named in full, as tried.
    QTest::addRow("missing topics") << 105 << QByteArray()
                                    << "Could not open script file %1/TAVIQ.TOP: No such file or directory"
                                    << "Check *.TOP File" << stop;
    QTest::addRow("clean phrases") << 106 << QByteArray("[1:1 CQ]\r\nCQ CQ DE >CALL\r\n") << "No errors detected"
                                   << "Check Phrase File" << info;
    QTest::addRow("missing phrases") << 106 << QByteArray()
                                     << "Could not open file script file %1/TAVIQ.PHR: No such file or directory"
                                     << "Check *.PHR File" << stop;
}

void TestTextFileCommands::check_reportsCleanAndMissingFiles() {
    QFETCH(int, command);
    QFETCH(QByteArray, contents);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(unsigned, icon);
    if (!contents.isEmpty()) {
        writeBytes(path(command == 105 ? "TAVIQ.TOP" : "TAVIQ.PHR"), contents);
    }
    mb::queueAnswer(IdOk);
    m_window->dispatchCommand(command);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown()[0].text, QString(text).replace("%1", m_dir->path()));
    QCOMPARE(mb::shown()[0].caption, caption);
    QCOMPARE(mb::shown()[0].flags, unsigned(taviq::shell::MbOk) | icon);
    QVERIFY(editors().isEmpty());
}

void TestTextFileCommands::check_errorDialogEditorOpensFaultyLine_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("errorCode");
    QTest::addColumn<QString>("errorLine");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("helpContext");
    // In both rows the faulty header is on the third line, after a section that is in order, and
    // is written in lower case although the dialog shows it in capitals: [a] is reported as [A].
    QTest::addRow("topics") << 105 << QByteArray("[CALL]\r\nW1AW\r\n[a]\r\nX\r\n") << "Error in Topics File"
                            << "11"
                            << "[A]"
                            << "Section header needs at least 2 characters."
                            << "View/Edit current topics file" << 20;
    QTest::addRow("phrases") << 106 << QByteArray("[1:1 CQ]\r\nCQ CQ\r\n[5:1weather]\r\nWX\r\n")
                             << "Error in Phrase File"
                             << "7"
                             << "[5:1WEATHER]"
                             << "Space missing before header title."
                             << "View/Edit current phrase file" << 15;
}

void TestTextFileCommands::check_errorDialogEditorOpensFaultyLine() {
    QFETCH(int, command);
    QFETCH(QByteArray, contents);
    QFETCH(QString, caption);
    QFETCH(QString, errorCode);
    QFETCH(QString, errorLine);
    QFETCH(QString, errorText);
    QFETCH(QString, title);
    QFETCH(int, helpContext);
    const QString file = path(command == 105 ? "TAVIQ.TOP" : "TAVIQ.PHR");
    writeBytes(file, contents);

    ErrorDialogSeen seen;
    answerErrorDialog(seen, "button_60");
    m_window->dispatchCommand(command);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.errorCode, errorCode);
    QCOMPARE(seen.errorLine.trimmed(), errorLine);
    QCOMPARE(seen.errorText.trimmed(), errorText);
    QVERIFY(seen.editorIsDefault);

    QCOMPARE(editors().size(), 1);
    auto* editor = qobject_cast<ScriptFileWindow*>(editors().first());
    QVERIFY(editor);
    QVERIFY(editor->windowTitle().startsWith(title + " - "));
    QCOMPARE(editor->fileName(), file);
    QCOMPARE(editor->editArea()->helpContext(), helpContext);
    const QTextCursor selection = editor->editArea()->textCursor();
    QCOMPARE(selection.selectedText().toUpper(), errorLine); // line 3, from its first character to its last
    // Block numbers start at 0, so block 2 is the third line. For the topics text the lines before
    // it take 7 and 5 characters with their line ends, which puts the start at 12.
    QCOMPARE(selection.selectionStart(), editor->editArea()->document()->findBlockByNumber(2).position());
}

void TestTextFileCommands::check_errorDialogCancelOpensNothing() {
    writeBytes(path("TAVIQ.TOP"), "W1AW\r\n");
    ErrorDialogSeen seen;
    answerErrorDialog(seen, "button_2");
    m_window->dispatchCommand(105);
    QCOMPARE(seen.errorCode, QStringLiteral("12"));
    QVERIFY(editors().isEmpty());
}

void TestTextFileCommands::closingMainWindow_takesEditorsWithoutTheirQuestion() {
    writeBytes(path("TAVIQ.QSO"), "CQ\r\n");
    m_window->show();
    m_window->dispatchCommand(102);
    // A QPointer, because the test has to see the editor being deleted: it turns null by itself,
    // where a plain pointer would dangle.
    QPointer<FileEditorWindow> editor = editors().first();
    QTest::keyClicks(editor->editArea(), "UNSAVED");
    mb::queueAnswer(taviq::shell::IdCancel); // an editor that asked would stay
    QVERIFY(m_window->close());
    QApplication::closeAllWindows(); // as the program does when its last window has closed
    QTRY_VERIFY(editor.isNull());
    QVERIFY(mb::shown().isEmpty());
    // The four bytes are CQ and the line end as first written, so the typed text was dropped and
    // not saved without asking.
    QCOMPARE(QFile(path("TAVIQ.QSO")).size(), 4);
    mb::clear();

    // While the program runs, closing the editor asks.
    m_window->show();
    m_window->dispatchCommand(102);
    editor = editors().last();
    QTest::keyClicks(editor->editArea(), "UNSAVED");
    mb::queueAnswer(taviq::shell::IdCancel);
    QVERIFY(!editor->close());
    QCOMPARE(mb::shown().size(), 1);
}

QTEST_MAIN(TestTextFileCommands)
#include "test_text_file_commands.moc"
