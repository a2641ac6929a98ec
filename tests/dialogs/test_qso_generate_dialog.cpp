// SPDX-License-Identifier: GPL-3.0-or-later
// QSO > Generate: GO! runs the QSOs with each missing-character action while the dialog
// stays up, its count and number painted as the run goes; the characters-missing prompt's
// Abort, Retry, Ignore and Escape; where QSONum is left; the QSO file replaced only by GO!.
#include "dialogs/missing_prompt.h"
#include "generation_window.h"
#include "help/help.h"
#include "help/help_dialog.h"
#include "help/help_window.h"
#include "help/test_help_lookup.h"
#include "qso/qso_run_ui.h"
#include "shell/bitmap_button.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::shell;
using namespace taviq::help;
using namespace taviq::dialogs;
using namespace taviq::test;
using taviq::common::CharSet;
namespace mb = taviq::shell::message_box_testing;

namespace {

// The fixed script makes this QSO every time; it holds no K and no Z.
const QByteArray kQso = "CQ CQ DE G4ABC UR RST 599 NAME JOHN\r\n\r\n";

// What the user saw of one characters-missing prompt.
struct PromptSeen {
    QString text;
    QString caption;
    QString countShown; // the Generate dialog's number beneath the prompt
    // Read through HelpDialog, so the prompt has to be one.
    int helpContext = 0;
    bool ownedByGenerateDialog = false;
    // Stays 0 when the Ignore button is not a BitmapButton.
    int ignoreFace = 0;
    QUrl topic; // shown by F1 or the Help button, when the test asked for help
};

// Gives an empty URL when no help window is open, so a test that compares topics must first make
// sure that the expected one is not empty.
QUrl shownTopic() {
    return help_testing::window() ? help_testing::window()->currentTopic() : QUrl();
}

// Answers every characters-missing prompt with the next of its answers (a button id, or 0
// for Escape); a prompt beyond them is aborted so that the run ends. A message box that the
// test did not answer in advance is noted and closed.
class PromptAnswers final : public QObject {
public:
    // help: per prompt, "F1" or "button" to ask for help before answering.
    explicit PromptAnswers(QList<int> answers, QStringList help = {})
        : m_answers(std::move(answers)), m_help(std::move(help)) {
        // The prompt holds up the code that opened it while it waits for an answer. A timer still
        // fires then, which lets the answers come from inside that wait.
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &PromptAnswers::answer);
        m_timer.start();
    }

    QList<PromptSeen> seen;
    QStringList unexpectedBoxes;

private:
    // One tick of the timer handles at most one window: it closes a stray message box, or records
    // a prompt and then answers it. With neither in sight it returns and the next tick looks
    // again.
    void answer() {
        QWidget* prompt = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(prompt); box && box->isVisible()) {
            // The text is kept because runGo turns any such box into a result of -1, which fails a
            // test that expects 101.
            unexpectedBoxes.append(box->text());
            box->done(0);
            return;
        }
        if (!prompt || prompt->objectName() != "Missing" || !prompt->isVisible()) {
            return;
        }
        PromptSeen s;
        s.text = prompt->findChild<QLabel*>("control_105")->text();
        s.caption = prompt->windowTitle();
        s.helpContext = qobject_cast<HelpDialog*>(prompt)->helpContext();
        // The parent is checked before its number is read, so a prompt with another owner is
        // recorded with an empty count instead of crashing the test.
        s.ownedByGenerateDialog = prompt->parentWidget() && prompt->parentWidget()->objectName() == "QSOGenerate";
        if (s.ownedByGenerateDialog) {
            s.countShown = prompt->parentWidget()->findChild<QLabel*>("control_110")->text();
        }
        auto* ignore = prompt->findChild<BitmapButton*>("button_102");
        s.ignoreFace = ignore ? ignore->faceNumber() : 0;
        // One entry is used up per prompt. An empty entry, or a list that has run out, means that
        // this prompt is answered without asking for help.
        const QString help = m_help.isEmpty() ? QString() : m_help.takeFirst();
        if (!help.isEmpty()) {
            // The F1 key goes to the widget with the focus, so the prompt is made the active
            // window before the key is sent.
            prompt->activateWindow();
            (void)QTest::qWaitForWindowActive(prompt);
            if (help == "F1") {
                QTest::keyClick(prompt->focusWidget() ? prompt->focusWidget() : prompt, Qt::Key_F1);
            } else {
                QTest::mouseClick(prompt->findChild<QPushButton*>("button_998"), Qt::LeftButton);
            }
            s.topic = shownTopic();
        }
        // Everything is recorded before the answer is given, because the answer may close the
        // prompt and its widgets cannot be relied on afterwards.
        seen.append(s);
        // With no answers left the prompt gets Abort, so a run that prompts more often than
        // expected still ends, and the extra prompt shows in the size of seen.
        const int next = m_answers.isEmpty() ? int(taviq::qso::MissingPrompt::Abort) : m_answers.takeFirst();
        if (next == 0) {
            QTest::keyClick(prompt, Qt::Key_Escape);
        } else {
            QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("button_%1").arg(next)), Qt::LeftButton);
        }
    }

    QList<int> m_answers;
    QStringList m_help;
    QTimer m_timer;
};

