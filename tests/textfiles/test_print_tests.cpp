// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and deleting test sets: the test names that the "Test list includes:" boxes
// list, walking the directory list, and the run after OK: the order of the print jobs (on
// a recording device and as real PDF files), lines cut at 80 characters with tabs every 900
// units, deleting after printing, files passed over, and Cancel doing nothing.
#include "queue_print_service.h"
#include "recording_print_target.h"
#include "shell/message_box.h"
#include "support/command_table.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/pdf_reading.h"
#include "support/process_run.h"
#include "textfiles/file_dialog.h"
#include "textfiles/page_setup.h"
#include "textfiles/pdf_writer.h"
#include "textfiles/print_abort_dialog.h"
#include "textfiles/print_delete_run.h"
#include "textfiles/print_target.h"
#include "textfiles/print_tests_dialog.h"
#include "textfiles/text_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::textfiles;
using taviq::settings::ProgramSettings;
using taviq::test::CommandTable;
using namespace taviq::test;
namespace mb = taviq::shell::message_box_testing;

namespace {

// Keeps the order of the rows and any repeated text, so a comparison with the result also checks
// sorting and that a set is listed once.
QStringList listTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

// The dialog's controls are found by object name, "control_" and the number. In these tests 225 is
// the list of set names and 226 the list of directories. The result is nullptr if the control is
// missing or of another class.
QListWidget* listOf(QWidget* dialog, int id) {
    return dialog->findChild<QListWidget*>(QStringLiteral("control_%1").arg(id));
}
// The output choices: 227 is the printer, 228 a PDF for each set, 229 one PDF for the class.
QRadioButton* radioOf(QWidget* dialog, int id) {
    return dialog->findChild<QRadioButton*>(QStringLiteral("control_%1").arg(id));
}
// The boxes run in three groups of three, each in the order test sheets, answer sheets, code
// sources: 216 to 218 choose what is listed, 219 to 221 what is printed, 222 to 224 what is
// deleted.
QCheckBox* boxOf(QWidget* dialog, int id) {
    return dialog->findChild<QCheckBox*>(QStringLiteral("control_%1").arg(id));
}

// Clicks the one row whose text is exactly the given one, case included. A failed check here marks
// the test as failed but returns only from this helper, so the calling test runs on.
void clickItem(QListWidget* list, const QString& text, bool twice = false) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    // The item's rectangle is in the viewport's coordinates, which is why the clicks go to the
    // viewport and not to the list itself.
    const QPoint centre = list->visualItemRect(found[0]).center();
    // A double click is a click and then the second press, on the same item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    if (twice) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
}

// Sets the check boxes 216 to 224 to the states given, by clicking those that differ.
void setBoxes(QWidget* dialog, const QList<bool>& states) {
    for (int i = 0; i < states.size(); ++i) {
        // Position i in the list is box 216 + i, so {true, false, false} settles 216 to 218 and
        // leaves the print and delete boxes as they are.
        QCheckBox* box = boxOf(dialog, 216 + i);
        // A click toggles, so clicking a box that is already right would turn it wrong.
        if (box->isChecked() != states[i]) {
            // Aims near the left edge at half height, where the box itself is drawn; the middle of
            // a wide control can lie beyond its label.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
    }
}

} // namespace

