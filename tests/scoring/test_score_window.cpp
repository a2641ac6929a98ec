// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/copy_check.h"
#include "copy_check/score_history.h"
#include "copy_check/score_record.h"
#include "listen/listen_commands.h"
#include "listen/listen_window.h"
#include "scoring/accuracy_chart.h"
#include "scoring/copy_check_commands.h"
#include "scoring/copy_window.h"
#include "scoring/marked_copy_view.h"
#include "scoring/score_window.h"
#include "scoring/scoring_job.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/command_table.h"
#include "support/file_bytes.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"
#include "textfiles/print_target.h"
#include "textfiles/text_printer.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <random>

using namespace taviq;
using namespace taviq::scoring;
using taviq::test::readBytes;
using taviq::test::writeBytes;
namespace message_box_testing = shell::message_box_testing;
namespace file_dialog_testing = textfiles::file_dialog_testing;

namespace {

// Runs the scoring windows from end to end: a source and a copy go in through prepared file
// dialogs and message boxes, and the marks, table, chart, practice letters, history, printout and
// saved report are compared with values that can be worked out by hand. A new folder and main
// window are built before a test runs, so no history is carried over. Scoring is done by a
// ScoringJob that is a child of the main window, so tests wait until that job is gone before they
// look for the ScoreWindow. Answers and file names are queued before the command or click that
// uses them.
const QByteArray kSource = "@20,15\r\nHELLO WORLD 73\r\n";
// Against the 12 characters sent, this copy misses one L, has Q for O and adds a K. That leaves 10
// right: 10/12 is 83.3 %, and 10/13 with the extra one counted is 76.9 %. Many expected values
// below rest on these figures, so changing either text changes them too.
const QByteArray kCopy = "helo wqrld 73 k\n";

// A printer that keeps the lines it is given.
class LinePrinter final : public textfiles::PrintTarget {
public:
    // Keeps a reference, so the list must outlive the printer and whatever factory makes it.
    explicit LinePrinter(QStringList& lines) : m_lines(lines) {}
    // The job's title, as the print queue shows it, comes first.
    bool startDocument(const QString& title) override {
        m_lines.append("job: " + title);
        return true;
    }
    int fontHeight() const override { return 10; }
    // With a font height of 10 and 10 units to a character, the page has room for 10,000 lines of
    // 10,000 characters, so a report needs no second page and no wrapped line.
    int printableHeight() const override { return 100000; }
    int printableWidth() const override { return 100000; }
    int textWidth(const QString& text) const override { return 10 * static_cast<int>(text.size()); }
    void drawText(int, int, const QString& text) override { m_lines.append(text); }
    bool newPage() override { return true; }
    bool endDocument() override { return true; }

private:
    QStringList& m_lines;
};

std::filesystem::path localPath(const QString& path) {
    // encodeName gives the bytes in the encoding the file system uses, so a temporary folder with
    // national letters in its name is still found.
    return QFile::encodeName(path).toStdString();
}

// Letters and word spaces of a seeded generator, the same on every run.
QByteArray randomLetters(int count, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed but not that of its distributions,
    // hence the plain remainder below.
    std::mt19937 random(seed);
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        // Indices 5, 11, 17 and so on become spaces, giving words of five letters. A text of 4,000
        // has 666 spaces and 3,334 letters.
        text += i % 6 == 5 ? ' ' : static_cast<char>('A' + random() % 26);
    }
    return text;
}

// Writes the marks as one string, a letter for each cell and a space where a word begins, so that
// a whole copy is compared at once.
QString kinds(const QList<MarkedCell>& cells) {
    QString text;
    for (const MarkedCell& cell : cells) {
        // The kind's number is the index into the four letters, so this depends on the order of
        // the enumeration: right, wrong, missed, extra.
        text += QString(cell.WordSpaceBefore ? " " : "") + QChar("RWME"[static_cast<int>(cell.Kind)]);
    }
    return text;
}

} // namespace

class TestScoreWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder, and so destroyed before it: the window may still write its
    // history there as it goes.
    std::unique_ptr<test::CommandTable> m_window;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::filesystem::path history() const { return localPath(path("data/scores.csv")); }

    // Check copy... with both files chosen; the score window it opened.
    ScoreWindow* scoreFiles(const QString& source, const QString& copy) {
        // Old messages and answers are dropped first, so that a test can count what this scoring
        // alone shows.
        message_box_testing::clear();
        file_dialog_testing::setNextFileName(source);
        // Yes means that the copy is in a file, which is then asked for; No would open a Copy
        // window to type in. The names are used in the order they were set, source before copy.
        message_box_testing::queueAnswer(shell::IdYes);
        file_dialog_testing::setNextFileName(copy);
        message_box_testing::queueAnswer(shell::IdOk); // for a file that cannot be scored
        CheckCopyCommand(*m_window);
        scoringEnded();
        // Null when the files could not be scored. The search takes a score window that is a child
        // of the main window, so one left open from an earlier scoring could be returned instead
        // of the new one.
        return m_window->findChild<ScoreWindow*>();
    }

    // Waits until no scoring of the main window runs: the score window or the message is up.
    void scoringEnded() {
        // Waiting handles events, which lets the job deliver its result. A timeout after two
        // minutes marks the test as failed but returns only from this helper, so callers still
        // check the window they get. With no job running it returns at once.
        QVERIFY(QTest::qWaitFor([this] { return !m_window->findChild<ScoringJob*>(); }, 120000));
    }

    // A Copy window for T.QST with `copy` typed in it.
    CopyWindow* copyWindowWith(const QString& copy) {
        // The source file must already have its final contents, so a test that needs another
        // source writes it before calling this.
        auto* window = OpenCopyWindow(*m_window, path("T.QST"));
        window->editArea()->setPlainText(copy);
        return window;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row. The folder comes
    // first because the other paths are built from it.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<test::CommandTable>(localPath(path("TAVIQ.INI")));
        listen::WireListenCommands(*m_window);
        WireCopyCheckCommands(*m_window);
        // Points the history at the temporary folder, so that a test neither reads nor changes a
        // history of the user's.
        score_window_testing::setHistoryFile(history());
        message_box_testing::clear();
        file_dialog_testing::clear();
        writeBytes(path("T.QST"), kSource);
        writeBytes(path("C.TXT"), kCopy);
    }
    void cleanup() {
        // The window goes before the folder, since ending it can record an open scoring. A test
        // that has already ended the window itself leaves a null pointer here, which reset
        // accepts.
        m_window.reset();
        m_dir.reset();
    }

    void checkCopy_showsSummaryMarksAndTable() {
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        QTRY_VERIFY(score->isVisible());
        const QString summary = score->findChild<QLabel*>("summary")->text();
        QVERIFY2(summary.contains("Code source:  T.QST at 20/15 wpm"), qPrintable(summary));
        QVERIFY(summary.contains("Accuracy:     83.3 %"));
        const auto* view = score->findChild<MarkedCopyView*>("markedCopy");
        // HELLO is right but for its second L (RRRMR), WORLD has a wrong second letter (RWRRR), 73
        // is right, and the K is an extra word of its own.
        QCOMPARE(kinds(view->cells()), QString("RRRMR RWRRR RR E"));
        QCOMPARE(view->cells()[5].Copied, QChar('W'));
        // Copied letters are shown upper-cased although the file holds small ones. Cell 5 is the
        // W, because the missed L takes a cell too.
        QCOMPARE(view->cells()[6].Copied, QChar('Q'));
        QCOMPARE(view->cells()[6].Sent, QChar('O'));
        const auto* table = score->findChild<QTableWidget*>("characterTable");
        // One row for each different character sent: H, E, L, O, W, R, D, 7 and 3. The extra K was
        // not sent and gets none.
        QCOMPARE(table->rowCount(), 9);
        // The weakest character heads the table: O was right once in two, 50.0 %, while L was
        // right twice in three. The last column checked names what was copied in its place and how
        // often.
        QCOMPARE(table->item(0, 0)->text(), QString("O"));
        QCOMPARE(table->item(0, 5)->text(), QString("50.0 %"));
        QCOMPARE(table->item(0, 6)->text(), QString("Q 1"));
        QCOMPARE(message_box_testing::shown().size(), 1); // the question only
    }

    void copyWindow_scoresWhatIsTyped() {
        file_dialog_testing::setNextFileName(path("T.QST"));
        // No to the question leads to typing the copy, so only the source's name is set.
        message_box_testing::queueAnswer(shell::IdNo);
        CheckCopyCommand(*m_window);
        auto* copy = m_window->findChild<CopyWindow*>();
        QVERIFY(copy);
        QTRY_VERIFY(copy->isVisible());
        QTest::keyClicks(copy->editArea(), "hello world 7");
        QTest::mouseClick(copy->findChild<QPushButton*>("score"), Qt::LeftButton);
        scoringEnded();
        ScoreWindow* score = m_window->findChild<ScoreWindow*>();
        QVERIFY(score);
        // The typed text stops before the final 3: of 12 characters sent, 11 are right and one is
        // missed.
        QCOMPARE(score->check().Score.Right, 11);
        QCOMPARE(score->check().Score.Missed, 1);
    }

    // Two unrelated texts of 4,000 characters fill the whole comparison table (16 million
    // cells, tens of milliseconds, seconds in the sanitizer build): the click returns at
    // once, the windows take their events while it runs, and Score waits for it. The score
    // is the one the copy check gives.
    void longCopy_isScoredWhileTheWindowsStayFree() {
        const QByteArray source = "@20,15\r\n" + randomLetters(4000, 1) + "\r\n";
        const QByteArray copy = randomLetters(4000, 2);
        writeBytes(path("T.QST"), source);
        CopyWindow* window = copyWindowWith(QString::fromLatin1(copy));
        auto* scoreButton = window->findChild<QPushButton*>("score");
        QTest::mouseClick(scoreButton, Qt::LeftButton);
        // The guarded pointer turns null when the job is deleted, so it can be tested later
        // without touching freed memory.
        QPointer<ScoringJob> job = m_window->findChild<ScoringJob*>();
        QVERIFY(job);
        // Checked before any event is handled: had the click done the scoring itself, the window
        // would be here already.
        QVERIFY(!m_window->findChild<ScoreWindow*>());
        QVERIFY(!scoreButton->isEnabled());
        bool timerRanDuringTheWork = false;
        // The timer can fire only if the event loop runs, and it notes whether the job still
        // existed then. It fires once, so if the scoring had blocked the loop or ended sooner, the
        // flag stays false and the wait below fails.
        QTimer::singleShot(1, window, [&] { timerRanDuringTheWork = !job.isNull(); });
        QTRY_VERIFY(timerRanDuringTheWork);
        scoringEnded();
        ScoreWindow* score = m_window->findChild<ScoreWindow*>();
        QVERIFY(score);
        QVERIFY(scoreButton->isEnabled());
        // The same bytes are scored directly, without window or job, so the comparison shows that
        // the work in the background changes nothing in the counts.
        const copy_check::CopyCheck direct = copy_check::CheckCopy(source.toStdString(), copy.toStdString(), {});
        QCOMPARE(score->check().Score.Right, direct.Score.Right);
        QCOMPARE(score->check().Score.Wrong, direct.Score.Wrong);
        QCOMPARE(score->check().Score.Extra, direct.Score.Extra);
    }

    // The scoring belongs to the main window: closing the Copy window does not stop it.
    void closingTheCopyWindowWhileScoring_stillShowsTheScore() {
        CopyWindow* window = copyWindowWith("hello world 7");
        QTest::mouseClick(window->findChild<QPushButton*>("score"), Qt::LeftButton);
        // Must be queued before close, which asks about the typed text there and then.
        message_box_testing::queueAnswer(shell::IdNo); // the typed copy is not saved
        QVERIFY(window->close());
        // Deleted outright and before events are handled again, so the job's result arrives when
        // its Copy window no longer exists.
        delete window;
        scoringEnded();
        ScoreWindow* score = m_window->findChild<ScoreWindow*>();
        QVERIFY(score);
        QCOMPARE(score->check().Score.Right, 11);
    }

    // The program ends at any moment of a scoring: the work stops or has ended, nothing is
    // handed to a window that is gone, nothing is freed twice (the sanitizer build checks).
    void closingTheProgramWhileScoring_endsCleanly_data() {
        QTest::addColumn<int>("moment");
        QTest::addRow("at once") << 0;
        QTest::addRow("while the comparison runs") << 1;
        QTest::addRow("after the score window opened") << 2;
    }
    void closingTheProgramWhileScoring_endsCleanly() {
        QFETCH(int, moment);
        writeBytes(path("T.QST"), "@20,15\r\n" + randomLetters(4000, 3) + "\r\n");
        CopyWindow* window = copyWindowWith(QString::fromLatin1(randomLetters(4000, 4)));
        QTest::mouseClick(window->findChild<QPushButton*>("score"), Qt::LeftButton);
        QPointer<ScoringJob> job = m_window->findChild<ScoringJob*>();
        // The job must exist right after the click for all three moments; otherwise the rows would
        // end the program with nothing running.
        QVERIFY(job);
        if (moment == 1) {
            bool ran = false;
            // One pass of the timer shows that the event loop has been running since the click, so
            // the job has had time to start.
            QTimer::singleShot(1, window, [&] { ran = true; });
            QTRY_VERIFY(ran);
        } else if (moment == 2) {
            scoringEnded();
            QVERIFY(m_window->findChild<ScoreWindow*>());
        }
        // Clears what was shown so far, so the last check sees only messages that ending the
        // program brings up.
        message_box_testing::clear();
        message_box_testing::queueAnswer(shell::IdNo); // the score window's name question, if asked
        m_window.reset();
        // Objects given to deleteLater are freed by an event, and no event loop runs here after
        // the reset. Sending those events by hand makes the checks below see the final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(job.isNull());
        // A score window that lost its parent without being deleted would still be listed among
        // the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY2(!qobject_cast<ScoreWindow*>(widget), "a score window outlived the program's window");
        }
        QVERIFY(message_box_testing::shown().isEmpty());
    }

    void listenWindow_opensTheCopyWindowBesideIt() {
        file_dialog_testing::setNextFileName(path("T.QST"));
        m_window->dispatchCommand(shell::CmListenCode);
        auto* listenWindow = m_window->findChild<listen::ListenWindow*>();
        QVERIFY(listenWindow);
        QTRY_VERIFY(listenWindow->isVisible());
        auto* copyButton = listenWindow->findChild<QPushButton*>("copy");
        QVERIFY(copyButton);
        // No file name is set for this click: the Copy window has to take its source from the
        // Listen window.
        QTest::mouseClick(copyButton, Qt::LeftButton);
        auto* copy = m_window->findChild<CopyWindow*>();
        QVERIFY(copy);
        QCOMPARE(QFileInfo(copy->sourcePath()).fileName(), QString("T.QST"));
        // Beside means that the Copy window starts at or past the right or the lower edge of the
        // Listen window, frame included; either one is enough.
        QVERIFY(copy->x() >= listenWindow->frameGeometry().right() ||
                copy->y() >= listenWindow->frameGeometry().bottom());
        // Listening to the same file again raises its window, with one Copy button still.
        file_dialog_testing::setNextFileName(path("T.QST"));
        m_window->dispatchCommand(shell::CmListenCode);
        QCOMPARE(listenWindow->findChildren<QPushButton*>("copy").size(), 1);
    }

    void badFiles_areReportedWithoutAWindow_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QString>("message");
        // The literal is split because E is a hexadecimal digit and would otherwise be read as
        // part of the escape before it. The length of 6 is given so that the two NUL bytes at the
        // end are kept.
        QTest::addRow("a binary copy") << kSource
                                       << QByteArray("\x7f"
                                                     "ELF\0\0",
                                                     6)
                                       << "is not a text file";
        QTest::addRow("nothing to send") << QByteArray("@@@\r\n") << kCopy << "holds no character that is sent";
        // The source sends 12 characters; 500 copied ones are refused with a message rather than
        // scored.
        QTest::addRow("a copy far longer") << kSource << QByteArray(500, 'E') << "far more than the 12 sent";
    }
    void badFiles_areReportedWithoutAWindow() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, copy);
        QFETCH(QString, message);
        writeBytes(path("T.QST"), source);
        writeBytes(path("C.TXT"), copy);
        QVERIFY(!scoreFiles(path("T.QST"), path("C.TXT")));
        // The first message is the question whether the copy is in a file, the second the reason
        // for refusing it. The OK that scoreFiles queued last answers the second.
        QCOMPARE(message_box_testing::shown().size(), 2);
        QVERIFY2(message_box_testing::shown()[1].text.contains(message),
                 qPrintable(message_box_testing::shown()[1].text));
    }

    void practiseThese_setsTheRequiredCharacters() {
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        // Scoring alone must leave the settings unchanged, so that the change seen further down
        // comes from the button.
        QVERIFY(!m_window->settingsStore().isChanged());
        message_box_testing::clear();
        message_box_testing::queueAnswer(shell::IdOk);
        QTest::mouseClick(score->findChild<QPushButton*>("practiseThese"), Qt::LeftButton);
        // O was copied as Q: both are drilled.
        QCOMPARE(QString::fromStdString(m_window->settingsStore().settings().CheckCharacters.members()),
                 QString("LOQ"));
        QVERIFY(m_window->settingsStore().isChanged());
        QCOMPARE(message_box_testing::shown().size(), 1);
        // The message lists the characters by need: O, right half the time, then the Q it was
        // taken for, then L, right two times in three. The settings hold the same three as a set,
        // which reads LOQ.
        QVERIFY2(message_box_testing::shown()[0].text.contains(": O Q L\n"),
                 qPrintable(message_box_testing::shown()[0].text));
    }

    // The student's own history counts, not the copy alone, nor another student's.
    void practiseThese_takesTheStudentsOwnScorings() {
        QVERIFY(QDir().mkpath(path("data")));
        // For Ann the rows add K and M, with K repeated in the row spelled in small letters. Bob's
        // X, Y and Z must not turn up in her practice.
        writeBytes(history(), "Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,"
                              "Solid seconds,Label,Practise\n"
                              "2026-12-01 10:00,Ann,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK1,KM\n"
                              "2026-12-01 10:05,Bob,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK1,XYZ\n"
                              "2026-12-08 10:00,ann,T.QST,20.0,15.0,12,6,50.0,3,2.0,WEEK2,K\n");
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        // The name is typed after the scoring, so the button must look up the history for the name
        // that stands in the field at the click.
        QTest::keyClicks(score->findChild<QLineEdit*>("studentName"), "Ann");
        message_box_testing::clear();
        message_box_testing::queueAnswer(shell::IdOk);
        QTest::mouseClick(score->findChild<QPushButton*>("practiseThese"), Qt::LeftButton);
        // L, O and Q come from this copy, K and M from the earlier rows. The message below gives
        // the same five in order of need.
        QCOMPARE(QString::fromStdString(m_window->settingsStore().settings().CheckCharacters.members()),
                 QString("KLMOQ"));
        QVERIFY2(message_box_testing::shown().value(0).text.contains("Ann should practise: O K Q L M\n"),
                 qPrintable(message_box_testing::shown().value(0).text));
    }

    void practiseThese_withNothingToPractise_leavesTheSettings() {
        // The source is scored against itself, which gives 100 %: its speed line does not count as
        // copied text.
        ScoreWindow* score = scoreFiles(path("T.QST"), path("T.QST"));
        QVERIFY(score);
        const common::CharSet before = m_window->settingsStore().settings().CheckCharacters;
        message_box_testing::clear();
        message_box_testing::queueAnswer(shell::IdOk);
        QTest::mouseClick(score->findChild<QPushButton*>("practiseThese"), Qt::LeftButton);
        QCOMPARE(m_window->settingsStore().settings().CheckCharacters, before);
        // The unchanged mark matters as well as the equal value: storing the same set again could
        // still mark the settings as changed.
        QVERIFY(!m_window->settingsStore().isChanged());
        QVERIFY(message_box_testing::shown().value(0).text.contains("nothing to practise"));
    }

    // With no name typed, closing asks for one: Yes keeps the window open with nothing
    // recorded, and the name then typed is recorded; No closes and records nothing.
    void closingWithNoName_asksForOne_data() {
        QTest::addColumn<bool>("closeAnyway");
        QTest::addRow("Yes: the name is typed") << false;
        QTest::addRow("No: closed without recording") << true;
    }
    void closingWithNoName_asksForOne() {
        QFETCH(bool, closeAnyway);
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        auto* student = score->findChild<QLineEdit*>("studentName");
        // Blanks alone must count as no name, as an empty field does.
        student->setText("  ");
        message_box_testing::clear();
        message_box_testing::queueAnswer(closeAnyway ? shell::IdNo : shell::IdYes);
        // close returns false when the window refuses to close, so the result equals closeAnyway:
        // No gives true, Yes gives false.
        QCOMPARE(score->close(), closeAnyway);
        QCOMPARE(message_box_testing::shown().size(), 1);
        QVERIFY(message_box_testing::shown()[0].text.startsWith("No student's name is typed"));
        QVERIFY(!QFile::exists(history()));
        if (!closeAnyway) {
            QVERIFY(score->isVisible());
            QTest::keyClicks(student, "Ann");
            QVERIFY(score->close());
            // Read straight after close, without waiting: the record is written during the
            // closing. The name is expected without the blanks set earlier.
            const copy_check::History recorded = copy_check::ReadHistory(readBytes(history()).toStdString());
            QCOMPARE(recorded.Records.size(), std::size_t(1));
            QCOMPARE(recorded.Records[0].Student, std::string("Ann"));
        }
    }

    // The chart follows the times, not the file's order; its axis leaves room for the first
    // and last markers and shows the time when the scorings are of a day or two; the line
    // has no legend entry of its own.
    void chart_plotsByTimeWithReadableTicks() {
        const auto at = [](const std::string& when, double accuracy) {
            return copy_check::ScoreRecord{when, "Ann", "T.QST", 20, 15, 100, 0, accuracy, 0, 0.0, {}, {}};
        };
        // The times are out of order on purpose, and the fourth cannot be read as a time. It has
        // to be left out, which gives three points, not four.
        const std::vector<copy_check::ScoreRecord> records = {
            at("2026-12-19 18:00", 70.0), at("2026-12-19 09:00", 50.0), at("2026-12-19 12:30", 60.0), at("bad", 1.0)};
        auto* shown = new QChart;
        QChartView view(shown); // the view owns the chart
        QChart& chart = *shown;
        FillAccuracyChart(chart, records);
        view.show();
        // The chart's series have a fixed order that the tests rely on: the line first, then the
        // points.
        const auto* line = qobject_cast<QLineSeries*>(chart.series()[0]);
        QVERIFY(line);
        QCOMPARE(line->count(), 3);
        QList<qreal> accuracies;
        for (int i = 0; i < line->count(); ++i) {
            accuracies << line->at(i).y();
            if (i > 0) {
                QVERIFY(line->at(i).x() > line->at(i - 1).x());
            }
        }
        QCOMPARE(accuracies, (QList<qreal>{50.0, 60.0, 70.0}));
        const auto* x = qobject_cast<QDateTimeAxis*>(chart.axes(Qt::Horizontal).value(0));
        QVERIFY(x);
        QVERIFY(x->format().contains("HH:mm"));
        // The margin is more than half an hour on both sides: with points from 09:00 to 18:00, the
        // axis starts before 08:30 and ends after 18:30.
        QVERIFY(x->min().toMSecsSinceEpoch() < line->at(0).x() - 30 * 60 * 1000);
        QVERIFY(x->max().toMSecsSinceEpoch() > line->at(2).x() + 30 * 60 * 1000);
        QVERIFY(!chart.legend()->markers(chart.series()[0]).value(0)->isVisible());
        QVERIFY(chart.legend()->markers(chart.series()[1]).value(0)->isVisible());
    }

    // Closing records the scoring under the name typed; the next scoring's chart shows both.
    void closing_recordsTheScoringForTheChart() {
        ScoreWindow* first = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(first);
        auto* student = first->findChild<QLineEdit*>("studentName");
        student->clear();
        QTest::keyClicks(student, "Ann");
        QVERIFY(first->close());
        const copy_check::History recorded = copy_check::ReadHistory(readBytes(history()).toStdString());
        QCOMPARE(recorded.Records.size(), std::size_t(1));
        QCOMPARE(recorded.Records[0].Student, std::string("Ann"));
        // The source as it was given, its folder (the week of a course) included.
        QCOMPARE(recorded.Records[0].Source, localPath(path("T.QST")).string());
        // The source's first line, @20,15, gives the character speed first and the code speed
        // second.
        QCOMPARE(recorded.Records[0].CodeSpeed, 15.0);

        // A closed window is deleted only once events are handled. Without this wait the next
        // scoreFiles could find the first window again.
        QTRY_VERIFY(!m_window->findChild<ScoreWindow*>());
        ScoreWindow* second = scoreFiles(path("T.QST"), path("T.QST"));
        QVERIFY(second);
        // Each copy is another student's until a name is typed: the last one is not offered,
        // so that no copy goes under the name of the student before.
        QCOMPARE(second->findChild<QLineEdit*>("studentName")->text(), QString());
        QTest::keyClicks(second->findChild<QLineEdit*>("studentName"), "Ann");
        const QList<QAbstractSeries*> series = second->chart()->series();
        QCOMPARE(series.size(), 2); // the line and the points at 20/15
        const auto* points = qobject_cast<QScatterSeries*>(series[1]);
        QCOMPARE(points->name(), QString("20/15 wpm"));
        // The recorded scoring is the first point and the one now on show, not yet in the history,
        // the second, at 100 %.
        QCOMPARE(points->count(), 2);
        QCOMPARE(points->at(1).y(), 100.0);
        // Another student's chart holds only this scoring.
        second->findChild<QLineEdit*>("studentName")->setText("Bob");
        // The series are fetched anew, since filling the chart for another name may replace them.
        // The name was set by code rather than typed, and the chart has to follow that too.
        QCOMPARE(qobject_cast<QScatterSeries*>(second->chart()->series()[1])->count(), 1);
    }

    // A scoring goes into the history once, dated when it was made, with the label typed:
    // shown again, or closed later, it is not written a second time nor dated anew.
    void scoring_isRecordedOnceDatedWhenMade() {
        std::string source = kSource.toStdString();
        copy_check::CopyCheck check = copy_check::CheckCopy(source, kCopy.toStdString(), {20, 15});
        // A fixed time far from the hour of the test run, so a record dated at closing instead
        // could not match.
        const std::time_t made = 1'800'000'000;
        // Not deleted here: the window deletes itself once closed, which the guarded pointer below
        // confirms. The source path only supplies a name, as the texts have been compared already.
        auto* score = new ScoreWindow(*m_window, std::move(check), path("WEEK3/T.QST"), path("C.TXT"), history(), made);
        score->show();
        QTest::keyClicks(score->findChild<QLineEdit*>("studentName"), "Ann");
        QTest::keyClicks(score->findChild<QLineEdit*>("scoringLabel"), "WEEK3");
        score->hide();
        score->show();
        QTRY_VERIFY(score->isVisible());
        // An empty string means success. The second call must succeed as well without adding a
        // line, and so must the close that follows.
        QCOMPARE(score->recordScore(), QString());
        QCOMPARE(score->recordScore(), QString());
        QPointer<ScoreWindow> closing = score;
        QVERIFY(score->close());
        QTRY_VERIFY(closing.isNull());
        const copy_check::History recorded = copy_check::ReadHistory(readBytes(history()).toStdString());
        QCOMPARE(recorded.Records.size(), std::size_t(1));
        QCOMPARE(recorded.Records[0].When, copy_check::HistoryTimeText(made));
        QCOMPARE(recorded.Records[0].Label, std::string("WEEK3"));
        // The line ends with the label and the characters to practise, in order of need.
        QVERIFY(readBytes(history()).endsWith(",WEEK3,OQL\n"));
    }

    void historyThatCannotBeWritten_isReportedOnClosing() {
        // A folder of that name makes writing the file fail for certain, whatever rights the user
        // has.
        QVERIFY(QDir().mkpath(path("data/scores.csv"))); // a folder where the file should be
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        QTest::keyClicks(score->findChild<QLineEdit*>("studentName"), "Ann");
        message_box_testing::clear();
        message_box_testing::queueAnswer(shell::IdOk);
        // The failure is reported, but it does not keep the window open.
        QVERIFY(score->close());
        QCOMPARE(message_box_testing::shown().size(), 1);
        QVERIFY(message_box_testing::shown()[0].text.startsWith("The score could not be added to the history."));
    }

    // Ended with the program, the window cannot ask: the failure still reaches the user.
    void historyThatCannotBeWritten_isReportedWhenTheProgramEnds() {
        QVERIFY(QDir().mkpath(path("data/scores.csv")));
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        score->findChild<QLineEdit*>("studentName")->setText("Ann");
        // Has to be set before the window ends. The test fails if this warning does not come, and
        // the pattern also asks for a reason after the sentence.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The score could not be added to the history\\. .+"));
        m_window.reset();
    }

    void damagedHistory_isCountedAndPassedOver() {
        QVERIFY(QDir().mkpath(path("data")));
        // Only the first line is damaged. The second has ten fields, without label and practice
        // characters, and an empty name, and is still a valid record.
        writeBytes(history(), "garbage\r\n2026-12-01 10:00,,T.QST,20.0,15.0,12,6,50.0,3,2.0\r\n");
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        score->findChild<QLineEdit*>("studentName")->clear();
        QCOMPARE(score->findChild<QLabel*>("historyNote")->text(),
                 QString("1 damaged line(s) of the history were passed over."));
        // With the name cleared, the chart shows the scorings that have no name: the one in the
        // file and this one.
        QCOMPARE(qobject_cast<QScatterSeries*>(score->chart()->series()[1])->count(), 2);
    }

    void print_printsTheReportWithTheStudent() {
        QStringList printed;
        // The factory keeps a reference to the local list, so it is taken away again before the
        // list goes out of scope.
        textfiles::text_printer_testing::setTargetFactory(
            [&printed] { return std::make_unique<LinePrinter>(printed); });
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        score->findChild<QLineEdit*>("studentName")->setText("Ann");
        QTest::mouseClick(score->findChild<QPushButton*>("print"), Qt::LeftButton);
        textfiles::text_printer_testing::setTargetFactory({});
        QVERIFY2(printed.contains("Student:      Ann"), qPrintable(printed.join('|')));
        QCOMPARE(printed.front(), QString("job: Score - T.QST - Ann"));
        QVERIFY(printed.contains("Accuracy:     83.3 % (76.9 % with the 1 extra character counted as errors)"));
        // In the marked copy [-L] is a missed L, [Q>O] a Q copied where O was sent, and [+K] an
        // extra K.
        QVERIFY(printed.contains("HEL[-L]O W[Q>O]RLD 73 [+K]"));
    }

    void saveAsText_writesTheReportWithCrLf() {
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        file_dialog_testing::setNextFileName(path("SCORE.TXT"));
        QTest::mouseClick(score->findChild<QPushButton*>("saveAsText"), Qt::LeftButton);
        const QByteArray saved = readBytes(path("SCORE.TXT"));
        QVERIFY2(saved.contains("Accuracy:     83.3 % (76.9 % with the 1 extra character counted as errors)\r\n"),
                 saved.constData());
        QVERIFY(saved.contains("\r\nHEL[-L]O W[Q>O]RLD 73 [+K]\r\n"));
        // Line ends converted twice would come out as CR CR LF.
        QVERIFY(!saved.contains("\r\r"));
    }

    // A source in UTF-8 and a copy in Latin-1: the window and its saved report show the letters.
    void nationalLetters_showAsTheirLettersInTheWindowAndItsReport() {
        writeBytes(path("T.QST"), "@20,15\r\n\xC3\x84\xC3\x96 M\xC3\x9C\r\n");
        // The same Ä is one byte here and two in the source, so it counts as right only if both
        // files are decoded. O for Ö and U for Ü are errors: a letter without its dots is another
        // letter.
        writeBytes(path("C.TXT"), "\xC4O MU\r\n");
        ScoreWindow* score = scoreFiles(path("T.QST"), path("C.TXT"));
        QVERIFY(score);
        const auto* table = score->findChild<QTableWidget*>("characterTable");
        QCOMPARE(table->item(0, 0)->text(), QString::fromUtf16(u"\u00D6"));
        QCOMPARE(table->item(0, 6)->text(), QString("O 1"));
        file_dialog_testing::setNextFileName(path("SCORE.TXT"));
        QTest::mouseClick(score->findChild<QPushButton*>("saveAsText"), Qt::LeftButton);
        const QByteArray saved = readBytes(path("SCORE.TXT"));
        // The report is written in UTF-8 even though the copy came in Latin-1.
        QVERIFY2(saved.contains("\r\n\xC3\x96 copied as O: 1\r\n"), saved.constData());
        QVERIFY(saved.contains("\r\n\xC3\x84[O>\xC3\x96] M[U>\xC3\x9C]\r\n"));
    }
};

// Creates the QApplication that the widgets in these tests need.
QTEST_MAIN(TestScoreWindow)
#include "test_score_window.moc"
