// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_window.h"

#include "accuracy_chart.h"
#include "common/char_set.h"
#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/file_save.h"
#include "copy_check/practice_choice.h"
#include "copy_check/score_record.h"
#include "copy_check/score_report.h"
#include "help/help.h"
#include "help/help_contexts.h"
#include "help/help_key.h"
#include "marked_copy_view.h"
#include "score_reading.h"
#include "scoring_job.h"
#include "shell/accessibility.h"
#include "shell/command_window.h"
#include "shell/dialog_buttons.h"
#include "shell/message_box.h"
#include "textfiles/file_dialog.h"
#include "textfiles/text_printer.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace taviq::scoring {

namespace {

// Shows the result of one scoring and adds it to the history file. ScoreCopy starts a ScoringJob,
// whose callback either reports an error or opens a ScoreWindow. The student's name steers the
// window: refreshChart reads the history again whenever it changes, and practiseThese picks
// characters from that student's scorings. Closing or destroying the window appends the record
// through recordScore. The flag m_recorded ties these together: until it is set, the scoring is
// added from memory to what the file holds, and once it is set, nothing more is written.
const QString kCaption = QStringLiteral("Copy check");

// One path shared by setHistoryFile, which writes through the reference, and ScoreCopy, which
// reads it. While it is empty, the default history file is used.
std::filesystem::path& historyFileForTests() {
    static std::filesystem::path file;
    return file;
}

// Uses the same encoding as record() does for the source name, so the job and the history are
// given the same bytes for one file.
std::filesystem::path toPath(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

// A national letter as itself, CH as <CH>.
QString shownCharacter(char keyed) {
    return QString::fromStdString(copy_check::KeyedCharacterText(keyed));
}

// Expects bare line feeds: a text that already has CR LF would come out with two carriage returns.
QString crLf(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// The marked copy, the summary and the table are filled here once from the check; only the chart
// and the note on the history change later. The time is handed in rather than read here, so that
// record() gives the same one whenever it is called.
ScoreWindow::ScoreWindow(shell::CommandWindow& owner, copy_check::CopyCheck check, const QString& sourceName,
                         const QString& copyName, std::filesystem::path historyFile, std::time_t when)
    : QMainWindow(&owner, Qt::Window), m_owner(owner), m_check(std::move(check)), m_sourceName(sourceName),
      m_copyName(copyName), m_historyFile(std::move(historyFile)), m_when(when) {
    // An accepted close deletes the window, so the destructor runs after closeEvent has already
    // dealt with the history.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Score - %1").arg(QFileInfo(sourceName).fileName()));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    m_summary = new QLabel(central);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setText(
        QString::fromStdString(copy_check::ScoreSummary(m_check, QFileInfo(m_sourceName).fileName().toStdString(),
                                                        QFileInfo(m_copyName).fileName().toStdString()))
            .trimmed());
    top->addWidget(m_summary, 1);
    auto* studentBox = new QVBoxLayout;
    auto* studentLabel = new QLabel(QStringLiteral("&Student:"), central);
    // Empty for each copy: a name carried over from the scoring before would put this copy
    // into another student's history unnoticed.
    m_student = new QLineEdit(central);
    m_student->setObjectName(QStringLiteral("studentName"));
    m_student->setMaxLength(80);
    studentLabel->setBuddy(m_student);
    // The week or exercise of a course, shown in the class overview beside the scoring.
    auto* labelLabel = new QLabel(QStringLiteral("&Label:"), central);
    m_label = new QLineEdit(central);
    m_label->setObjectName(QStringLiteral("scoringLabel"));
    m_label->setMaxLength(40);
    m_label->setPlaceholderText(QStringLiteral("as in WEEK3"));
    labelLabel->setBuddy(m_label);
    m_historyNote = new QLabel(central);
    m_historyNote->setObjectName(QStringLiteral("historyNote"));
    m_historyNote->setWordWrap(true);
    studentBox->addWidget(studentLabel);
    studentBox->addWidget(m_student);
    studentBox->addWidget(labelLabel);
    studentBox->addWidget(m_label);
    studentBox->addWidget(m_historyNote);
    studentBox->addStretch();
    top->addLayout(studentBox);
    layout->addLayout(top);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    m_copyView = new MarkedCopyView(splitter);
    m_copyView->setObjectName(QStringLiteral("markedCopy"));
    m_copyView->setCells(MarkedCells(m_check));
    shell::SetAccessibleRole(m_copyView, QAccessible::StaticText);
    m_copyView->setAccessibleName(QStringLiteral("Marked copy"));
    m_copyView->setAccessibleDescription(MarkedCopyText(m_copyView->cells()));
    m_copyView->setFocusPolicy(Qt::StrongFocus);
    auto* scroll = new QScrollArea(splitter);
    // Moves the view out of the splitter, its first parent, into the scroll area. The splitter
    // then holds the scroll area at index 0 and the lower part at index 1, which the stretch
    // factors below rely on.
    scroll->setWidget(m_copyView);
    // The view takes on the width of the scroll area, so its words wrap again when the window is
    // resized.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // the marked copy inside takes the focus
    splitter->addWidget(scroll);

    auto* lower = new QSplitter(Qt::Horizontal, splitter);
    m_table = new QTableWidget(lower);
    m_table->setObjectName(QStringLiteral("characterTable"));
    m_table->setAccessibleName(QStringLiteral("Characters"));
    // Tab goes on to the chart and the buttons; the arrows move from cell to cell.
    m_table->setTabKeyNavigation(false);
    buildTable();
    m_chart = new QChart;
    m_chart->setTitle(QStringLiteral("Accuracy of the last scorings"));
    auto* chartView = new QChartView(m_chart, lower);
    chartView->setObjectName(QStringLiteral("accuracyChart"));
    shell::SetAccessibleRole(chartView, QAccessible::Chart);
    chartView->setAccessibleName(m_chart->title());
    chartView->setFocusPolicy(Qt::StrongFocus);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumSize(360, 240);
    lower->addWidget(m_table);
    lower->addWidget(chartView);
    lower->setSizes({450, 450});
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    // The glyph is either a standard icon or a name, and the slot either a member function or a
    // lambda, hence the auto parameters. Buttons appear in the order of the calls.
    const auto addButton = [&](const QString& text, const char* name, auto glyph, auto slot) {
        auto* button = new QPushButton(text, central);
        button->setObjectName(QString::fromLatin1(name));
        shell::SetGlyph(button, glyph);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    addButton(QStringLiteral("P&ractise these"), "practiseThese", QStyle::SP_DialogRetryButton,
              &ScoreWindow::practiseThese);
    addButton(QStringLiteral("&Print..."), "print", QStringLiteral("print"), &ScoreWindow::print);
    addButton(QStringLiteral("Save as &text..."), "saveAsText", QStyle::SP_DialogSaveButton, &ScoreWindow::saveAsText);
    buttons->addStretch();
    addButton(QStringLiteral("&Close"), "close", QStyle::SP_DialogCloseButton, &QWidget::close);
    addButton(QStringLiteral("&Help"), "help", QStyle::SP_DialogHelpButton,
              [this] { help::Help::showContext(this, help::HcScoreWindow); });
    layout->addLayout(buttons);
    setCentralWidget(central);
    help::InstallHelpKey(this, help::HcScoreWindow);
    help::SetWindowHelpContext(this, help::HcScoreWindow);

    // Only the name is watched, as it decides whose scorings are charted; the label is read when
    // the record is made. The first refresh comes this late because it uses the chart, its view,
    // the note and both fields.
    connect(m_student, &QLineEdit::textChanged, this, &ScoreWindow::refreshChart);
    refreshChart();
    resize(960, 660);
}

// The child widgets are deleted only after this body, by the base class, so the name and label can
// still be read. After an accepted close m_recorded is set and nothing is written a second time.
// Without a name nothing is written either.
ScoreWindow::~ScoreWindow() {
    // Closed with the program rather than by the user: the scoring is kept all the same. No
    // message box while the program ends, so a failed write goes to standard error.
    if (const QString error = recordScore(); !error.isEmpty()) {
        qWarning().noquote() << "The score could not be added to the history." << error;
    }
}

// Makes one row for each character tally and fills it from left to right. The table has to exist
// before its cells are filled, and the columns and rows are fitted only once all the texts are in.
void ScoreWindow::buildTable() {
    const QStringList headings{"Character", "Sent", "Right", "Wrong", "Missed", "Error rate", "Copied as"};
    const copy_check::CopyScore& score = m_check.Score;
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    // The row and column counts must be set before the items, since setItem has no effect for a
    // cell outside the table.
    m_table->setRowCount(static_cast<int>(score.Characters.size()));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    int row = 0;
    for (const copy_check::CharacterTally& t : score.Characters) {
        QString copiedAs;
        // Collects what was copied in place of this character, in the order of the confusion list:
        // for H copied as 5 twice and as S once, the cell reads "5 2, S 1".
        for (const copy_check::Confusion& c : score.Confusions) {
            if (c.Sent == t.Character) {
                copiedAs += QStringLiteral("%1%2 %3")
                                .arg(copiedAs.isEmpty() ? "" : ", ")
                                .arg(shownCharacter(c.CopiedAs))
                                .arg(c.Count);
            }
        }
        const QStringList cells{shownCharacter(t.Character),
                                QString::number(t.Sent),
                                QString::number(t.Right),
                                QString::number(t.Wrong),
                                QString::number(t.Missed),
                                QString::fromStdString(copy_check::ErrorRateText(t)) + " %",
                                copiedAs};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The numbers here and below follow the order of the headings: 0 is the character, 5
            // the error rate and 6 what it was copied as. A column inserted before them shifts all
            // three.
            item->setTextAlignment(column == 0 || column == 6 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (t.errors() > 0 && column == 5) {
                item->setForeground(QColor(0xC0, 0x10, 0x10));
            }
            m_table->setItem(row, column, item);
        }
        // The first cell carries the sentence for the whole row, so a screen reader gets the row
        // without visiting each cell. It must follow the loop above, because the item does not
        // exist before.
        m_table->item(row, 0)->setData(Qt::AccessibleTextRole, CharacterRowSentence(t));
        ++row;
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
}

// Made afresh at each call from the two fields as they stand, so the name and label that count for
// the history are those present when it is written.
copy_check::ScoreRecord ScoreWindow::record() const {
    copy_check::ScoreRecord made = copy_check::RecordOfScoring(m_check, copy_check::HistoryTimeText(m_when),
                                                               m_student->text().trimmed().toStdString(),
                                                               QFile::encodeName(m_sourceName).toStdString());
    made.Label = m_label->text().trimmed().toStdString();
    return made;
}

void ScoreWindow::refreshChart() {
    std::string bytes;
    std::vector<copy_check::ScoreRecord> records;
    // Set back first, so that the note of an earlier read disappears when the file is now missing
    // or cannot be read.
    m_damagedHistoryLines = 0;
    // No history yet is no error: the chart then shows this scoring alone.
    if (common::FileExists(m_historyFile) && copy_check::ReadCheckedFile(m_historyFile, bytes).empty()) {
        const copy_check::History history = copy_check::ReadHistory(bytes);
        m_damagedHistoryLines = history.DamagedLines;
        records = copy_check::RecordsOf(history, m_student->text().toStdString());
    }
    // Until it is recorded, this scoring is not in the file. It goes last, as the newest; adding
    // it after the append as well would chart it twice.
    if (!m_recorded) {
        records.push_back(record());
    }
    FillAccuracyChart(*m_chart, records);
    // The view is not kept in a member but found by the object name given in the constructor, so
    // the two names must stay the same.
    if (auto* view = findChild<QChartView*>(QStringLiteral("accuracyChart"))) {
        view->setAccessibleDescription(ChartedScoringLines(records).join(QStringLiteral(";\n")));
    }
    m_historyNote->setText(
        m_damagedHistoryLines == 0
            ? QString()
            : QStringLiteral("%1 damaged line(s) of the history were passed over.").arg(m_damagedHistoryLines));
}

// Gives the error text of the append. An empty string means that it succeeded or that there was
// nothing to do: already recorded, or no name typed.
QString ScoreWindow::recordScore() {
    if (m_recorded || m_student->text().trimmed().isEmpty()) {
        return {};
    }
    // Set before the write, not after it: when the append fails during closeEvent, the user is
    // told once and the destructor does not try again.
    m_recorded = true;
    return QString::fromStdString(copy_check::AppendToHistory(m_historyFile, record()));
}

void ScoreWindow::closeEvent(QCloseEvent* event) {
    // A score under no name could never be told apart in the history: ask for the name.
    if (!m_recorded && m_student->text().trimmed().isEmpty()) {
        const int answer = shell::ShowMessageBox(
            this,
            QStringLiteral("No student's name is typed, so the score cannot be added to the history.\n\n"
                           "Type the name before the window closes?"),
            kCaption, shell::MbYesNo | shell::MbIconQuestion);
        // No closes without the score, as No to an editor's save question closes without saving.
        if (answer != shell::IdNo) {
            event->ignore();
            m_student->setFocus();
            return;
        }
        // Marks the scoring as dealt with though nothing was written, so the call below and the
        // one in the destructor both return at once.
        m_recorded = true;
    }
    // A failed append is reported, but the window closes all the same.
    if (const QString error = recordScore(); !error.isEmpty()) {
        shell::ShowMessageBox(this, QStringLiteral("The score could not be added to the history.\n%1").arg(error),
                              kCaption, shell::MbOk | shell::MbIconExclamation);
    }
    event->accept();
}

// Esc closes the window, as it closes a dialog, wherever the focus is.
void ScoreWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent like any other close, so the question about a missing name is
        // asked here too.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Lets StudentPractice choose characters from the student's scorings and makes them the ones each
// generated QSO must hold. Without a name the history is not read and this copy alone decides.
void ScoreWindow::practiseThese() {
    // The student's own: this copy and the student's last scorings before it, so that one
    // student's weak characters never stand for the next student's.
    std::vector<copy_check::ScoreRecord> scorings;
    const QString student = m_student->text().trimmed();
    std::string bytes;
    if (!student.isEmpty() && common::FileExists(m_historyFile) &&
        copy_check::ReadCheckedFile(m_historyFile, bytes).empty()) {
        scorings = copy_check::RecordsOf(copy_check::ReadHistory(bytes), student.toStdString());
    }
    // As in the chart, this scoring is added last and only while the file does not hold it;
    // otherwise its errors would count twice.
    if (!m_recorded) {
        scorings.push_back(record());
    }
    const std::string chosen = copy_check::StudentPractice(scorings);
    const QString whose = student.isEmpty() ? QStringLiteral("this copy's student") : student;
    // Returns before the settings are touched, so an empty choice does not wipe the characters set
    // earlier.
    if (chosen.empty()) {
        shell::ShowMessageBox(this,
                              QStringLiteral("No character was copied wrong or missed among those sent at least "
                                             "twice in the last scorings of %1: there is nothing to practise. The "
                                             "characters each QSO must hold stay as they were.")
                                  .arg(whose),
                              kCaption, shell::MbOk | shell::MbIconInformation);
        return;
    }
    // Replaces the whole set rather than adding to it: characters chosen before, by hand or for
    // another student, are dropped unless they are among the new ones.
    m_owner.settingsStore().settings().CheckCharacters = common::CharSet::of(chosen);
    m_owner.settingsStore().setChanged();
    QStringList list;
    for (const char c : chosen) {
        list << QString(QChar(c));
    }
    shell::ShowMessageBox(this,
                          QStringLiteral("The characters %1 should practise: %2\n"
                                         "Each QSO generated from now on must hold them (Character "
                                         "Checking > Check for... shows and changes them). For a class, taviq "
                                         "generate-lesson --students --practise gives each student's files that "
                                         "student's own characters.")
                              .arg(whose, list.join(QLatin1Char(' '))),
                          kCaption, shell::MbOk | shell::MbIconInformation);
}

// The text that both Save as text and Print put out. The line for the student stands there even
// when no name is typed, then with nothing after the colon. Lines end in a bare line feed here,
// and each caller deals with the line ends itself.
QString ScoreWindow::reportText() const {
    QString text = QStringLiteral("Student:      %1\n").arg(m_student->text().trimmed());
    text += QString::fromStdString(copy_check::ScoreReport(m_check, QFileInfo(m_sourceName).fileName().toStdString(),
                                                           QFileInfo(m_copyName).fileName().toStdString()));
    return text;
}

void ScoreWindow::saveAsText() {
    const std::optional<QString> file = textfiles::FileNameDialog::getFileName(
        this, textfiles::FileDialogForm::Save, QStringLiteral("Save score as text"), help::HcScoreWindow,
        QStringLiteral("*.TXT"));
    // No file name means the dialog was left without a choice: nothing is written and no message
    // appears.
    if (!file) {
        return;
    }
    // The bytes must stay in a variable of their own, because the string_view passed on below only
    // points into them.
    const QByteArray bytes = crLf(reportText()).toUtf8();
    const std::string error = common::SaveFileBytes(
        toPath(*file), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "score");
    if (!error.empty()) {
        shell::ShowMessageBox(this, QStringLiteral("The score was not saved.\n%1").arg(QString::fromStdString(error)),
                              kCaption, shell::MbOk | shell::MbIconStop);
    }
}

void ScoreWindow::print() {
    // The print queue shows what the job is: this score, with the student's name when given.
    const QString student = m_student->text().trimmed();
    // For a source HELLO.TXT and a student ANNA the job is called "Score - HELLO.TXT - ANNA".
    const QString job = student.isEmpty() ? windowTitle() : QStringLiteral("%1 - %2").arg(windowTitle(), student);
    // When no job was begun there is nothing to end, so this return passes by EndPrintJob.
    if (!textfiles::BeginPrintJob(&m_owner, job)) {
        return;
    }
    // Splitting takes the line feeds away, so PrintLine gets each line without its end; an empty
    // line in the report is passed on as an empty string.
    for (const QString& line : reportText().split(QLatin1Char('\n'))) {
        textfiles::PrintLine(line);
    }
    textfiles::EndPrintJob();
}

// Starts the scoring and returns the job at once; the window or the error message comes later from
// the callback. The source goes to the job as a path, the copy as bytes of its own, so further
// typing does not change what is scored.
ScoringJob* ScoreCopy(shell::CommandWindow& owner, const QString& sourcePath, const QByteArray& copy,
                      const QString& copyName, const copy_check::ScoredPart& part) {
    const settings::ProgramSettings& settings = owner.settingsStore().settings();
    // The time of the scoring is taken when it starts, not when the window opens or the record is
    // written.
    const std::time_t when = QDateTime::currentSecsSinceEpoch();
    // The names and the time are captured by value, since the callback runs after this function
    // has returned. The owner is captured by reference and therefore has to outlive the job.
    const auto done = [&owner, sourcePath, copyName, when](ScoringResult result) {
        std::string error = std::move(result.error);
        // An error of the job itself comes first; only without one is the check asked for its own
        // error text. Either of them ends in a message and no score window.
        if (error.empty()) {
            error = copy_check::CopyCheckErrorText(result.check, sourcePath.toStdString(), copyName.toStdString());
        }
        if (!error.empty()) {
            shell::ShowMessageBox(&owner, QString::fromStdString(error), kCaption, shell::MbOk | shell::MbIconStop);
            return;
        }
        // Looked up when the scoring is done, not when it starts. The window then keeps this path
        // for its whole life.
        const std::filesystem::path history =
            historyFileForTests().empty() ? copy_check::DefaultHistoryPath() : historyFileForTests();
        auto* window = new ScoreWindow(owner, std::move(result.check), sourcePath, copyName, history, when);
        window->show();
    };
    // Both speeds are read from the settings now, so a change made while the job runs does not
    // affect this scoring.
    return new ScoringJob(&owner, toPath(sourcePath), copy.toStdString(),
                          {settings.CharacterSpeed.Position, settings.CodeSpeed.Position}, part, done);
}

namespace score_window_testing {
// Takes effect for score windows opened after the call; those already open keep their file. An
// empty path brings back the default history.
void setHistoryFile(const std::filesystem::path& file) {
    historyFileForTests() = file;
}
} // namespace score_window_testing

} // namespace taviq::scoring