// The texts a label showed, one entry per paint that showed a new text.
class PaintedTexts final : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees a paint event before the label does, and the label's text is already the
        // one about to be drawn. Repaints of the same text add nothing, while a text that was
        // replaced before any paint is not listed at all.
        if (watched == m_label && event->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != m_label->text())) {
            texts.append(m_label->text());
        }
        // The event is passed on, so the label still paints itself.
        return false;
    }

private:
    QLabel* m_label;
};

// At each characters-missing prompt, as it shows: whether the Generate dialog beneath had
// been painted whole since the run began, and whether the prompt leaves the dialog's number
// and scroll bars in sight, on the screen.
class PromptOverDialog final : public QObject {
public:
    // Two filters are needed: the one on the dialog collects its paints, and the one on the
    // application catches the showing of a prompt that does not exist yet. The dialog's paints
    // pass through both, which does no harm because adding the same region twice changes nothing.
    explicit PromptOverDialog(QWidget* dialog) : m_dialog(dialog) {
        dialog->installEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~PromptOverDialog() override { qApp->removeEventFilter(this); }
    QList<bool> paintedWhole;
    QList<bool> countInSight;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_dialog && event->type() == QEvent::Paint) {
            // A dialog may be painted in several pieces, so their regions are added up.
            m_painted += static_cast<QPaintEvent*>(event)->region();
        } else if (event->type() == QEvent::Show && watched->objectName() == "Missing") {
            auto* prompt = static_cast<QWidget*>(watched);
            // Painted whole means that nothing of the dialog's area is left once the painted
            // regions are taken away.
            paintedWhole.append(QRegion(m_dialog->rect()).subtracted(m_painted).isEmpty());
            const QWidget* countFrame = m_dialog->findChild<QLabel*>("control_110")->parentWidget();
            // The prompt's frame is in screen coordinates, so the frame around the number is
            // brought into them before the two are compared.
            const QRect count(countFrame->mapToGlobal(QPoint(0, 0)), countFrame->size());
            countInSight.append(!prompt->frameGeometry().intersects(count) &&
                                prompt->screen()->availableGeometry().contains(prompt->frameGeometry()));
            // Collecting starts again here, so true at the second prompt means that the dialog was
            // painted whole once more after the first prompt showed.
            m_painted = QRegion();
        }
        return false;
    }

private:
    QWidget* m_dialog;
    QRegion m_painted;
};

} // namespace

