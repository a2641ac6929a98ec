// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_tests_dialog.h"

#include "directory_list.h"
#include "settings/settings.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace taviq::textfiles {

namespace {

using settings::ProgramSettings;

// Boxes are numbered 0 to 8 through the groups, and box n is named "control_" followed by 216 + n.
constexpr int kFirstBoxId = 216;

// One group of three check boxes. The pointers to members tie each box to its setting, so loadFrom
// and storeTo can treat all nine in one loop.
struct BoxGroup {
    const char* title;
    std::int16_t settings::ProgramSettings::*flags[3];
};

// The check boxes 216 to 224, three to a group, each group in the order test sheets,
// answer sheets, code sources.
constexpr BoxGroup kGroups[3] = {
    {"Test list includes:",
     {&settings::ProgramSettings::ListTestSheets, &settings::ProgramSettings::ListAnswerSheets,
      &settings::ProgramSettings::ListCodeSources}},
    {"Print selected",
     {&settings::ProgramSettings::PrintTestSheets, &settings::ProgramSettings::PrintAnswerSheets,
      &settings::ProgramSettings::PrintCodeSources}},
    {"Delete selected",
     {&settings::ProgramSettings::DeleteTestSheets, &settings::ProgramSettings::DeleteAnswerSheets,
      &settings::ProgramSettings::DeleteCodeSources}},
};
// The order must match that of the flags within each group, because the same index picks both the
// text and the flag.
constexpr const char* kBoxTexts[3] = {"Test sheets", "Answer sheets", "Code sources"};

// The radio buttons take 227 to 229, after the two lists at 225 and 226.
constexpr int kFirstOutputId = 227;
struct OutputChoice {
    const char* text;
    const char* hint;
};
// In the order of TestSetOutput::Kind.
constexpr OutputChoice kOutputs[3] = {
    {"Printer", "Print the selected files on the default printer, each as a job of its own."},
    {"PDF, a file per set", "Write one PDF a set (TEMPLATA.pdf), its files in print order, into a folder you choose."},
    {"PDF, one class file", "Write one PDF of all test sheets, then all answer sheets, then all code sources."},
};
// The output chosen last, kept while the program runs but not in the settings. Only accept changes
// it, so a cancelled dialog leaves it alone.
TestSetOutput::Kind g_lastOutput = TestSetOutput::Printer;
// The extensions that the "Test list includes:" boxes list, matched without regard to case.
constexpr const char* kListedExtensions[3] = {".tst", ".ans", ".qst"};

// Finds the setting of a box from 0 to 8. Box 5 is group 1, flag 2: PrintCodeSources.
std::int16_t settings::ProgramSettings::*flagOf(int box) {
    return kGroups[box / 3].flags[box % 3];
}

// The minimum size follows the font, ten lines high, so the list keeps its proportions with larger
// text.
QListWidget* makeList(QWidget* parent, int id, int widthInCharacters) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("control_%1").arg(id));
    list->setMinimumSize(list->fontMetrics().averageCharWidth() * widthInCharacters, list->fontMetrics().height() * 10);
    return list;
}

} // namespace

