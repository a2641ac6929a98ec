// SPDX-License-Identifier: GPL-3.0-or-later
// File > Templates..., QSO filename... and Scripts...: the file dialog each asks with, the
// question before missing files are created, what is created and kept, and when the
// settings are marked as changed.
#include "generation_window.h"
#include "script/script_files.h"
#include "shell/gui_ids.h"
#include "shell/message_box.h"
#include "support/bytes_of.h"
#include "support/file_bytes.h"
#include "support/long_paths.h"
#include "textfiles/file_dialog.h"
#include "written_tests/template_files.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace settings = taviq::settings;
using namespace taviq::shell;
using namespace taviq::test;
namespace mb = taviq::shell::message_box_testing;
namespace fd = taviq::textfiles::file_dialog_testing;

namespace {} // namespace

// A test first lays down the answers, a file name for the file dialog and, where a box is
// expected, a button for the message box. It then dispatches the command and looks at what was
// asked, the files in the folder, the settings record and its changed mark. The answers must come
// before dispatchCommand, since the command asks its questions while it runs.
class TestFileChoiceCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands_askWithTheirFileDialog_data();
    void commands_askWithTheirFileDialog();
    void cancelledFileDialog_changesNothing_data();
    void cancelledFileDialog_changesNothing();
    void existingFile_namesThePair_data();
    void existingFile_namesThePair();
    void missingFiles_createdOnOk_keepingAnExistingPartner_data();
    void missingFiles_createdOnOk_keepingAnExistingPartner();
    void missingFiles_declined_changesNothing_data();
    void missingFiles_declined_changesNothing();
    void qsoFile_chosenFileNeedNotExist();
    void longPaths_areChosenWhole_data();
    void longPaths_areChosenWhole();
    void pathTooLongForTheSettingsFile_isRefused_data();
    void pathTooLongForTheSettingsFile_isRefused();

private:
    // An absolute path in the test's folder. The settings are compared with paths built by this
    // same method.
    QString path(const QString& name) const { return m_fixture->path(name); }
    CommandTable& window() { return m_fixture->window(); }
    settings::ProgramSettings& settings() { return m_fixture->settings(); }
    // The pair a file choice command names: scripts or test and answer sheet templates.
    QString chosenSetting(int command) {
        // Any command other than CmScripts is taken for the templates, so the QSO command must not
        // be passed to this method or the next. It names a single file and is checked through
        // QSOFilename directly.
        return QString::fromStdString(command == CmScripts ? settings().Phrases : settings().TestSheetTemplate);
    }
    QString partnerSetting(int command) {
        return QString::fromStdString(command == CmScripts ? settings().Topics : settings().AnswerSheetTemplate);
    }
    // Lists plain files only, in order of name. The tests use it to show that a command created
    // nothing.
    QStringList files() const { return QDir(m_fixture->folder()).entryList(QDir::Files, QDir::Name); }

    // Lives from init to cleanup. The accessors above dereference it unchecked.
    std::unique_ptr<GenerationWindow> m_fixture;
};

// The current folder is the test's own, so a file that a command created under a bare name would
// turn up in files() and not in the folder the tests were started from.
void TestFileChoiceCommands::init() {
    // The settings file lives elsewhere, so that the folder holds only the files of the test.
    m_fixture =
        std::make_unique<GenerationWindow>(GenerationWindow::Folder::Current, GenerationWindow::Settings::Apart);
    // What was shown and asked, and the answers laid down, belong to no fixture and outlive it.
    // They are emptied here so that sizes such as asked().size() count this test alone.
    mb::clear();
    fd::clear();
}

// The window goes before the answers are cleared, so anything it might still ask while closing is
// cleared with them. An answer that a failed test left unused does not reach the next one.
void TestFileChoiceCommands::cleanup() {
    m_fixture.reset();
    mb::clear();
    fd::clear();
}

void TestFileChoiceCommands::commands_askWithTheirFileDialog_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("helpContext");
    // The pattern the file dialog starts with, which differs by command.
    QTest::addColumn<QString>("start");
    QTest::addRow("Templates") << int(CmTemplates) << "Templates for test and answer sheets" << 90 << "*.TPL";
    QTest::addRow("QSO filename") << int(CmQsoFilename) << "Select QSO file" << 100 << "*.QSO";
    QTest::addRow("Scripts") << int(CmScripts) << "Select script files" << 95 << "*.PHR";
}