// Most tests set the missing-character action and the required characters, let runGo carry out one
// whole run, and then compare the QSO file, the message boxes shown and the QSONum left behind.
// Message boxes take their answers from a queue that has to be filled before the run starts.
class TestQsoGenerateDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void go_writesQsosAsTheActionSays_data();
    void go_writesQsosAsTheActionSays();
    void go_countAndNumberArePaintedAsTheRunGoes();
    void replace_elevenFailures_showNumberAndEndWithGo();
    void prompt_answersDecideWhatIsWritten_data();
    void prompt_answersDecideWhatIsWritten();
    void prompt_showsMissingCharactersOverTheDialog();
    void prompt_leavesThePaintedNumberInSight();
    void prompt_f1AndHelpButtonShowItsTopicAtEveryPrompt();
    void abortAtFourthOfTen_leavesQsoNumFourForNextOpening();
    void missingScripts_reportedOncePerQso_andFileKept();
    void cancel_leavesQsoFileAndSettings();
    void unwritableTemporaryFile_keepsQsoFile();

private:
    QString path(const QString& name) const { return m_fixture->path(name); }
    CommandTable& window() { return m_fixture->window(); }
    settings::ProgramSettings& settings() { return m_fixture->settings(); }
    // Opens the dialog, presses GO! and lets the prompts be answered; returns the result.
    int runGo(const QList<int>& answers, QList<PromptSeen>* prompts = nullptr, QStringList* numbers = nullptr,
              QStringList* counts = nullptr, const QStringList& help = {});

    // Made once for the whole class, while the fixture below is made anew for each test.
    HelpLookup m_lookup;
    std::unique_ptr<GenerationWindow> m_fixture;
};

// The fixed scripts make each generated QSO equal to kQso, so a test chooses what is missing only
// through CheckCharacters: Q and G are in the text, K and Z are not.
void TestQsoGenerateDialog::init() {
    m_fixture = std::make_unique<GenerationWindow>(GenerationWindow::Folder::Current);
    settings().Phrases = localPath(fixturePath("qso/fixed.phr"));
    settings().Topics = localPath(fixturePath("qso/fixed.top"));
    settings().QSOFilename = localPath(path("OUT.QSO"));
    mb::clear();
}

// Drops the answers and recorded boxes of this test, so that an unused answer cannot be taken by a
// box of the next one.
void TestQsoGenerateDialog::cleanup() {
    m_fixture.reset();
    mb::clear();
}

// The work on the dialog is registered first and happens while dispatchCommand is running. The
// result is the dialog's own, 101 after GO!, or -1 when a message box came up that the test had
// not answered in advance. Each pointer may be null when the test does not need that list.
int TestQsoGenerateDialog::runGo(const QList<int>& answers, QList<PromptSeen>* prompts, QStringList* numbers,
                                 QStringList* counts, const QStringList& help) {
    int result = 0;
    PromptAnswers promptAnswers(answers, help);
    whenShown("QSOGenerate", [&](QWidget* dialog) {
        auto* countBar = dialog->findChild<QScrollBar*>("control_105");
        QStringList positions;
        // Only changes of value are noted, so a position set again to what it already is leaves no
        // entry.
        connect(countBar, &QScrollBar::valueChanged, this,
                [&positions](int v) { positions.append(QString::number(v)); });
        connect(qobject_cast<QDialog*>(dialog), &QDialog::finished, this, [&result](int r) { result = r; });
        // Without an exposed window there would be no paints for PaintedTexts to record.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents(); // the paints of the opening go before the run's
        PaintedTexts number(dialog->findChild<QLabel*>("control_110"));
        // The run goes on inside this click, prompts included, so both lists are complete when the
        // next lines copy them.
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_101"), Qt::LeftButton);
        if (numbers) {
            *numbers = number.texts;
        }
        if (counts) {
            *counts = positions;
        }
    });
    window().dispatchCommand(CmGenerateQso);
    if (prompts) {
        *prompts = promptAnswers.seen;
    }
    // Checked after the lists are handed over, so the caller can still look at the prompts of a
    // failed run.
    if (!promptAnswers.unexpectedBoxes.isEmpty()) {
        qWarning("unexpected message: %s", qPrintable(promptAnswers.unexpectedBoxes.join(" | ")));
        return -1;
    }
    return result;
}