// Builds every control before the first refreshDirectoryList, which fills both lists and the path
// label and reads the first three check boxes. The flags themselves come later, through loadFrom.
PrintTestsDialog::PrintTestsDialog(QWidget* owner)
    : help::HelpDialog(owner, QStringLiteral("PrintTests"), help::HcPrintDelete) {
    setWindowTitle(QStringLiteral("Multiple file print/delete"));

    m_testNames = makeList(this, 225, 16);
    m_testNames->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* namesLabel = new QLabel(QStringLiteral("Test names"), this);
    namesLabel->setBuddy(m_testNames);
    auto* namesFrame = new QGroupBox(this);
    auto* namesColumn = new QVBoxLayout(namesFrame);
    namesColumn->addWidget(namesLabel);
    namesColumn->addWidget(m_testNames, 1);

    m_directories = makeList(this, 226, 22);
    m_directories->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* directoriesLabel = new QLabel(QStringLiteral("Directory list"), this);
    directoriesLabel->setObjectName(QStringLiteral("control_21"));
    directoriesLabel->setBuddy(m_directories);
    auto* directoriesFrame = new QGroupBox(this);
    auto* directoriesColumn = new QVBoxLayout(directoriesFrame);
    directoriesColumn->addWidget(directoriesLabel);
    directoriesColumn->addWidget(m_directories, 1);

    m_pathText = new QLabel(this);
    m_pathText->setObjectName(QStringLiteral("control_213"));
    m_pathText->setTextFormat(Qt::PlainText);
    // With an ignored width the label's text does not decide how wide the dialog must be, so a
    // long path cannot stretch it.
    m_pathText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* pathFrame = new QGroupBox(this);
    auto* pathRow = new QHBoxLayout(pathFrame);
    pathRow->addWidget(new QLabel(QStringLiteral("Path: "), pathFrame));
    pathRow->addWidget(m_pathText, 1);

    auto* boxesColumn = new QVBoxLayout;
    for (int group = 0; group < 3; ++group) {
        auto* frame = new QGroupBox(QString::fromLatin1(kGroups[group].title), this);
        auto* column = new QVBoxLayout(frame);
        for (int i = 0; i < 3; ++i) {
            // For example group 2, i 1 is box 7, "Answer sheets" under "Delete selected", named
            // control_223.
            const int box = group * 3 + i;
            m_boxes[box] = new QCheckBox(QString::fromLatin1(kBoxTexts[i]), frame);
            m_boxes[box]->setObjectName(QStringLiteral("control_%1").arg(kFirstBoxId + box));
            column->addWidget(m_boxes[box]);
        }
        boxesColumn->addWidget(frame);
    }
    auto* outputFrame = new QGroupBox(QStringLiteral("Print to"), this);
    auto* outputColumn = new QVBoxLayout(outputFrame);
    for (int i = 0; i < 3; ++i) {
        m_outputs[i] = new QRadioButton(QString::fromLatin1(kOutputs[i].text), outputFrame);
        m_outputs[i]->setObjectName(QStringLiteral("control_%1").arg(kFirstOutputId + i));
        m_outputs[i]->setToolTip(QString::fromLatin1(kOutputs[i].hint));
        outputColumn->addWidget(m_outputs[i]);
    }
    // Radio buttons of one parent exclude each other, so checking this one is enough to leave
    // exactly one chosen.
    m_outputs[g_lastOutput]->setChecked(true);
    // Position 2 puts the frame after "Print selected" and before "Delete selected".
    boxesColumn->insertWidget(2, outputFrame);
    boxesColumn->addStretch(1);
    // Only the first group filters the test names; the print and delete boxes do not affect the
    // list.
    for (int box = 0; box < 3; ++box) {
        connect(m_boxes[box], &QCheckBox::toggled, this, &PrintTestsDialog::refillTestNames);
    }

    auto* lists = new QHBoxLayout;
    lists->addWidget(namesFrame, 1);
    lists->addWidget(directoriesFrame, 1);
    lists->addLayout(boxesColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathFrame);
    layout->addLayout(lists, 1);
    layout->addLayout(help::MakeOkCancelHelpRow(this));

    // Selecting a directory only notes its path. Entering it takes a double click, or Return,
    // which eventFilter catches.
    connect(m_directories, &QListWidget::itemSelectionChanged, this, &PrintTestsDialog::directorySelected);
    connect(m_directories, &QListWidget::itemDoubleClicked, this, &PrintTestsDialog::enterDirectory);
    m_directories->installEventFilter(this);

    // This pattern stands for the current directory in refreshDirectoryList.
    m_path = QStringLiteral("*.*");
    if (!refreshDirectoryList()) {
        // The current directory is gone or closed: start where the user's files are.
        m_path = QDir::homePath();
        refreshDirectoryList();
    }
    // Comes after the refresh, which is what sets m_directory.
    MakeRoomForPath(m_pathText, m_directory);
    showDirectory();
    m_testNames->setFocus();
}

// Ticks the boxes from the settings, any value but 0 counting as set. A change to one of the first
// three already refills the names through its toggled signal; the call at the end brings the list
// up to date when none of them changed. Refilling drops any selection, so this belongs before the
// user starts choosing.
void PrintTestsDialog::loadFrom(const settings::ProgramSettings& settings) {
    for (int box = 0; box < 9; ++box) {
        m_boxes[box]->setChecked(settings.*flagOf(box) != 0);
    }
    refillTestNames();
}

// Writes all nine flags back as 1 or 0, whatever nonzero value was loaded. The dialog does not
// call this itself: the settings stay untouched until its user does.
void PrintTestsDialog::storeTo(settings::ProgramSettings& settings) const {
    for (int box = 0; box < 9; ++box) {
        settings.*flagOf(box) = m_boxes[box]->isChecked() ? 1 : 0;
    }
}

TestSetOutput::Kind PrintTestsDialog::outputKind() const {
    for (int i = 0; i < 3; ++i) {
        if (m_outputs[i]->isChecked()) {
            // The cast holds only while the buttons, made from kOutputs, stand in the order of
            // TestSetOutput::Kind.
            return TestSetOutput::Kind(i);
        }
    }
    return TestSetOutput::Printer;
}

