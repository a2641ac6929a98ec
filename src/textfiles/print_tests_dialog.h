// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Multiple file print/delete" (PRINTTESTS): the user walks to a directory in the directory
// list (226), sees there the base names of the test sets (225) whose kinds of file the
// "Test list includes:" boxes name, picks some of them, and ticks what to print and what to
// delete. Walking the list makes the directory shown the program's current directory, where
// the run then works.

#include "help/help_dialog.h"
#include "print_delete_run.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace taviq::textfiles {

class PrintTestsDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintTestsDialog)

public:
    explicit PrintTestsDialog(QWidget* owner);

    // The nine check boxes 216 to 224: ListFlags, PrintFlags, DeleteFlags.
    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

    // The names selected when OK was pressed.
    const SelectedTestSets& selectedTestSets() const { return m_selected; }
    // The folder the sets were listed from, in full.
    const QString& directory() const { return m_directory; }

    // Where the printed files go (227 to 229); the dialog opens with the choice of the last
    // OK in this session, the printer at first.
    TestSetOutput::Kind outputKind() const;

    void accept() override; // OK ends the dialog with 1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool refreshDirectoryList();
    void refillTestNames();
    void directorySelected();
    void enterDirectory();
    void showDirectory();

    QCheckBox* m_boxes[9] = {};
    QRadioButton* m_outputs[3] = {}; // printer, a PDF a set, one class PDF
    QListWidget* m_testNames = nullptr;
    QListWidget* m_directories = nullptr;
    QLabel* m_pathText = nullptr;
    QString m_path;      // the directory list's selection, "*.*" at first
    QString m_directory; // the directory shown, in full
    SelectedTestSets m_selected;
};

} // namespace taviq::textfiles
