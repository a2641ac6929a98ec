// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editor windows: a top-level window owned by the main window, with the menu FILECOMMANDS
// and one edit area, for every text file the program reads or writes. A TextFileWindow
// serves the generated files and the templates; a ScriptFileWindow serves the two script
// files: it drops empty lines at the end of the text and can open with one line selected.
// Files load and save byte for byte; saving replaces the file in one step, so a failed
// save leaves the old file as it was.

#include "help/help_contexts.h"
#include "search.h"
#include "shell/close_check.h"
#include "shell/unsaved_work.h"
#include "text_file_bytes.h"

#include <QMainWindow>
#include <functional>
#include <optional>

namespace taviq::help {
class HelpMode;
}

namespace taviq::textfiles {

class HelpEdit;

// Ids of the FILECOMMANDS menu.
enum EditorCommand : int {
    EdNew = 24329,
    EdOpen = 24330,
    EdSave = 24333,
    EdSaveAs = 24334,
    EdPrint = 999,
    EdPrintPreview = 997,
    EdExportPdf = 996,
    EdListen = 995,
    EdExit = 102,
    EdUndo = 24325,
    EdCut = 24320,
    EdCopy = 24321,
    EdPaste = 24322,
    EdDelete = 24323,
    EdFind = 24326,
    EdReplace = 24327,
    EdNext = 24328,
};

class FileEditorWindow : public QMainWindow, public shell::UnsavedWork {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileEditorWindow)

public:
    ~FileEditorWindow() override;

    // The name as given (empty: untitled); the window reads and writes it as an absolute
    // path fixed when the name was assigned, whatever the current directory is later.
    QString fileName() const { return m_fileName; }
    bool isNewFile() const { return m_isNewFile; }
    HelpEdit* editArea() const { return m_edit; }
    SearchSettings& searchSettings() { return m_search; }

    // Carries out a FILECOMMANDS command; in help mode (Shift+F1) shows its topic instead.
    void runCommand(int id);

    // The question asked before the text is given up: true when it may go.
    bool confirmDiscard();
    bool settleUnsavedWork() override { return confirmDiscard(); }
    bool save();
    bool saveAs();

protected:
    FileEditorWindow(QWidget* owner, const QString& title, const QString& fileName, const QString& openPattern,
                     help::HelpContext helpContext);

    // What follows Open in a window of this kind.
    virtual void afterOpen() {}

    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void assignFileName(const QString& name);
    void loadText();
    bool storeText(const QString& path);
    void newText();
    void openFile();
    void print();
    void printPreview();
    void exportPdf();
    QStringList printedLines() const;
    void find(bool replace);

    QString m_title;
    QString m_fileName;
    QString m_filePath;
    QString m_openPattern;
    bool m_isNewFile = true;
    LineEnd m_lineEnd = LineEnd::CrLf;
    // The file's own encoding; none for a text that came from no file.
    std::optional<common::TextEncoding> m_encoding;
    HelpEdit* m_edit = nullptr;
    SearchSettings m_search;
    help::HelpMode* m_helpMode = nullptr;
    shell::CloseCheck* m_closeCheck;
};

class TextFileWindow final : public FileEditorWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFileWindow)

public:
    TextFileWindow(QWidget* owner, const QString& title, const QString& fileName, const QString& openPattern,
                   help::HelpContext helpContext);
};

class ScriptFileWindow final : public FileEditorWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScriptFileWindow)

public:
    // lineNumber: the line to select, counted from 1; 0 selects nothing.
    ScriptFileWindow(QWidget* owner, const QString& title, const QString& fileName, int lineNumber,
                     const QString& openPattern, help::HelpContext helpContext);

    // Removes the empty lines at the end of the text; the line end of the last line and a last
    // line of blanks stay. An ordinary edit: the text counts as modified afterwards.
    void trimTrailingEmptyLines();

protected:
    // The text as loaded, trimmed: the file has not changed until the user changes it.
    void afterOpen() override;
    void showEvent(QShowEvent* event) override;

private:
    int m_lineNumber;
};

// Open an editor on a file, owned by the given window, shown at once; they return without
// waiting for the window to close.
TextFileWindow* OpenTextFileWindow(QWidget* owner, const QString& title, const QString& fileName,
                                   const QString& openPattern, help::HelpContext helpContext);
ScriptFileWindow* OpenScriptFileWindow(QWidget* owner, const QString& title, const QString& fileName, int lineNumber,
                                       const QString& openPattern, help::HelpContext helpContext);

// The caption of an editor: "%0.40s - %0.37s" of the title and the name or "(Untitled)".
QString EditorCaption(const QString& title, const QString& fileName);

} // namespace taviq::textfiles