// Each test writes small set files into a temporary folder that is also the working directory,
// then either drives the dialog through PrintDeleteCommand or calls PrintDeleteRun directly with
// flags set in settings(). Results are read from m_jobs, from the recorded message boxes and file
// dialogs, from PDF files and from which set files still exist. Answers to modal dialogs have to
// be queued before the run starts, since the run does not return until they are closed.
class TestPrintTests : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CommandTable> m_window;
    QList<PrintedJob> m_jobs;
    // The working directory belongs to the whole process, so it is kept here to be put back after
    // each test.
    QString m_startDirectory;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    void write(const QString& name, const QByteArray& bytes) {
        // A name may carry a folder, as in "week2/WEEKA.TST", and the file could not be opened for
        // writing if that folder did not exist.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        writeBytes(path(name), bytes);
    }

    // A test set's files, each holding a line that names it.
    void writeSet(const QString& base, const QStringList& extensions) {
        for (const QString& extension : extensions) {
            // For base SETA and extension TST this writes SETA.TST holding "SETA.TST FIRST LINE",
            // so a printed page tells which file it came from.
            write(base + u'.' + extension, (base + u'.' + extension + QStringLiteral(" FIRST LINE\r\n")).toLatin1());
        }
    }

    // A reference to the window's own settings, not a copy: flags assigned through it are what the
    // next run sees, and flags stored by the dialog are read back through it.
    settings::ProgramSettings& settings() { return m_window->settingsStore().settings(); }

    // Runs command 111 with `work` done in its dialog, which then gets `button`.
    void runCommand(const std::function<void(QWidget*)>& work, const QString& button) {
        // The check after the command makes the test fail if the dialog did not come up; otherwise
        // work would be skipped unnoticed. Capturing by reference is enough, because the dialog
        // opens and closes within PrintDeleteCommand.
        bool seen = false;
        taviq::test::whenShown(QStringLiteral("PrintTests"), [&](QWidget* dialog) {
            seen = true;
            work(dialog);
            // "button_1" is OK and "button_2" is Cancel. The click closes the dialog, and the
            // print or delete run follows inside the same PrintDeleteCommand call.
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        PrintDeleteCommand(*m_window);
        QVERIFY(seen);
    }

    // Names come in the order the jobs were started and include jobs that were cancelled, whose
    // ended flag stays false.
    QStringList documentNames() const {
        QStringList names;
        for (const PrintedJob& job : m_jobs) {
            names << job.documentName;
        }
        return names;
    }

private slots:
    void init() {
        m_startDirectory = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The dialog lists the working directory, so it has to be the folder that path() builds
        // its names in.
        QDir::setCurrent(m_dir->path());
        m_jobs.clear();
        text_printer_testing::setTargetFactory([this] { return std::make_unique<RecordingTarget>(m_jobs); });
        mb::clear();
        // The settings file lies in the temporary folder too, so flags stored by one test do not
        // reach the next.
        m_window = std::make_unique<CommandTable>(QFile::encodeName(path("TAVIQ.INI")).toStdString());
        m_window->show();
        // The dialog remembers its output choice for the session: each test starts on the printer.
        PrintTestsDialog dialog(m_window.get());
        // Without this, a test that follows pdfPlaceCancelled_doesNothing would open with 229
        // still chosen and ask for a PDF instead of printing.
        radioOf(&dialog, 227)->setChecked(true);
        dialog.accept();
    }

    void cleanup() {
        // The window goes before the folder that holds its settings file.
        m_window.reset();
        text_printer_testing::setTargetFactory({});
        // Steps out of the temporary folder before removing it, because some systems refuse to
        // delete a directory that is in use as the working directory.
        QDir::setCurrent(m_startDirectory);
        m_dir.reset();
    }

    void testNames_listTheKindsTheBoxesName_data() {
        // The files behind these rows include SETE.tst and sete.ANS, which differ in the case of
        // their names. Test sheets alone give SETE, answer sheets alone give sete, and with both
        // kinds on the two become one row, written SETE.
        QTest::addColumn<QList<bool>>("boxes"); // 216 test sheets, 217 answer sheets, 218 code sources
        QTest::addColumn<QStringList>("names");
        QTest::addRow("none") << QList<bool>{false, false, false} << QStringList{};
        QTest::addRow("test sheets") << QList<bool>{true, false, false} << QStringList{"SETA", "SETB", "SETE"};
        QTest::addRow("answer sheets") << QList<bool>{false, true, false} << QStringList{"SET", "SETA", "setc", "sete"};
        QTest::addRow("code sources") << QList<bool>{false, false, true} << QStringList{"SETA", "SETD"};
        QTest::addRow("test and answer sheets")
            << QList<bool>{true, true, false} << QStringList{"SET", "SETA", "SETB", "setc", "SETE"};
        QTest::addRow("test sheets and code sources")
            << QList<bool>{true, false, true} << QStringList{"SETA", "SETB", "SETD", "SETE"};
        QTest::addRow("answer sheets and code sources")
            << QList<bool>{false, true, true} << QStringList{"SET", "SETA", "setc", "SETD", "sete"};
        QTest::addRow("all three") << QList<bool>{true, true, true}
                                   << QStringList{"SET", "SETA", "SETB", "setc", "SETD", "SETE"};
    }

    // One set's three files are listed once; names of other lengths (SET beside SETA) are
    // compared whole; hidden files, folders and other files are not listed.
    void testNames_listTheKindsTheBoxesName() {
        QFETCH(QList<bool>, boxes);
        QFETCH(QStringList, names);
        // Three files with one base name must give a single row, whichever of the three kinds are
        // on.
        writeSet("SETA", {"TST", "ANS", "QST"});
        writeSet("SETB", {"TST"});
        writeSet("setc", {"ans"});
        writeSet("SETD", {"QST"});
        writeSet("SETE", {"tst"});
        writeSet("sete", {"ANS"});
        writeSet("SET", {"ANS"});
        writeSet(".HIDDEN", {"TST"});
        writeSet("NOTES", {"TXT"});
        // A folder whose name ends like a test sheet's: the extension alone must not be enough to
        // list it.
        QDir().mkpath(path("FOLDER.TST"));

        PrintTestsDialog dialog(m_window.get());
        dialog.loadFrom(settings::ProgramSettings{}); // all three list boxes on
        dialog.show();
        QCOMPARE(listTexts(listOf(&dialog, 225)), (QStringList{"SET", "SETA", "SETB", "setc", "SETD", "SETE"}));
        // Only the three list boxes are clicked, and the names are read again from the same open
        // dialog, so the list has to refill itself on each change.
        setBoxes(&dialog, boxes);
        QCOMPARE(listTexts(listOf(&dialog, 225)), names);
    }

    // A long path shows whole when the dialog opens, where the screen has room for it.
    void path_showsWholeWhereThereIsRoom() {
        const QString deep = path("evening_class/week_two_tests");
        QVERIFY(QDir().mkpath(deep));
        QDir::setCurrent(deep);
        PrintTestsDialog dialog(m_window.get());
        dialog.show();
        // The frame's size is known only once the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto* pathText = dialog.findChild<QLabel*>("control_213");
        // The temporary path can run through a symbolic link, so both sides are compared in
        // canonical form.
        QCOMPARE(pathText->text(), QDir(deep).canonicalPath());
        QVERIFY(dialog.frameGeometry().width() <= dialog.screen()->availableGeometry().width());
    }

    void directoryList_doubleClickEntersTheFolder() {
        writeSet("SETA", {"TST"});
        writeSet("week2/WEEKA", {"TST", "ANS"});
        writeSet("week2/WEEKB", {"QST"});
        // A hidden folder, which must be absent from the directory list checked below.
        QDir().mkpath(path("week2/.cache"));
        QDir().mkpath(path("week2/old"));

        PrintTestsDialog dialog(m_window.get());
        dialog.loadFrom(settings::ProgramSettings{});
        dialog.show();
        QListWidget* directories = listOf(&dialog, 226);
        const auto* pathText = dialog.findChild<QLabel*>("control_213");
        // The tool tip holds the whole path, so it can be checked without depending on how much of
        // it the label has room for.
        QCOMPARE(pathText->toolTip(), QDir(m_dir->path()).canonicalPath());
        QCOMPARE(listTexts(listOf(&dialog, 225)), QStringList{"SETA"});

        clickItem(directories, "[week2]", true);
        QCOMPARE(QDir::currentPath(), QDir(path("week2")).canonicalPath());
        QCOMPARE(pathText->toolTip(), QDir::currentPath());
        QCOMPARE(listTexts(listOf(&dialog, 225)), (QStringList{"WEEKA", "WEEKB"}));
        // The parent comes first, then the folders in it, then the root; .cache is left out.
        QCOMPARE(listTexts(directories), (QStringList{"[..]", "[old]", "[/]"}));

        // Return on a selected entry enters it too; a single click alone does not.
        clickItem(directories, "[..]");
        // One click only selects the row; the working directory is still week2.
        QCOMPARE(QDir::currentPath(), QDir(path("week2")).canonicalPath());
        QTest::keyClick(directories, Qt::Key_Return);
        QCOMPARE(QDir::currentPath(), QDir(m_dir->path()).canonicalPath());
        QCOMPARE(listTexts(listOf(&dialog, 225)), QStringList{"SETA"});
        // Return is also the key that presses a dialog's default button, so this checks that the
        // list kept it for itself and the dialog did not close.
        QVERIFY(dialog.isVisible());

        // Leaving the list takes its selection away.
        dialog.activateWindow();
        // A widget gets the keyboard focus only in an active window, and the selection is cleared
        // when the focus leaves, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        directories->setFocus();
        clickItem(directories, "[week2]");
        QVERIFY(!directories->selectedItems().isEmpty());
        listOf(&dialog, 225)->setFocus();
        QVERIFY(directories->selectedItems().isEmpty());
    }

    void directoryList_folderThatCannotBeEntered_leavesTheListAsItWas() {
        writeSet("SETA", {"TST"});
        QDir().mkpath(path("gone"));
        PrintTestsDialog dialog(m_window.get());
        dialog.loadFrom(settings::ProgramSettings{});
        dialog.show();
        // Removed after the list was filled, so the row is still there to be double-clicked but
        // leads nowhere.
        QVERIFY(QDir(path("gone")).removeRecursively());
        clickItem(listOf(&dialog, 226), "[gone]", true);
        QCOMPARE(QDir::currentPath(), QDir(m_dir->path()).canonicalPath());
        QCOMPARE(listTexts(listOf(&dialog, 225)), QStringList{"SETA"});
        // The stale row stays: a failed change of directory does not refill either list.
        QVERIFY(!listOf(&dialog, 226)->findItems("[gone]", Qt::MatchExactly).isEmpty());
    }

    void print_twoSetsTestAndAnswerSheets_fourJobsInOrder_data() {
        // Clicking order must not matter. In the last row SETD prints before setc, because capital
        // S (0x53) comes before small s (0x73), although the list ignores case and shows setc
        // first.
        QTest::addColumn<QStringList>("clicked"); // in the order clicked
        QTest::addColumn<QStringList>("documents");
        QTest::addRow("clicked in list order")
            << QStringList{"SETA", "SETB"} << QStringList{"SETA.TST", "SETA.ANS", "SETB.TST", "SETB.ANS"};
        QTest::addRow("clicked the other way")
            << QStringList{"SETB", "SETA"} << QStringList{"SETA.TST", "SETA.ANS", "SETB.TST", "SETB.ANS"};
        // The list shows setc above SETD; the run takes the names in character-code order.
        QTest::addRow("character-code order")
            << QStringList{"setc", "SETD"} << QStringList{"SETD.tst", "SETD.ans", "setc.TST", "setc.ANS"};
    }

    void print_twoSetsTestAndAnswerSheets_fourJobsInOrder() {
        QFETCH(QStringList, clicked);
        QFETCH(QStringList, documents);
        writeSet("SETA", {"TST", "ANS", "QST"});
        writeSet("SETB", {"TST", "ANS", "QST"});
        writeSet("setc", {"TST", "ANS"});
        writeSet("SETD", {"tst", "ans"});
        runCommand(
            [&](QWidget* dialog) {
                // Lists all three kinds, prints test and answer sheets, and deletes nothing. The
                // QST files written above must therefore stay out of the jobs.
                setBoxes(dialog, {true, true, true, true, true, false, false, false, false});
                for (const QString& name : clicked) {
                    clickItem(listOf(dialog, 225), name);
                }
            },
            "button_1");
        // Has to come before the loop: it stops the test if the number of jobs differs, so
        // documents[i] stays within its range.
        QCOMPARE(documentNames(), documents);
        for (int i = 0; i < m_jobs.size(); ++i) {
            QCOMPARE(m_jobs[i].texts(), QStringList{documents[i] + " FIRST LINE"});
            QVERIFY(m_jobs[i].ended);
        }
        QVERIFY(mb::shown().isEmpty());
        QVERIFY(m_window->settingsStore().isChanged());
        QCOMPARE(settings().PrintTestSheets, 1);
        QCOMPARE(settings().PrintAnswerSheets, 1);
        QCOMPARE(settings().PrintCodeSources, 0);
        // With the delete boxes off, a printed file stays.
        QVERIFY(QFile::exists(path("SETA.TST")));
    }

    // Printed jobs reach the print service one file each, titled with the file's name.
    void print_onAQueue_eachFileIsAJobOfItsOwn() {
        if (!havePdfTools()) {
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
        }
        writeSet("SETA", {"TST", "ANS"});
        writeSet("SETB", {"TST", "ANS"});
        const QString queueFolder = path("queue");
        QDir().mkpath(queueFolder);
        QueuePrintService queue(queueFolder);
        // The factory refers to the local queue, which is gone when the test returns; cleanup
        // replaces the factory before another test can call it.
        text_printer_testing::setTargetFactory([&queue] {
            return std::make_unique<PrinterTarget>(QStringLiteral("Office"), PdfPageLayout(PaperSize::A4), queue);
        });
        settings().PrintTestSheets = 1;
        settings().PrintAnswerSheets = 1;
        // The names are handed over as SETB, SETA and the jobs come out with SETA first, so the
        // run itself puts them in order and does not rely on the dialog.
        PrintDeleteRun(m_window.get(), {"SETB", "SETA"}, settings());

        const QStringList documents{"SETA.TST", "SETA.ANS", "SETB.TST", "SETB.ANS"};
        QCOMPARE(queue.jobs().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(queue.jobs()[i].title, documents[i]);
            QCOMPARE(pdfPagesWithoutBlankLines(queue.jobs()[i].file),
                     QList<QStringList>{{documents[i] + " FIRST LINE"}});
            QCOMPARE(pdfInfo(queue.jobs()[i].file, "Title"), documents[i]);
        }
    }

    // A line longer than the text block is wrapped, not cut: the block takes 80 letters.
    void print_wrapsLongLines_andSetsTabsEvery900() {
        // 400 letters fill exactly five rows of 80. The first row holds the 60 A and 20 B, and the
        // 320 B left over make four full rows.
        const QByteArray long400 = QByteArray(60, 'A') + QByteArray(340, 'B');
        // Mixes the forms a line can end in: CR LF, a bare LF, and the end of the file with no
        // line end at all.
        write("LONGA.QST", long400 + "\r\nA\tB\r\nbare line end\nlast line without end");
        // The spacing is shared by the whole program, so the run has to set its own 900 and not
        // take over what it finds; the last check reads it back.
        SetPrintTabSpacing(50); // as another window might have left it
        settings().PrintCodeSources = 1;
        PrintDeleteRun(m_window.get(), {"LONGA"}, settings());
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(m_jobs[0].texts(), (QStringList{QString(60, u'A') + QString(20, u'B'), QString(80, u'B'),
                                                 QString(80, u'B'), QString(80, u'B'), QString(80, u'B'), "A", "B",
                                                 "bare line end", "last line without end"}));
        // Pieces 0 to 4 are the wrapped rows and 5 is "A", so 6 is the "B" after the tab. The tab
        // splits the line into two pieces, each with its own x.
        QCOMPARE(m_jobs[0].pieces[6].x, 1056);
        QCOMPARE(PrintTabSpacing(), 900);
    }

    // A set's file that no reader takes whole (a huge sparse file, binary junk) is said, with
    // its reason, and passed over; the other files of the set print.
    // A sheet merged from a UTF-8 template prints its letters; a Latin-1 one as before.
    void print_aSheetPrintsItsLettersInItsEncoding_data() {
        // The same two names in both encodings. In the Latin-1 row the byte EB is followed by a
        // space, which no valid UTF-8 text allows, so the two can be told apart by their bytes and
        // must print the same letters.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("UTF-8") << QByteArray("Name: Zo\xC3\xAB M\xC3\xBCller\r\n");
        QTest::addRow("Latin-1") << QByteArray("Name: Zo\xEB M\xFCller\r\n");
    }
    void print_aSheetPrintsItsLettersInItsEncoding() {
        QFETCH(QByteArray, bytes);
        write("SETA.TST", bytes);
        settings().PrintTestSheets = 1;
        PrintDeleteRun(m_window.get(), {"SETA"}, settings());
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(m_jobs[0].texts(), QStringList{QString::fromUtf16(u"Name: Zo\u00EB M\u00FCller")});
    }

    void print_aFileNoReaderTakes_isSaidAndTheOthersPrint_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addRow("a 20 GB sparse file") << "sparse"
                                             << "it is larger than 16 MB";
        QTest::addRow("binary junk") << "binary"
                                     << "it is not a text file";
    }
    void print_aFileNoReaderTakes_isSaidAndTheOthersPrint() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        writeSet("SETA", {"TST", "ANS"});
        if (kind == "sparse") {
            // Only the length is set, so the file takes next to no disk space. The wide type is
            // needed because 20 << 30 is 21474836480, more than a 32-bit int can hold. The file
            // must already exist, which writeSet has seen to.
            std::filesystem::resize_file(QFile::encodeName(path("SETA.TST")).toStdString(), std::uintmax_t{20} << 30);
        } else {
            // The literal is split because E is a hexadecimal digit and would otherwise be read as
            // part of the \x7f escape. The length 7 is given because the zero bytes would end the
            // text early: 7F, E, L, F, 0, 0, 1.
            write("SETA.TST", QByteArray("\x7f"
                                         "ELF\0\0\x01",
                                         7));
        }
        settings().PrintTestSheets = 1;
        settings().PrintAnswerSheets = 1;
        // One answer for the one message expected; the answer sheet prints without a question.
        mb::queueAnswer(taviq::shell::IdOk);
        PrintDeleteRun(m_window.get(), {"SETA"}, settings());
        QCOMPARE(mb::shown().size(), 1);
        QCOMPARE(mb::shown()[0].text, "Could not read " + path("SETA.TST") + ": " + reason);
        QCOMPARE(documentNames(), QStringList{"SETA.ANS"});
    }

    // Cancel in the "Printing" window stops that file only; the next one prints whole.
    void cancelDuringOneFile_theNextFilePrints() {
        // 100 lines are more than one page, so there is still something left to stop when the
        // cancel arrives.
        QByteArray lines;
        for (int i = 1; i <= 100; ++i) {
            lines += "LINE " + QByteArray::number(i) + "\r\n";
        }
        write("SETA.TST", lines);
        writeSet("SETA", {"ANS"});
        settings().PrintTestSheets = 1;
        settings().PrintAnswerSheets = 1;
        // Runs while the first page goes out, when the job lets the program's windows work.
        QTimer::singleShot(0, [] {
            // The print window exists only while a job is running, so this also proves that the
            // timer fired in the middle of the print and not before or after it.
            QVERIFY(text_printer_testing::abortDialog());
            text_printer_testing::abortDialog()->reject();
        });
        PrintDeleteRun(m_window.get(), {"SETA"}, settings());
        QCOMPARE(documentNames(), (QStringList{"SETA.TST", "SETA.ANS"}));
        // The cancelled job is still recorded, but it was not ended and holds fewer pieces than
        // the 100 lines of its file.
        QVERIFY(!m_jobs[0].ended);
        QVERIFY(m_jobs[0].pieces.size() < 100);
        QVERIFY(m_jobs[1].ended);
        QCOMPARE(m_jobs[1].texts(), QStringList{"SETA.ANS FIRST LINE"});
    }

    void printAndDelete_codeSources_printsThenDeletes() {
        writeSet("SETA", {"TST", "ANS", "QST"});
        writeSet("SETB", {"TST", "ANS"}); // no code source: passed over
        writeSet("SETC", {"QST"});
        // On POSIX systems removing a file depends on the folder's permissions and not on the
        // file's own, so a plain delete would succeed here. That the file survives shows that the
        // run respects the read-only mark.
        QVERIFY(QFile::setPermissions(path("SETC.QST"), QFile::ReadOwner | QFile::ReadGroup));
        runCommand(
            [&](QWidget* dialog) {
                // Lists all kinds, then prints and deletes code sources only; the sheets of the
                // same sets must be left alone.
                setBoxes(dialog, {true, true, true, false, false, true, false, false, true});
                clickItem(listOf(dialog, 225), "SETA");
                clickItem(listOf(dialog, 225), "SETB");
                clickItem(listOf(dialog, 225), "SETC");
            },
            "button_1");
        QCOMPARE(documentNames(), (QStringList{"SETA.QST", "SETC.QST"}));
        QCOMPARE(m_jobs[0].texts(), QStringList{"SETA.QST FIRST LINE"});
        QVERIFY(!QFile::exists(path("SETA.QST")));
        QVERIFY(QFile::exists(path("SETC.QST"))); // marked read-only
        for (const char* kept : {"SETA.TST", "SETA.ANS", "SETB.TST", "SETB.ANS"}) {
            QVERIFY2(QFile::exists(path(kept)), kept);
        }
        // Neither SETB's lack of a code source nor the read-only SETC.QST brings up a message.
        QVERIFY(mb::shown().isEmpty());
    }

    void delete_everyKindOfTheChosenSets_whateverTheCase() {
        writeSet("SETA", {"tst", "Ans", "QST"});
        writeSet("SETB", {"TST", "ANS", "QST"});
        settings().DeleteTestSheets = 1;
        settings().DeleteAnswerSheets = 1;
        settings().DeleteCodeSources = 1;
        // No file belongs to MISSING, and that must not disturb the deleting of SETA. SETB is on
        // disk but not named, so it stays.
        PrintDeleteRun(m_window.get(), {"SETA", "MISSING"}, settings());
        for (const char* gone : {"SETA.tst", "SETA.Ans", "SETA.QST"}) {
            QVERIFY2(!QFile::exists(path(gone)), gone);
        }
        for (const char* kept : {"SETB.TST", "SETB.ANS", "SETB.QST"}) {
            QVERIFY2(QFile::exists(path(kept)), kept);
        }
        QVERIFY(m_jobs.isEmpty());
    }

    void noPrinter_showsTheMessageForEachFile_andStillDeletes() {
        writeSet("SETA", {"TST", "QST"});
        writeSet("SETB", {"TST"});
        // A factory that returns no target stands for a machine without a printer.
        text_printer_testing::setTargetFactory([] { return std::unique_ptr<PrintTarget>(); });
        // One answer for each of the two test sheets: the run tries the second file even after the
        // first has failed.
        mb::queueAnswer(taviq::shell::IdOk);
        mb::queueAnswer(taviq::shell::IdOk);
        settings().PrintTestSheets = 1;
        settings().DeleteCodeSources = 1;
        PrintDeleteRun(m_window.get(), {"SETA", "SETB"}, settings());
        QCOMPARE(mb::shown().size(), 2);
        QCOMPARE(mb::shown()[1].text, QStringLiteral("Printer initialization failed or current file not saved"));
        // Deleting goes ahead although printing failed. A PDF that cannot be written is treated
        // the other way, see pdfNotWritten_isReportedAndNothingIsDeleted.
        QVERIFY(!QFile::exists(path("SETA.QST")));
        QVERIFY(QFile::exists(path("SETA.TST")));
    }

    void ok_withNothingSelected_onlyKeepsTheFlags() {
        writeSet("SETA", {"TST", "ANS", "QST"});
        runCommand(
            [&](QWidget* dialog) {
                // All delete boxes are on but no set is selected, so the files must survive while
                // the nine flags are still stored.
                setBoxes(dialog, {true, false, true, true, false, false, true, true, true});
            },
            "button_1");
        QVERIFY(m_jobs.isEmpty());
        QVERIFY(QFile::exists(path("SETA.TST")));
        QVERIFY(m_window->settingsStore().isChanged());
        const settings::ProgramSettings& s = settings();
        // The flags are read in the order of boxes 216 to 224, so the expected list is the one
        // given to setBoxes with 1 for true and 0 for false.
        QCOMPARE(
            (QList<int>{s.ListTestSheets, s.ListAnswerSheets, s.ListCodeSources, s.PrintTestSheets, s.PrintAnswerSheets,
                        s.PrintCodeSources, s.DeleteTestSheets, s.DeleteAnswerSheets, s.DeleteCodeSources}),
            (QList<int>{1, 0, 1, 1, 0, 0, 1, 1, 1}));
    }

    // "PDF, a file per set": each chosen set's files in print order, into the folder chosen;
    // the delete boxes act after every PDF is written.
    void pdfPerSet_eachSetIsAFileOfItsFilesInPrintOrder() {
        if (!havePdfTools()) {
            QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
        }
        writeSet("SETA", {"TST", "ANS", "QST"});
        // SETB has no answer sheet: its PDF must go straight from the test sheet to the code
        // source, with no empty page between them.
        writeSet("SETB", {"TST", "QST"});
        const QString folder = path("handout");
        QDir().mkpath(folder);
        file_dialog_testing::clear();
        file_dialog_testing::setNextFileName(folder);
        runCommand(
            [&](QWidget* dialog) {
                // Prints all three kinds but deletes only the code sources, so the QST files must
                // be gone afterwards and the TST files still there.
                setBoxes(dialog, {true, true, true, true, true, true, false, false, true});
                QTest::mouseClick(radioOf(dialog, 228), Qt::LeftButton, {},
                                  QPoint(4, radioOf(dialog, 228)->height() / 2));
                clickItem(listOf(dialog, 225), "SETA");
                clickItem(listOf(dialog, 225), "SETB");
            },
            "button_1");
        QCOMPARE(file_dialog_testing::asked().size(), 1);
        QCOMPARE(file_dialog_testing::asked()[0].form, FileDialogForm::Folder);
        QCOMPARE(file_dialog_testing::asked()[0].caption, QStringLiteral("Folder for the PDF files"));
        QCOMPARE(file_dialog_testing::asked()[0].helpContext, 61);
        QVERIFY(m_jobs.isEmpty()); // nothing went to the printer
        QVERIFY(mb::shown().isEmpty());
        // Each inner list is one page, so this checks that every file of the set starts on a new
        // page and that the order is test sheet, answer sheet, code source.
        QCOMPARE(pdfPagesWithoutBlankLines(folder + "/SETA.pdf"),
                 (QList<QStringList>{{"SETA.TST FIRST LINE"}, {"SETA.ANS FIRST LINE"}, {"SETA.QST FIRST LINE"}}));
        QCOMPARE(pdfPagesWithoutBlankLines(folder + "/SETB.pdf"),
                 (QList<QStringList>{{"SETB.TST FIRST LINE"}, {"SETB.QST FIRST LINE"}}));
        // The document title is the PDF's own file name, unlike a printer job, which is titled
        // with the name of the file printed.
        QCOMPARE(pdfInfo(folder + "/SETA.pdf", "Title"), QStringLiteral("SETA.pdf"));
        QVERIFY(!QFile::exists(path("SETA.QST")));
        QVERIFY(!QFile::exists(path("SETB.QST")));
        QVERIFY(QFile::exists(path("SETA.TST")));
    }

    // "PDF, one class file" for a class of 26: every test sheet, then every answer sheet,
    // then every code source, each from a page of its own.
    void pdfClass_testSheetsThenAnswerSheetsThenCodeSources() {
        if (!havePdfTools()) {
            QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
        }
        // One list of pages for each kind, filled set by set; joined at the end they give the
        // order of the class file, 26 pages for each kind and 78 in all.
        QList<QStringList> expected[3];
        const char* kinds[3] = {"TST", "ANS", "QST"};
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString set = QStringLiteral("TEMPLAT") + QChar(letter);
            writeSet(set, {"TST", "ANS", "QST"});
            for (int kind = 0; kind < 3; ++kind) {
                expected[kind].append({set + u'.' + kinds[kind] + " FIRST LINE"});
            }
        }
        const QString pdf = path("week 3.pdf");
        file_dialog_testing::clear();
        file_dialog_testing::setNextFileName(pdf);
        runCommand(
            [&](QWidget* dialog) {
                setBoxes(dialog, {true, true, true, true, true, true, false, false, false});
                QTest::mouseClick(radioOf(dialog, 229), Qt::LeftButton, {},
                                  QPoint(4, radioOf(dialog, 229)->height() / 2));
                // Selects through the items instead of by mouse, since some of the 26 rows may be
                // scrolled out of view where a click cannot reach them.
                for (int row = 0; row < listOf(dialog, 225)->count(); ++row) {
                    listOf(dialog, 225)->item(row)->setSelected(true);
                }
            },
            "button_1");
        QCOMPARE(file_dialog_testing::asked().size(), 1);
        QCOMPARE(file_dialog_testing::asked()[0].form, FileDialogForm::Save);
        // The proposed name is TEMPLAT, the part that the names TEMPLATA to TEMPLATZ have in
        // common, in the working directory.
        QCOMPARE(file_dialog_testing::asked()[0].start, QDir::current().filePath("TEMPLAT.pdf"));
        QCOMPARE(file_dialog_testing::asked()[0].helpContext, 62);
        QVERIFY(mb::shown().isEmpty());
        QCOMPARE(pdfPagesWithoutBlankLines(pdf), expected[0] + expected[1] + expected[2]);
        QCOMPARE(pdfInfo(pdf, "Title"), QStringLiteral("week 3.pdf"));
    }

    // Walking into another folder to put the PDFs (or the class PDF) there leaves the working
    // folder as it was: the sets listed are printed and deleted, the other folder's files of
    // the same names stay untouched, and the next run lists the working folder again.
    void pdfPlaceInAnotherFolder_takesTheListedSets_data() {
        // The folder chooser and the save dialog are walked in the same way; the rows differ in
        // the dialog that opens, in what is typed last and in the PDF expected.
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pdf");
        QTest::addRow("a file per set") << 228 << ""
                                        << "archive/SETA.pdf";
        QTest::addRow("the class file") << 229 << "class2.pdf"
                                        << "archive/class2.pdf";
    }
    void pdfPlaceInAnotherFolder_takesTheListedSets() {
        if (!havePdfTools()) {
            QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
        }
        QFETCH(int, radio);
        QFETCH(QString, typed);
        QFETCH(QString, pdf);
        writeSet("SETA", {"TST", "ANS"});
        // Same name as the listed test sheet but other contents, so the PDF and the check at the
        // end show which of the two files was printed and deleted.
        write("archive/SETA.TST", "ARCHIVE COPY\r\n");
        file_dialog_testing::clear();
        const QString working = QDir::currentPath();
        // Set up before runCommand because this dialog opens only after OK in the first one, while
        // PrintDeleteCommand is still running. The wait is for a different dialog name in each
        // case.
        const QPointer<QTimer> place = whenShown(radio == 228 ? "ChooseFolder" : "32516", [&](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>("control_100");
            name->clear();
            QTest::keyClicks(name, "archive");
            // Return on a folder's name walks into it and leaves the dialog open; the field is
            // then cleared and used again for the final name.
            QTest::keyClick(name, Qt::Key_Return);
            name->clear();
            QTest::keyClicks(name, typed);
            QTest::mouseClick(dialog->findChild<QPushButton*>("button_1"), Qt::LeftButton);
        });
        runCommand(
            [&](QWidget* dialog) {
                // Prints and deletes test sheets only, so SETA.ANS must remain and the PDF must
                // have a single page.
                setBoxes(dialog, {true, true, true, true, false, false, true, false, false});
                QTest::mouseClick(radioOf(dialog, radio), Qt::LeftButton, {},
                                  QPoint(4, radioOf(dialog, radio)->height() / 2));
                clickItem(listOf(dialog, 225), "SETA");
            },
            "button_1");
        QVERIFY(mb::shown().isEmpty());
        QCOMPARE(QDir::currentPath(), working);
        QCOMPARE(pdfPagesWithoutBlankLines(path(pdf)), (QList<QStringList>{{"SETA.TST FIRST LINE"}}));
        QVERIFY(!QFile::exists(path("SETA.TST")));
        QVERIFY(QFile::exists(path("SETA.ANS")));
        QCOMPARE(readBytes(path("archive/SETA.TST")), QByteArray("ARCHIVE COPY\r\n"));
        // A new dialog starts from the working directory, so this would show archive if the file
        // dialog had changed it for good.
        PrintTestsDialog again(m_window.get());
        QCOMPARE(again.directory(), working);
    }

    // Sets whose files are gone by the time the PDF is made: said so, not passed over.
    void pdfWithNothingToPrint_isReported() {
        // The set exists, but only with an answer sheet, while test sheets are what is to be
        // printed: there is no page to make.
        writeSet("SETA", {"ANS"});
        settings().PrintTestSheets = 1;
        mb::queueAnswer(taviq::shell::IdOk);
        // Passing the output choice directly leaves out the dialog and the question for a file
        // name.
        PrintDeleteRun(m_window.get(), {"SETA"}, settings(), {TestSetOutput::PdfClass, path("class.pdf")});
        QCOMPARE(mb::shown().size(), 1);
        QVERIFY2(mb::shown()[0].text.startsWith("None of the files to print was found in "),
                 qPrintable(mb::shown()[0].text));
        // The message takes the place of the PDF; no empty file is left behind.
        QVERIFY(!QFile::exists(path("class.pdf")));
    }

    // A PDF that could not be written: said so, and no file of the run is deleted.
    void pdfNotWritten_isReportedAndNothingIsDeleted() {
        writeSet("SETA", {"TST", "ANS"});
        writeSet("SETB", {"TST", "ANS"});
        const QString folder = path("handout");
        QDir().mkpath(folder);
        writeBytes(folder + "/SETA.pdf", "earlier");
        settings().PrintTestSheets = 1;
        settings().DeleteTestSheets = 1;
        settings().DeleteAnswerSheets = 1;
        pdf_writer_testing::setSpaceLeft(500);
        // Two answers for two messages: after SETA's PDF fails the run goes on to try SETB's.
        mb::queueAnswer(taviq::shell::IdOk);
        mb::queueAnswer(taviq::shell::IdOk);
        PrintDeleteRun(m_window.get(), {"SETA", "SETB"}, settings(), {TestSetOutput::PdfPerSet, folder});
        // Lifted before the checks, because a failing check returns at once and cleanup here does
        // not lift the limit; later tests would then find the disk full.
        pdf_writer_testing::setSpaceLeft(-1);
        QCOMPARE(mb::shown().size(), 2);
        QCOMPARE(mb::shown()[0].text, QStringLiteral("Could not write the PDF file \"%1/SETA.pdf\": No space left on "
                                                     "device")
                                          .arg(folder));
        // A failed write leaves the PDF that was there before with its old contents.
        QCOMPARE(readBytes(folder + "/SETA.pdf"), QByteArray("earlier"));
        // Deletion was asked for both kinds of sheet, and the answer sheets are kept too although
        // they were not to be printed.
        for (const char* kept : {"SETA.TST", "SETA.ANS", "SETB.TST", "SETB.ANS"}) {
            QVERIFY2(QFile::exists(path(kept)), kept);
        }
    }

    // Cancel where the PDF would go: nothing is written, printed or deleted; the choice stays.
    void pdfPlaceCancelled_doesNothing() {
        writeSet("SETA", {"TST", "ANS"});
        file_dialog_testing::clear();
        file_dialog_testing::setNextFileName(QString());
        runCommand(
            [&](QWidget* dialog) {
                // Deleting test and answer sheets is switched on, so the files are still there
                // afterwards only because the cancel stopped the whole run.
                setBoxes(dialog, {true, true, true, true, false, false, true, true, false});
                QTest::mouseClick(radioOf(dialog, 229), Qt::LeftButton, {},
                                  QPoint(4, radioOf(dialog, 229)->height() / 2));
                clickItem(listOf(dialog, 225), "SETA");
            },
            "button_1");
        QCOMPARE(file_dialog_testing::asked().size(), 1);
        QVERIFY(m_jobs.isEmpty());
        QVERIFY(QFile::exists(path("SETA.TST")));
        QVERIFY(QFile::exists(path("SETA.ANS")));
        QVERIFY(QDir(m_dir->path()).entryList({"*.pdf"}).isEmpty());
        PrintTestsDialog again(m_window.get());
        // The output choice was stored when OK was pressed, before the place was asked for, so a
        // new dialog still shows 229.
        QVERIFY(radioOf(&again, 229)->isChecked());
        QVERIFY(!radioOf(&again, 227)->isChecked());
    }

    void dialog_showsTheStoredFlags() {
        // One flag is changed in each group, away from its default: lists are on by default,
        // printing and deleting off. The states expected below therefore differ from the defaults
        // at positions 1, 5 and 6.
        settings().ListAnswerSheets = 0;
        settings().PrintCodeSources = 1;
        settings().DeleteTestSheets = 1;
        PrintTestsDialog dialog(m_window.get());
        dialog.loadFrom(settings());
        QList<bool> states;
        for (int id = 216; id <= 224; ++id) {
            states << boxOf(&dialog, id)->isChecked();
        }
        QCOMPARE(states, (QList<bool>{true, false, true, false, false, true, true, false, false}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Multiple file print/delete"));
        QCOMPARE(dialog.helpContext(), 60);
    }

    void cancel_printsAndDeletesNothing_andKeepsTheFlags_data() {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Cancel") << false;
        QTest::addRow("Escape") << true;
    }

    void cancel_printsAndDeletesNothing_andKeepsTheFlags() {
        QFETCH(bool, escape);
        writeSet("SETA", {"TST", "ANS", "QST"});
        // A copy and not a reference, since settings() gives the live object and a reference would
        // compare equal to itself.
        const settings::ProgramSettings before = settings();
        bool seen = false;
        taviq::test::whenShown(QStringLiteral("PrintTests"), [&](QWidget* dialog) {
            seen = true;
            // Every box is ticked and a set selected, so if Cancel let anything through it would
            // show up as a job, a missing file or a changed flag.
            setBoxes(dialog, {true, true, true, true, true, true, true, true, true});
            clickItem(listOf(dialog, 225), "SETA");
            if (escape) {
                // Escape is a key and not a button, which is why this test sets up the dialog
                // itself instead of going through runCommand.
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>("button_2"), Qt::LeftButton);
            }
        });
        PrintDeleteCommand(*m_window);
        QVERIFY(seen);
        QVERIFY(m_jobs.isEmpty());
        for (const char* kept : {"SETA.TST", "SETA.ANS", "SETA.QST"}) {
            QVERIFY2(QFile::exists(path(kept)), kept);
        }
        QVERIFY(settings() == before);
        // Equal values are not enough: the store must not count as changed either.
        QVERIFY(!m_window->settingsStore().isChanged());
    }
};

QTEST_MAIN(TestPrintTests)
#include "test_print_tests.moc"