// Gathers the chosen names when OK is pressed; until then m_selected knows nothing of what is
// highlighted. It ends with the program's own IdOk as the result, which is the value to compare
// with after exec.
void PrintTestsDialog::accept() {
    g_lastOutput = outputKind();
    for (int row = 0; row < m_testNames->count(); ++row) {
        if (m_testNames->item(row)->isSelected()) {
            m_selected.insert(m_testNames->item(row)->text());
        }
    }
    done(shell::IdOk);
}

// Lists the subdirectories and the file system root of the path's directory, makes that
// directory the current one and lists its test sets. A directory that cannot be entered
// leaves everything as it was.
bool PrintTestsDialog::refreshDirectoryList() {
    // A relative path is resolved against the directory that is current now, so this has to come
    // before the change below. From /home/a/tests, ".." becomes /home/a.
    const QString directory = m_path == QStringLiteral("*.*")
                                  ? QDir::currentPath()
                                  : QDir::cleanPath(QDir::current().absoluteFilePath(m_path));
    // This changes the working directory of the whole program, not just of the dialog. Failing
    // here returns before a list or m_directory is touched.
    if (!SetCurrentDirectory(directory)) {
        return false;
    }
    FillDirectoryList(m_directories, directory);
    m_directory = directory;
    showDirectory();
    // Must follow the change of directory, since the names are read from the current one.
    refillTestNames();
    return true;
}

// Every base name, once, of the files of the current directory whose kind a ticked
// "Test list includes:" box names. Hidden files, special files and directories are left out.
void PrintTestsDialog::refillTestNames() {
    // Clearing also drops the selection, so ticking a list box or entering a folder makes the user
    // choose again.
    m_testNames->clear();
    QStringList names;
    QSet<QString> listed; // whole names without regard to case, so that A.TST and a.ans are one set
    const QStringList files = QDir::current().entryList(QDir::Files, QDir::Name);
    for (int box = 0; box < 3; ++box) {
        if (!m_boxes[box]->isChecked()) {
            continue;
        }
        const QLatin1String extension(kListedExtensions[box]);
        for (const QString& file : files) {
            // A file named only ".tst" has no base name and is skipped; "A.TST", five characters
            // against four, passes and gives "A".
            if (file.size() <= extension.size() || !file.endsWith(extension, Qt::CaseInsensitive)) {
                continue;
            }
            const QString name = file.chopped(extension.size());
            // The spelling met first is the one shown, going box by box. With A.TST and a.ans, "A"
            // is listed when test sheets are ticked and "a" when only answer sheets are.
            if (!listed.contains(name.toLower())) {
                listed.insert(name.toLower());
                names << name;
            }
        }
    }
    // The names were gathered kind by kind, so they need sorting as a whole. Case is ignored
    // first, which puts "alpha" before "Beta"; the exact comparison settles names that differ in
    // nothing else.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    m_testNames->addItems(names);
}

// Also runs when the selection is cleared. An empty entry then leaves m_path at the last directory
// chosen.
void PrintTestsDialog::directorySelected() {
    if (const QString entry = SelectedEntryPath(m_directories); !entry.isEmpty()) {
        m_path = entry;
    }
}

// Takes the path from the selection again before entering. A directory that cannot be entered
// gives a beep, and the lists stay as they were.
void PrintTestsDialog::enterDirectory() {
    directorySelected();
    if (!refreshDirectoryList()) {
        QApplication::beep();
    }
}

void PrintTestsDialog::showDirectory() {
    ShowDirectoryPath(m_pathText, m_directory);
}

bool PrintTestsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_directories) {
        if (event->type() == QEvent::FocusOut) {
            // A directory stays highlighted only while the list has the focus.
            m_directories->clearSelection();
        } else if (event->type() == QEvent::KeyPress) {
            // Return on a directory enters it, as a double click does, rather than pressing OK
            // and printing or deleting while the user is still walking to the folder.
            const int key = static_cast<QKeyEvent*>(event)->key();
            // With nothing selected, Return is passed on and keeps its usual meaning in the
            // dialog.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_directories->selectedItems().isEmpty()) {
                enterDirectory();
                // Returning true ends the handling here, so the key press does not reach the list
                // or the dialog's default button.
                return true;
            }
        }
    }
    return help::HelpDialog::eventFilter(watched, event);
}

// The path is shown anew after each change of size, once the base class has dealt with the event.
void PrintTestsDialog::resizeEvent(QResizeEvent* event) {
    help::HelpDialog::resizeEvent(event);
    showDirectory();
}

} // namespace taviq::textfiles
