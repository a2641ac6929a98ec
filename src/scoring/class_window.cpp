// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_window.h"

#include "common/file_ops.h"
#include "common/file_save.h"
#include "copy_check/copy_check.h"
#include "copy_check/score_report.h"
#include "help/help_contexts.h"
#include "help/help_key.h"
#include "shell/command_window.h"
#include "shell/message_box.h"
#include "textfiles/file_dialog.h"
#include "textfiles/page_setup.h"
#include "textfiles/pdf_writer.h"
#include "textfiles/text_printer.h"

#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace taviq::scoring {

namespace {

// Shows a table of students' last scorings read from the history file, and gives the same scorings
// out as CSV, PDF or print. refresh() reads the file into m_students, cut to the count in m_last,
// and fill() turns m_students into rows, judging each by m_passSeconds. The exports work from
// m_students too, not from the table's cells, and take the pass limit at the moment of the call. A
// new pass limit therefore needs only fill(), while a new count needs the file read again.
const QString kCaption = QStringLiteral("Class scores");

// Handed out by reference so that setHistoryFile can write to it. An empty path, its first state,
// makes ShowClassScores take the default history.
std::filesystem::path& historyFileForTests() {
    static std::filesystem::path file;
    return file;
}

QString text(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

} // namespace

// The owner is the Qt parent, which is how ShowClassScores finds the window again; Qt::Window
// keeps it a window of its own all the same. The order inside matters: refresh() reads m_last and
// writes to m_note and m_table, so it comes after all of them are made.
ClassWindow::ClassWindow(shell::CommandWindow& owner, std::filesystem::path historyFile)
    : QMainWindow(&owner, Qt::Window), m_owner(owner), m_historyFile(std::move(historyFile)) {
    // Closing destroys the window, so the next opening builds a new one with the starting values
    // of both boxes.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("classScores"));
    setWindowTitle(kCaption);
    help::InstallHelpKey(this, help::HcClassScores);
    help::SetWindowHelpContext(this, help::HcClassScores);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* rule = new QHBoxLayout;
    m_passSeconds = new QSpinBox(central);
    m_passSeconds->setObjectName(QStringLiteral("passSeconds"));
    m_passSeconds->setAccessibleName(QStringLiteral("Pass: seconds of solid copy"));
    m_passSeconds->setRange(0, 3600);
    m_passSeconds->setValue(60);
    m_passSeconds->setSuffix(QStringLiteral(" s"));
    auto* passLabel = new QLabel(QStringLiteral("&Pass with solid copy of at least"), central);
    passLabel->setBuddy(m_passSeconds);
    m_last = new QSpinBox(central);
    m_last->setObjectName(QStringLiteral("lastScorings"));
    m_last->setAccessibleName(QStringLiteral("Scorings shown per student"));
    // At least 1, so the cast to std::size_t in refresh() can't meet a negative number.
    m_last->setRange(1, 100);
    m_last->setValue(3);
    auto* lastLabel = new QLabel(QStringLiteral("&Last scorings per student"), central);
    lastLabel->setBuddy(m_last);
    rule->addWidget(passLabel);
    rule->addWidget(m_passSeconds);
    rule->addSpacing(24);
    rule->addWidget(lastLabel);
    rule->addWidget(m_last);
    rule->addStretch();
    layout->addLayout(rule);

    m_table = new QTableWidget(central);
    m_table->setObjectName(QStringLiteral("classTable"));
    m_table->setAccessibleName(QStringLiteral("Scorings of the class"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTabKeyNavigation(false); // Tab goes on to the buttons
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);
    m_note = new QLabel(central);
    m_note->setObjectName(QStringLiteral("historyNote"));
    m_note->setAccessibleName(QStringLiteral("History note"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    // The slot is a template parameter because the buttons pass members of both ClassWindow and
    // QWidget. Capturing by reference is enough, as the lambda is called only within the
    // constructor.
    const auto addButton = [&](const QString& label, const char* name, auto slot) {
        auto* button = new QPushButton(label, central);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("&Refresh"), "refresh", &ClassWindow::refresh);
    addButton(QStringLiteral("Save as &CSV..."), "saveAsCsv", &ClassWindow::saveAsCsv);
    addButton(QStringLiteral("Save as P&DF..."), "saveAsPdf", &ClassWindow::saveAsPdf);
    addButton(QStringLiteral("Pr&int..."), "print", &ClassWindow::print);
    buttons->addStretch();
    addButton(QStringLiteral("Cl&ose"), "close", &QWidget::close);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // Connected after the starting values are set: setValue emits valueChanged, which would
    // otherwise run fill() while m_table is still null.
    connect(m_passSeconds, &QSpinBox::valueChanged, this, &ClassWindow::fill);
    connect(m_last, &QSpinBox::valueChanged, this, &ClassWindow::refresh);
    refresh();
    resize(900, 520);
}

QString ClassWindow::noteText() const {
    return m_note->text();
}

// The old scorings are dropped first, so a missing or unreadable file leaves an empty table with a
// note on the reason, not rows from an earlier reading.
void ClassWindow::refresh() {
    std::string bytes;
    m_students.clear();
    QString note;
    // A missing file is the normal state before the first scoring, so it gets a hint on how to
    // begin instead of a read error.
    if (!common::FileExists(m_historyFile)) {
        note = QStringLiteral("No scoring has been recorded yet: the score window and taviq score --student add "
                              "them to %1.")
                   .arg(QString::fromStdString(m_historyFile.string()));
    } else if (const std::string error = copy_check::ReadCheckedFile(m_historyFile, bytes); !error.empty()) {
        note = text(error);
    } else {
        const copy_check::History history = copy_check::ReadHistory(bytes);
        m_students = course::ClassOverview(history, static_cast<std::size_t>(m_last->value()));
        // Damaged lines don't stop the reading: the note gives their number while the table shows
        // the scorings that could be read.
        if (history.DamagedLines > 0) {
            note = QStringLiteral("%1 damaged line(s) of the history were passed over.").arg(history.DamagedLines);
        }
    }
    m_note->setText(note);
    fill();
}

// Builds the whole table anew from m_students without touching the file, so it can run at every
// step of the pass box.
void ClassWindow::fill() {
    const course::PassRule rule{static_cast<double>(m_passSeconds->value())};
    const QStringList headings{"Student", "Date", "Label", "Source", "Speeds", "Accuracy", "Solid copy", "Result"};
    // clear() takes the headings away along with the items, so they are set again each time.
    m_table->clear();
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    int rows = 0;
    for (const course::StudentScorings& s : m_students) {
        // One row per scoring, not per student: two students with 3 and 1 scorings need 4 rows.
        // The count must be set before the items, since setItem has no effect outside the table's
        // rows.
        rows += static_cast<int>(s.Last.size());
    }
    m_table->setRowCount(rows);
    int row = 0;
    for (const course::StudentScorings& s : m_students) {
        for (std::size_t i = 0; i < s.Last.size(); ++i) {
            const copy_check::ScoreRecord& r = s.Last[i];
            const bool passed = course::Passed(r, rule);
            // The name stands only in the first of a student's rows, so three scorings read as one
            // name with two blanks below it. The cells must keep the order of the headings.
            const QStringList cells{i == 0 ? text(s.Student) : QString(),
                                    text(r.When),
                                    text(r.Label),
                                    text(r.Source),
                                    text(copy_check::SpeedsText(r.CharacterSpeed, r.CodeSpeed)),
                                    QString::number(r.Accuracy, 'f', 1) + " %",
                                    text(copy_check::DurationText(r.SolidSeconds)),
                                    passed ? QStringLiteral("pass") : QStringLiteral("not yet")};
            for (int column = 0; column < cells.size(); ++column) {
                auto* item = new QTableWidgetItem(cells[column]);
                // Columns 5 and 6 are accuracy and solid copy, set to the right as figures; these
                // numbers and the 7 below follow the order of the cells.
                if (column >= 5 && column <= 6) {
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                if (column == 7 && !passed) {
                    item->setForeground(QColor(0xC0, 0x10, 0x10));
                }
                // The table takes ownership of the item and deletes it at the next clear().
                m_table->setItem(row, column, item);
            }
            ++row;
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
}

void ClassWindow::saveAsCsv() {
    const std::optional<QString> file = textfiles::FileNameDialog::getFileName(
        this, textfiles::FileDialogForm::Save, QStringLiteral("Save class scores as CSV"), help::HcCheckCopy,
        QStringLiteral("*.CSV"));
    if (!file) {
        return;
    }
    // Written from the scorings last read, so lines added to the history since then appear only
    // after a refresh.
    const std::string csv = course::ClassCsv(m_students, {static_cast<double>(m_passSeconds->value())});
    if (const std::string error = common::SaveFileBytes(QFile::encodeName(*file).toStdString(), csv, "CSV file");
        !error.empty()) {
        shell::ShowMessageBox(this, QStringLiteral("The class scores were not saved.\n%1").arg(text(error)), kCaption,
                              shell::MbOk | shell::MbIconStop);
    }
}

// Shared by PDF and print, so both give the same text, dated today as in 2024-03-09. A sheet that
// ends in a newline yields an empty last line, as split keeps empty parts.
QStringList ClassWindow::sheetLines() const {
    const std::string sheet = course::ClassSheet(m_students, {static_cast<double>(m_passSeconds->value())},
                                                 QDate::currentDate().toString(Qt::ISODate).toStdString());
    return text(sheet).split(QLatin1Char('\n'));
}

void ClassWindow::saveAsPdf() {
    const std::optional<QString> file = textfiles::FileNameDialog::getFileName(
        this, textfiles::FileDialogForm::Save, QStringLiteral("Save the score sheet as PDF"), help::HcCheckCopy,
        QStringLiteral("*.pdf"));
    if (!file) {
        return;
    }
    textfiles::PdfOptions options;
    options.title = kCaption;
    options.paper = textfiles::LocalePaperSize();
    options.tabSpacing = textfiles::PrintTabSpacing();
    if (const QString error = textfiles::WritePdf(*file, {sheetLines()}, options); !error.isEmpty()) {
        shell::ShowMessageBox(this, QStringLiteral("The score sheet was not saved.\n%1").arg(error), kCaption,
                              shell::MbOk | shell::MbIconStop);
    }
}

void ClassWindow::print() {
    // When the job doesn't begin, nothing is printed and EndPrintJob isn't called; it closes only
    // a job that was begun.
    if (!textfiles::BeginPrintJob(&m_owner, kCaption)) {
        return;
    }
    for (const QString& line : sheetLines()) {
        textfiles::PrintLine(line);
    }
    textfiles::EndPrintJob();
}

ClassWindow* ShowClassScores(shell::CommandWindow& owner) {
    // The empty name matches any ClassWindow directly under the owner. One already open is read
    // afresh and keeps the history path it was built with.
    if (auto* open = owner.findChild<ClassWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        open->refresh();
        open->raise();
        open->activateWindow();
        return open;
    }
    const std::filesystem::path history =
        historyFileForTests().empty() ? copy_check::DefaultHistoryPath() : historyFileForTests();
    // Not leaked: the owner deletes it as its child, unless closing has done so before.
    auto* window = new ClassWindow(owner, history);
    window->show();
    return window;
}

namespace class_window_testing {
// Takes effect for windows ShowClassScores opens afterwards; an empty path brings back the
// default.
void setHistoryFile(const std::filesystem::path& file) {
    historyFileForTests() = file;
}
} // namespace class_window_testing

} // namespace taviq::scoring