void TestFileChoiceCommands::commands_askWithTheirFileDialog() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(int, helpContext);
    QFETCH(QString, start);
    // A null name stands for a cancelled dialog, so the command stops after asking and the test
    // can look at the question alone.
    fd::setNextFileName(QString());
    window().dispatchCommand(command);
    // Checked before first() is used below: a failed comparison leaves the function, so first() is
    // not called on an empty list.
    QCOMPARE(fd::asked().size(), 1);
    QCOMPARE(fd::asked().first().form, taviq::textfiles::FileDialogForm::Open);
    QCOMPARE(fd::asked().first().caption, caption);
    QCOMPARE(fd::asked().first().helpContext, helpContext);
    QCOMPARE(fd::asked().first().start, start);
}

// Uses the three commands of the test before. The columns for caption, help context and start are
// filled too but not fetched.
void TestFileChoiceCommands::cancelledFileDialog_changesNothing_data() {
    commands_askWithTheirFileDialog_data();
}

void TestFileChoiceCommands::cancelledFileDialog_changesNothing() {
    QFETCH(int, command);
    // A copy, because settings() returns a reference to the live record. A reference kept here
    // would be compared with itself below and could never differ.
    const settings::ProgramSettings before = settings();
    fd::setNextFileName(QString());
    window().dispatchCommand(command);
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
    // Cancelling must end the command silently, without the question about missing files.
    QVERIFY(mb::shown().isEmpty());
    QVERIFY(files().isEmpty());
}

// Scripts... and Templates... each name a pair of files: the chosen one and its partner of
// the same name (.PHR and .TOP, .TPL and .TPA). A null partner text means no such file.
void TestFileChoiceCommands::existingFile_namesThePair_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QByteArray>("bytes");
    // Null means that the file is not there, which is not the same as an empty file. The test asks
    // isNull and not isEmpty for that reason.
    QTest::addColumn<QByteArray>("partnerBefore");
    QTest::addColumn<QByteArray>("partnerAfter");
    const QByteArray phrases = "[1:1 A]\r\n X\r\n";
    const QByteArray topics = "[T]\r\nT\r\n";
    const QByteArray sheet = "MY TEST\r\n>\r\n";
    const QByteArray answers = "MY ANSWERS\r\n>\r\n";
    QTest::addRow("Scripts, topics file there") << int(CmScripts) << "MY.PHR"
                                                << "MY.TOP" << phrases << topics << topics;
    // The two commands differ when just the partner is missing. Scripts leaves it missing and
    // still names it in the settings, while Templates, in the last row, writes the default answer
    // sheet text.
    QTest::addRow("Scripts, topics file missing stays missing") << int(CmScripts) << "MY.PHR"
                                                                << "MY.TOP" << phrases << QByteArray() << QByteArray();
    QTest::addRow("Templates, answer sheet template there") << int(CmTemplates) << "SHEET.TPL"
                                                            << "SHEET.TPA" << sheet << answers << answers;
    QTest::addRow("Templates, missing answer sheet template is created without asking")
        << int(CmTemplates) << "SHEET.TPL"
        << "SHEET.TPA" << sheet << QByteArray() << bytesOf(taviq::written_tests::DefaultAnswerTemplateText());
}

void TestFileChoiceCommands::existingFile_namesThePair() {
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, partner);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, partnerBefore);
    QFETCH(QByteArray, partnerAfter);
    writeBytes(path(name), bytes);
    // The partner is put in place before the command runs, or left out when the row has a null
    // text.
    if (!partnerBefore.isNull()) {
        writeBytes(path(partner), partnerBefore);
    }
    fd::setNextFileName(path(name));
    window().dispatchCommand(command);
    // The question depends on the chosen file alone. As that one exists, no box may appear, even
    // in the rows where the partner is missing.
    QVERIFY(mb::shown().isEmpty());
    QCOMPARE(chosenSetting(command), path(name));
    // Compared in all rows, so the partner is named by its derived path whether or not the file
    // exists: MY.PHR gives MY.TOP and SHEET.TPL gives SHEET.TPA.
    QCOMPARE(partnerSetting(command), path(partner));
    QVERIFY(window().settingsStore().isChanged());
    // The chosen file must come through byte for byte, and not be overwritten with a default text.
    QCOMPARE(readBytes(path(name)), bytes);
    // Both directions are checked: a null expected text demands that the file does not exist, any
    // other that it does.
    QCOMPARE(QFile::exists(path(partner)), !partnerAfter.isNull());
    if (!partnerAfter.isNull()) {
        QCOMPARE(readBytes(path(partner)), partnerAfter);
    }
}