void TestQsoGenerateDialog::go_writesQsosAsTheActionSays_data() {
    QTest::addColumn<int>("flags"); // CheckFlags: 8 message, 4 no action, 2 warning, 1 replace
    QTest::addColumn<QString>("required");
    QTest::addColumn<int>("speedLine");
    QTest::addColumn<QByteArray>("file");
    // Both required characters are in kQso, so no QSO has to be replaced and the file holds three
    // copies.
    QTest::addRow("replace, nothing missing") << 1 << "QG" << 0 << kQso + kQso + kQso;
    QTest::addRow("message, nothing missing, no prompt") << 8 << "QG" << 0 << kQso + kQso + kQso;
    QTest::addRow("no action, K and Z missing") << 4 << "KZ" << 0 << kQso + kQso + kQso;
    // The warning stands after the QSO's text and before its blank lines. The row using it
    // requires K, Q and Z, but Q is in the text, so only K and Z are named.
    const QByteArray warned = "CQ CQ DE G4ABC UR RST 599 NAME JOHN\r\n@Not in this QSO: K Z \r\n\r\n\r\n";
    QTest::addRow("warning, K and Z missing") << 2 << "KQZ" << 0 << warned + warned + warned;
    QTest::addRow("warning, nothing missing") << 2 << "Q" << 0 << kQso + kQso + kQso;
    QTest::addRow("speed line once at the top") << 1 << "Q" << 1 << "@18,10\r\n" + kQso + kQso + kQso;
}

void TestQsoGenerateDialog::go_writesQsosAsTheActionSays() {
    QFETCH(int, flags);
    QFETCH(QString, required);
    QFETCH(int, speedLine);
    QFETCH(QByteArray, file);
    // Each setting takes one bit of flags. With 2, for example, the shifts give 0, 0, 1 and 0, so
    // only the warning is on.
    settings().MissingShowMessage = (flags >> 3) & 1;
    settings().MissingNoAction = (flags >> 2) & 1;
    settings().MissingInsertWarning = (flags >> 1) & 1;
    settings().MissingReplaceQso = flags & 1;
    settings().CheckCharacters = CharSet::of(required.toStdString());
    settings().EmbedSpeedCodes = std::int16_t(speedLine);
    settings().CharacterSpeed.setPosition(18);
    settings().CodeSpeed.setPosition(10);
    settings().QSONum.setPosition(3);
    // With no file there beforehand, the bytes compared below can only come from this run.
    QFile::remove(path("OUT.QSO"));

    QList<PromptSeen> prompts;
    // No answers are given: a prompt would be aborted and recorded, and the next check would then
    // fail.
    QCOMPARE(runGo({}, &prompts), 101);
    QVERIFY(prompts.isEmpty());
    QVERIFY(mb::shown().isEmpty());
    QCOMPARE(readBytes(path("OUT.QSO")), file);
    QVERIFY(!QFile::exists(path("QSO.TMP")));
    // A run that reaches its end leaves the number at the full count.
    QCOMPARE(settings().QSONum.Position, std::int16_t(3));
    QVERIFY(window().settingsStore().isChanged());
}

void TestQsoGenerateDialog::go_countAndNumberArePaintedAsTheRunGoes() {
    settings().CheckCharacters = CharSet::of("Q");
    settings().QSONum.setPosition(4);
    QStringList numbers;
    QStringList counts;
    QCOMPARE(runGo({}, nullptr, &numbers, &counts), 101);
    // The bar starts at 4 and the run sets it back to 1, so 1 is its first change and 4 its last.
    QCOMPARE(counts, (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "4"}));
}

