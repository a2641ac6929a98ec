// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing and deleting whole test sets: the main window's "Print/&Delete..." (command 111).
// A test set is the files of one base name in the folder it was listed from: its test sheet
// (.TST), answer sheet (.ANS) and code source (.QST), found whatever the case of their names.

#include <QString>
#include <set>

class QWidget;

namespace taviq::settings {
struct ProgramSettings;
}

namespace taviq::shell {
class CommandWindow;
} // namespace taviq::shell

namespace taviq::textfiles {

// The base names chosen for a run, in character-code order, each once.
using SelectedTestSets = std::set<QString>;

// Where a run's printed files go: the printer, or PDF files.
struct TestSetOutput {
    enum Kind {
        Printer,
        PdfPerSet, // one PDF a set, named after it, holding its files in print order
        PdfClass,  // one PDF: every test sheet, then every answer sheet, then every code source
    };
    Kind kind = Printer;
    QString path; // the folder of the per-set PDFs, or the class PDF file
};

// First prints, then deletes, the kinds of file that the print and delete flags choose:
// set by set, the test sheet, the answer sheet and the code source, in that order. Every
// printed file is a print job of its own (tabs every 900 units, long lines wrapped),
// so that cancelling one does not stop the others. A file that is not there, cannot be read,
// or is marked read-only is passed over without a message.
// Into PDF files the same pages go, laid out as printed; a PDF that cannot be written is
// reported, and then nothing is deleted, so no file is lost that did not reach its PDF.
// The sets' files are those of `folder` (the current directory when empty), wherever the
// PDFs go.
void PrintDeleteRun(QWidget* mainWindow, const SelectedTestSets& sets, const settings::ProgramSettings& flags,
                    const TestSetOutput& output = {}, const QString& folder = {});

// Command 111: the "Multiple file print/delete" dialog; after OK its flags are kept (and the
// settings marked changed) and the run prints and deletes what was chosen. For PDF output
// the user then chooses the folder (one PDF a set) or the file (the class PDF); Cancel there
// ends the command with nothing printed or deleted. Choosing where the PDFs go leaves the
// working folder as it was: the sets printed and deleted are always those listed.
void PrintDeleteCommand(shell::CommandWindow& window);

} // namespace taviq::textfiles