void TestFileChoiceCommands::missingFiles_createdOnOk_keepingAnExistingPartner_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("partnerBefore");
    QTest::addColumn<QByteArray>("created");
    QTest::addColumn<QByteArray>("partnerAfter");
    const QString scripts = "Script files do not exist, create them ?";
    const QString templates = "These template files do not exist, create them ?";
    // The expected contents come from the program's own default texts, so a change of wording
    // there does not break these tests. What they check is which text goes into which file.
    const QByteArray phrases = bytesOf(taviq::script::DefaultScriptText(taviq::script::kDefaultPhraseStrings));
    const QByteArray topics = bytesOf(taviq::script::DefaultScriptText(taviq::script::kDefaultTopicsStrings));
    const QByteArray sheet = bytesOf(taviq::written_tests::DefaultTestTemplateText());
    const QByteArray answers = bytesOf(taviq::written_tests::DefaultAnswerTemplateText());
    // A text unlike the defaults, so that an overwritten partner would be noticed.
    const QByteArray mine = "[MINE]\r\nKEPT\r\n";
    const QByteArray myAnswers = "MY ANSWERS\r\n>\r\n";
    QTest::addRow("Scripts, neither there") << int(CmScripts) << "NEW.PHR"
                                            << "NEW.TOP" << scripts << QByteArray() << phrases << topics;
    // The question still speaks of the files in the plural, and OK creates just the chosen one.
    // The topics file that was already there is expected unchanged.
    QTest::addRow("Scripts, topics file there") << int(CmScripts) << "NEW.PHR"
                                                << "NEW.TOP" << scripts << mine << phrases << mine;
    QTest::addRow("Templates, neither there") << int(CmTemplates) << "MYTEST.TPL"
                                              << "MYTEST.TPA" << templates << QByteArray() << sheet << answers;
    QTest::addRow("Templates, answer sheet template there")
        << int(CmTemplates) << "MYTEST.TPL"
        << "MYTEST.TPA" << templates << myAnswers << sheet << myAnswers;
}

void TestFileChoiceCommands::missingFiles_createdOnOk_keepingAnExistingPartner() {
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, partner);
    QFETCH(QString, question);
    QFETCH(QByteArray, partnerBefore);
    QFETCH(QByteArray, created);
    QFETCH(QByteArray, partnerAfter);
    if (!partnerBefore.isNull()) {
        writeBytes(path(partner), partnerBefore);
    }
    fd::setNextFileName(path(name));
    // Answers the question that the command puts once it finds the chosen file missing.
    mb::queueAnswer(IdOk);
    window().dispatchCommand(command);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().text, question);
    // The box has the full path of the chosen file as its caption, not a fixed title.
    QCOMPARE(mb::shown().first().caption, path(name));
    // The flags are cast so that both sides of the comparison are unsigned.
    QCOMPARE(mb::shown().first().flags, unsigned(MbOkCancel | MbIconQuestion));
    QCOMPARE(readBytes(path(name)), created);
    // One comparison covers both cases: a new partner holds its default text, and one that was
    // there keeps its own.
    QCOMPARE(readBytes(path(partner)), partnerAfter);
    QCOMPARE(chosenSetting(command), path(name));
    QCOMPARE(partnerSetting(command), path(partner));
    QVERIFY(window().settingsStore().isChanged());
}

// Neither file of the pair exists in these rows, so an empty folder afterwards proves that neither
// was created.
void TestFileChoiceCommands::missingFiles_declined_changesNothing_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addRow("Scripts") << int(CmScripts) << "NEW.PHR";
    QTest::addRow("Templates") << int(CmTemplates) << "MYTEST.TPL";
}

void TestFileChoiceCommands::missingFiles_declined_changesNothing() {
    QFETCH(int, command);
    QFETCH(QString, name);
    // Copied before the command runs, since settings() refers to the live record.
    const settings::ProgramSettings before = settings();
    fd::setNextFileName(path(name));
    mb::queueAnswer(IdCancel);
    window().dispatchCommand(command);
    // The question must have been asked exactly once. Without this check a command that did
    // nothing at all would pass.
    QCOMPARE(mb::shown().size(), 1);
    QVERIFY(files().isEmpty());
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
}

// Unlike the other two commands, this one takes the name of a missing file as it is and creates
// nothing. The name is in lower case and must be kept so.
void TestFileChoiceCommands::qsoFile_chosenFileNeedNotExist() {
    fd::setNextFileName(path("lesson3.qso"));
    window().dispatchCommand(CmQsoFilename);
    QCOMPARE(QString::fromStdString(settings().QSOFilename), path("lesson3.qso"));
    QVERIFY(window().settingsStore().isChanged());
    QVERIFY(files().isEmpty());
}