void TestQsoGenerateDialog::replace_elevenFailures_showNumberAndEndWithGo() {
    // The fixed script never makes a Z, so each attempt at QSO number 1 fails.
    settings().CheckCharacters = CharSet::of("Z");
    settings().QSONum.setPosition(5);
    {
        // The inner block closes the file, so its bytes are on disk before the run begins.
        QFile old(path("OUT.QSO"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kQso);
    }
    // Two boxes are expected: first the failed QSO, then the notice that the old file was kept.
    mb::queueAnswer(IdOk);
    mb::queueAnswer(IdOk);
    QStringList numbers;
    QCOMPARE(runGo({}, nullptr, &numbers), 101);
    // The plain 1 is painted before any failure, then the bracket counts the failed attempts up to
    // 11, which makes twelve texts in all.
    QCOMPARE(numbers, (QStringList{"1", "1[1]", "1[2]", "1[3]", "1[4]", "1[5]", "1[6]", "1[7]", "1[8]", "1[9]", "1[10]",
                                   "1[11]"}));
    QCOMPARE(mb::shown().size(), 2);
    QCOMPARE(mb::shown().first().text, QStringLiteral("Could not generate a QSO number 1: none of its 11 attempts held "
                                                      "Z, which Character Checking requires of every QSO."));
    QCOMPARE(mb::shown().first().caption, QStringLiteral("Error"));
    QCOMPARE(mb::shown().first().flags, unsigned(MbOk | MbIconStop));
    // The run wrote no QSO: the QSO file stays as it was, and the user is told so.
    QCOMPARE(mb::shown().last().text, QStringLiteral("No QSO was generated; the QSO file %1 was kept.")
                                          .arg(QString::fromStdString(localPath(path("OUT.QSO")))));
    QCOMPARE(readBytes(path("OUT.QSO")), kQso);
    // The run stopped at its first QSO, so the number falls from 5 to 1.
    QCOMPARE(settings().QSONum.Position, std::int16_t(1));
}

void TestQsoGenerateDialog::prompt_answersDecideWhatIsWritten_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QStringList>("countsShown");
    // The text "<missing>" is what readBytes must give for a file that is not there, and it also
    // tells the test to expect the notice about the kept file.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("qsoNum");
    const int abort = taviq::qso::MissingPrompt::Abort;
    const int retry = taviq::qso::MissingPrompt::Retry;
    const int ignore = taviq::qso::MissingPrompt::Ignore;
    QTest::addRow("Ignore writes each QSO")
        << QList<int>{ignore, ignore, ignore} << 3 << QStringList{"1", "2", "3"} << kQso + kQso + kQso << 3;
    QTest::addRow("Abort at once keeps the QSO file")
        << QList<int>{abort} << 1 << QStringList{"1"} << QByteArray("<missing>") << 1;
    // Two retries and one Ignore all belong to number 1, then 2 and 3 are ignored once each: five
    // prompts, but three QSOs in the file.
    QTest::addRow("Retry makes the same QSO number again")
        << QList<int>{retry, retry, ignore, ignore, ignore} << 5 << QStringList{"1", "1", "1", "2", "3"}
        << kQso + kQso + kQso << 3;
    // QSOs 1 and 3 are dropped and 2 is written, so the file holds one QSO. The run still went
    // through all three, which leaves QSONum at 3.
    QTest::addRow("Escape drops that QSO and goes on")
        << QList<int>{0, ignore, 0} << 3 << QStringList{"1", "2", "3"} << kQso << 3;
    // The abort at number 2 leaves QSONum at 2, though only the first QSO was written.
    QTest::addRow("Abort at the second keeps the first")
        << QList<int>{ignore, abort} << 2 << QStringList{"1", "2"} << kQso << 2;
}

void TestQsoGenerateDialog::prompt_answersDecideWhatIsWritten() {
    QFETCH(QList<int>, answers);
    QFETCH(int, prompts);
    QFETCH(QStringList, countsShown);
    QFETCH(QByteArray, file);
    QFETCH(int, qsoNum);
    settings().MissingShowMessage = 1;
    settings().MissingReplaceQso = 0;
    settings().CheckCharacters = CharSet::of("KQZ");
    settings().QSONum.setPosition(3);

    QList<PromptSeen> seen;
    if (file == "<missing>") {
        // Without a queued answer this box would come up for real, and PromptAnswers would count
        // it as unexpected.
        mb::queueAnswer(IdOk); // the QSO file was kept
    }
    QCOMPARE(runGo(answers, &seen), 101);
    QCOMPARE(seen.size(), prompts);
    QStringList shown;
    // The numbers are compared as a list, so a retried number must appear once for each of its
    // prompts.
    for (const PromptSeen& s : seen) {
        shown.append(s.countShown);
    }
    QCOMPARE(shown, countsShown);
    QCOMPARE(readBytes(path("OUT.QSO")), file);
    QCOMPARE(settings().QSONum.Position, std::int16_t(qsoNum));
}

void TestQsoGenerateDialog::prompt_showsMissingCharactersOverTheDialog() {
    settings().MissingShowMessage = 1;
    settings().MissingReplaceQso = 0;
    // Given as Z, K, Q on purpose out of order: the prompt lists K before Z and leaves out Q,
    // which the QSO holds.
    settings().CheckCharacters = CharSet::of("ZKQ");
    QList<PromptSeen> seen;
    runGo({taviq::qso::MissingPrompt::Ignore}, &seen);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, QStringLiteral("Characters missing from QSO number 1:  K  Z"));
    QCOMPARE(seen.first().caption, QStringLiteral("Error"));
    QCOMPARE(seen.first().helpContext, 71);
    QVERIFY(seen.first().ownedByGenerateDialog);
    QCOMPARE(seen.first().ignoreFace, 1102);
}

void TestQsoGenerateDialog::prompt_leavesThePaintedNumberInSight() {
    settings().MissingShowMessage = 1;
    settings().MissingReplaceQso = 0;
    settings().CheckCharacters = CharSet::of("ZKQ");
    settings().QSONum.setPosition(2);
    // This test opens the dialog itself instead of using runGo, because the watcher needs the
    // dialog before GO! is pressed.
    PromptAnswers answers({taviq::qso::MissingPrompt::Ignore, taviq::qso::MissingPrompt::Ignore});
    QList<bool> paintedWhole;
    QList<bool> countInSight;
    whenShown("QSOGenerate", [&](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents(); // the paints of the opening go before the run's
        PromptOverDialog watch(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_101"), Qt::LeftButton);
        // Copied out here because the watcher is gone when this function returns, before the
        // checks below.
        paintedWhole = watch.paintedWhole;
        countInSight = watch.countInSight;
    });
    window().dispatchCommand(CmGenerateQso);
    // One entry for each of the two QSOs, since both lack K and Z.
    QCOMPARE(paintedWhole, (QList<bool>{true, true}));
    QCOMPARE(countInSight, (QList<bool>{true, true}));
}

void TestQsoGenerateDialog::prompt_f1AndHelpButtonShowItsTopicAtEveryPrompt() {
    settings().MissingShowMessage = 1;
    settings().MissingReplaceQso = 0;
    settings().CheckCharacters = CharSet::of("Z");
    settings().QSONum.setPosition(3);
    QList<PromptSeen> seen;
    const int ignore = taviq::qso::MissingPrompt::Ignore;
    // Help is asked for in both ways, and again after an earlier prompt had already opened it, so
    // the topic must be right each time and not just the first.
    runGo({ignore, ignore, ignore}, &seen, nullptr, nullptr, {"F1", "button", "F1"});
    Help::quit();
    QCOMPARE(seen.size(), 3);
    const QUrl topic = m_lookup.context(taviq::help::HcMissingPrompt);
    // An empty topic would equal the empty URL recorded when no help window opened, and the
    // comparisons below would then prove nothing.
    QVERIFY(!topic.isEmpty());
    for (const PromptSeen& s : seen) {
        QCOMPARE(s.topic, topic);
    }
}

void TestQsoGenerateDialog::abortAtFourthOfTen_leavesQsoNumFourForNextOpening() {
    settings().MissingShowMessage = 1;
    settings().MissingReplaceQso = 0;
    settings().CheckCharacters = CharSet::of("Z");
    settings().QSONum.setPosition(10);
    const int ignore = taviq::qso::MissingPrompt::Ignore;
    // The first three QSOs are written despite the missing Z, and the abort comes at number 4.
    QCOMPARE(runGo({ignore, ignore, ignore, taviq::qso::MissingPrompt::Abort}), 101);
    QCOMPARE(settings().QSONum.Position, std::int16_t(4));
    QCOMPARE(readBytes(path("OUT.QSO")), kQso + kQso + kQso);

    QString reopened;
    // Opens the dialog a second time on the same settings and reads both the number and the bar,
    // which have to agree, then leaves with Escape.
    whenShown("QSOGenerate", [&](QWidget* dialog) {
        reopened = dialog->findChild<QLabel*>("control_110")->text() + "/" +
                   QString::number(dialog->findChild<QScrollBar*>("control_105")->value());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    window().dispatchCommand(CmGenerateQso);
    QCOMPARE(reopened, QStringLiteral("4/4"));
}

void TestQsoGenerateDialog::missingScripts_reportedOncePerQso_andFileKept() {
    // No such file is in the test folder, so reading the phrases fails for each of the three QSOs.
    settings().Phrases = localPath(path("NONE.PHR"));
    settings().QSONum.setPosition(3);
    {
        QFile old(path("OUT.QSO"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kQso);
    }
    // Three answers for the failed QSOs and one for the notice that the file was kept.
    for (int i = 0; i < 4; ++i) {
        mb::queueAnswer(IdOk);
    }
    QCOMPARE(runGo({}), 101);
    QCOMPARE(mb::shown().size(), 4);
    for (int i = 0; i < 3; ++i) {
        // The same full text is expected each time, so the run goes on to the next QSO after a
        // failed one and reports it again.
        QCOMPARE(mb::shown()[i].text,
                 QString::fromStdString("Could not open file *.PHR script file: Could not read " +
                                        localPath(path("NONE.PHR")) + ": No such file or directory"));
        QCOMPARE(mb::shown()[i].caption, QStringLiteral("Error"));
    }
    QVERIFY(mb::shown().last().text.endsWith(" was kept."));
    QCOMPARE(readBytes(path("OUT.QSO")), kQso);
}

void TestQsoGenerateDialog::cancel_leavesQsoFileAndSettings() {
    {
        QFile old(path("OUT.QSO"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("OLD QSO\r\n");
    }
    whenShown("QSOGenerate", [](QWidget* dialog) {
        // Both bars are moved before cancelling, so the unchanged settings below show that the new
        // positions were dropped, not that there was nothing to save.
        QTest::keyClick(dialog->findChild<QScrollBar*>("control_105"), Qt::Key_PageDown);
        QTest::keyClick(dialog->findChild<QScrollBar*>("control_106"), Qt::Key_Left);
        QTest::mouseClick(dialog->findChild<QPushButton*>("button_2"), Qt::LeftButton);
    });
    window().dispatchCommand(CmGenerateQso);
    QCOMPARE(settings().QSONum.Position, std::int16_t(1));
    QCOMPARE(settings().QSOClass.Position, std::int16_t(9));
    QVERIFY(!window().settingsStore().isChanged());
    QCOMPARE(readBytes(path("OUT.QSO")), QByteArray("OLD QSO\r\n"));
    QVERIFY(!QFile::exists(path("QSO.TMP")));
}

void TestQsoGenerateDialog::unwritableTemporaryFile_keepsQsoFile() {
    // The temporary file cannot be made (a directory stands in its place): the run says so,
    // the dialog still ends with GO!, and the QSO file stays as it was.
    {
        QFile old(path("OUT.QSO"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("OLD QSO\r\n");
    }
    QVERIFY(QDir().mkdir(path("QSO.TMP")));
    mb::queueAnswer(IdOk);
    // The result is still 101, and with one answer queued a second message box would turn it into
    // -1.
    QCOMPARE(runGo({}), 101);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().caption, QStringLiteral("Error"));
    QVERIFY2(mb::shown().first().text.contains("QSO.TMP"), qPrintable(mb::shown().first().text));
    QCOMPARE(readBytes(path("OUT.QSO")), QByteArray("OLD QSO\r\n"));
    // The run must not remove what stands under its temporary file's name when it could not make
    // that file.
    QVERIFY(QFileInfo(path("QSO.TMP")).isDir());
}

QTEST_MAIN(TestQsoGenerateDialog)
#include "test_qso_generate_dialog.moc"