// All three commands are covered, since each puts a path into the settings.
void TestFileChoiceCommands::pathTooLongForTheSettingsFile_isRefused_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addRow("Templates") << int(CmTemplates) << "LONG.TPL";
    QTest::addRow("QSO filename") << int(CmQsoFilename) << "LONG.QSO";
    QTest::addRow("Scripts") << int(CmScripts) << "LONG.PHR";
}

void TestFileChoiceCommands::pathTooLongForTheSettingsFile_isRefused() {
    QFETCH(int, command);
    QFETCH(QString, name);
    // No path on this system is longer than 4,095 bytes; a longer one could not be kept.
    const QString chosen = path(QString(4100, QLatin1Char('d')) + "/" + name);
    const settings::ProgramSettings before = settings();
    fd::setNextFileName(chosen);
    // This closes the error box. It would also say yes to creating files, so the test would notice
    // if the command went on to ask.
    mb::queueAnswer(IdOk);
    window().dispatchCommand(command);
    // Exactly one box, the error. A refused path must not be followed by the question about
    // missing files.
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().caption, QStringLiteral("Error"));
    // The text of the box is given as the failure message, so that a different wording can be seen
    // in the test's output.
    QVERIFY2(mb::shown().first().text.contains("4095 characters"), qPrintable(mb::shown().first().text));
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
}

// A script, template or QSO file deep in the user's folders is chosen as it is, in full.
void TestFileChoiceCommands::longPaths_areChosenWhole_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("length");
    // Each length is tried with each of the three commands. The length is part of the row's name,
    // which tells the rows apart in the output.
    for (const int length : kLongPathLengths) {
        QTest::addRow("Templates, %d bytes", length) << int(CmTemplates) << length;
        QTest::addRow("QSO filename, %d bytes", length) << int(CmQsoFilename) << length;
        QTest::addRow("Scripts, %d bytes", length) << int(CmScripts) << length;
    }
}

void TestFileChoiceCommands::longPaths_areChosenWhole() {
    QFETCH(int, command);
    QFETCH(int, length);
    // Links in the temporary folder's path are resolved first, so that the long path is built on
    // the folder's real name.
    const QString base = QDir(path("")).canonicalPath();
    const QString extension = command == CmTemplates ? ".TPL" : command == CmScripts ? ".PHR" : ".QSO";
    const QString file = LongPath(base, length, "WEEK3" + extension, true);
    // Checks the path before it is used. The length is counted in bytes of the encoded name, not
    // in characters, as the limit on paths is one of bytes.
    QCOMPARE(QFile::encodeName(file).size(), length);
    // The template partner differs in its last letter, so WEEK3.TPL gives WEEK3.TPA. The script
    // partner differs in the whole extension and is built where it is needed: WEEK3.PHR without
    // its last three letters, plus TOP.
    const QString partner = file.chopped(1) + (command == CmTemplates ? "A" : "P");
    // Both files of a pair are written beforehand, so no question about missing files comes up. A
    // QSO file need not exist, so nothing is written for that command.
    if (command == CmTemplates) {
        writeBytes(file, "MY TEST\r\n>\r\n");
        writeBytes(partner, "MY ANSWERS\r\n>\r\n");
    } else if (command == CmScripts) {
        writeBytes(file, "[1:1 A]\r\n X\r\n");
        writeBytes(file.chopped(3) + "TOP", "[T]\r\nT\r\n");
    }
    fd::setNextFileName(file);
    window().dispatchCommand(command);
    // Neither the error about the length nor the question may appear for these paths.
    QVERIFY(mb::shown().isEmpty());
    // A reference is enough here, as it is read only after the command has finished.
    const settings::ProgramSettings& now = settings();
    if (command == CmTemplates) {
        // The whole path is compared, so one cut short anywhere on its way into the settings would
        // fail.
        QCOMPARE(QString::fromStdString(now.TestSheetTemplate), file);
        QCOMPARE(QString::fromStdString(now.AnswerSheetTemplate), partner);
    } else if (command == CmScripts) {
        QCOMPARE(QString::fromStdString(now.Phrases), file);
        QCOMPARE(QString::fromStdString(now.Topics), file.chopped(3) + "TOP");
    } else {
        QCOMPARE(QString::fromStdString(now.QSOFilename), file);
    }
    QVERIFY(window().settingsStore().isChanged());
}

QTEST_MAIN(TestFileChoiceCommands)
#include "test_file_choice_commands.moc"
