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
using namespace taviq::app;
using namespace taviq::test;
namespace mb = taviq::shell::message_box_testing;
namespace fd = taviq::textfiles::file_dialog_testing;

namespace {} // namespace

class TestFileChoiceCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands_askWithTheirFileDialog_data();
    void commands_askWithTheirFileDialog();
    void cancelledFileDialog_changesNothing_data();
    void cancelledFileDialog_changesNothing();
    void scripts_existingPhraseFile_namesThePair_data();
    void scripts_existingPhraseFile_namesThePair();
    void scripts_missing_createdOnOk_keepingAnExistingTopicsFile_data();
    void scripts_missing_createdOnOk_keepingAnExistingTopicsFile();
    void scripts_missing_declined_changesNothing();
    void templates_missing_createdOnOk_keepingAnExistingAnswerTemplate_data();
    void templates_missing_createdOnOk_keepingAnExistingAnswerTemplate();
    void templates_existing_missingAnswerTemplateIsCreatedWithoutAsking();
    void templates_missing_declined_changesNothing();
    void qsoFile_chosenFileNeedNotExist();
    void longPaths_areChosenWhole_data();
    void longPaths_areChosenWhole();
    void pathTooLongForTheSettingsFile_isRefused_data();
    void pathTooLongForTheSettingsFile_isRefused();

private:
    QString path(const QString& name) const { return m_fixture->path(name); }
    MainWindow& window() { return m_fixture->window(); }
    settings::ProgramSettings& settings() { return m_fixture->settings(); }
    QStringList files() const { return QDir(m_fixture->folder()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<GenerationWindow> m_fixture;
};

void TestFileChoiceCommands::init() {
    // The settings file lives elsewhere, so that the folder holds only the files of the test.
    m_fixture =
        std::make_unique<GenerationWindow>(GenerationWindow::Folder::Current, GenerationWindow::Settings::Apart);
    mb::clear();
    fd::clear();
}

void TestFileChoiceCommands::cleanup() {
    m_fixture.reset();
    mb::clear();
    fd::clear();
}

void TestFileChoiceCommands::commands_askWithTheirFileDialog_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("helpContext");
    QTest::addColumn<QString>("start");
    QTest::addRow("Templates") << int(CmTemplates) << "Templates for test and answer sheets." << 90 << "*.TPL";
    QTest::addRow("QSO filename") << int(CmQsoFilename) << "Select QSO file" << 100 << "*.QSO";
    QTest::addRow("Scripts") << int(CmScripts) << "Select script files" << 95 << "*.PHR";
}

void TestFileChoiceCommands::commands_askWithTheirFileDialog() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(int, helpContext);
    QFETCH(QString, start);
    fd::setNextFileName(QString());
    window().dispatchCommand(command);
    QCOMPARE(fd::asked().size(), 1);
    QCOMPARE(fd::asked().first().form, taviq::textfiles::FileDialogForm::Open);
    QCOMPARE(fd::asked().first().caption, caption);
    QCOMPARE(fd::asked().first().helpContext, helpContext);
    QCOMPARE(fd::asked().first().start, start);
}

void TestFileChoiceCommands::cancelledFileDialog_changesNothing_data() {
    commands_askWithTheirFileDialog_data();
}

void TestFileChoiceCommands::cancelledFileDialog_changesNothing() {
    QFETCH(int, command);
    const settings::ProgramSettings before = settings();
    fd::setNextFileName(QString());
    window().dispatchCommand(command);
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
    QVERIFY(mb::shown().isEmpty());
    QVERIFY(files().isEmpty());
}

void TestFileChoiceCommands::scripts_existingPhraseFile_namesThePair_data() {
    QTest::addColumn<bool>("topicsThere");
    QTest::addRow("topics file there") << true;
    QTest::addRow("topics file missing") << false;
}

void TestFileChoiceCommands::scripts_existingPhraseFile_namesThePair() {
    QFETCH(bool, topicsThere);
    writeBytes(path("MY.PHR"), "[1:1 A]\r\n X\r\n");
    if (topicsThere) {
        writeBytes(path("MY.TOP"), "[T]\r\nT\r\n");
    }
    fd::setNextFileName(path("MY.PHR"));
    window().dispatchCommand(CmScripts);
    QVERIFY(mb::shown().isEmpty());
    QCOMPARE(QString::fromStdString(settings().Phrases), path("MY.PHR"));
    QCOMPARE(QString::fromStdString(settings().Topics), path("MY.TOP"));
    QVERIFY(window().settingsStore().isChanged());
    QCOMPARE(QFile::exists(path("MY.TOP")), topicsThere);
    QCOMPARE(readBytes(path("MY.PHR")), QByteArray("[1:1 A]\r\n X\r\n"));
}

void TestFileChoiceCommands::scripts_missing_createdOnOk_keepingAnExistingTopicsFile_data() {
    QTest::addColumn<bool>("topicsThere");
    QTest::addRow("neither there") << false;
    QTest::addRow("topics file there") << true;
}

void TestFileChoiceCommands::scripts_missing_createdOnOk_keepingAnExistingTopicsFile() {
    QFETCH(bool, topicsThere);
    if (topicsThere) {
        writeBytes(path("NEW.TOP"), "[MINE]\r\nKEPT\r\n");
    }
    fd::setNextFileName(path("NEW.PHR"));
    mb::queueAnswer(IdOk);
    window().dispatchCommand(CmScripts);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().text, QStringLiteral("Script files do not exist, create them ?"));
    QCOMPARE(mb::shown().first().caption, path("NEW.PHR"));
    QCOMPARE(mb::shown().first().flags, unsigned(MbOkCancel | MbIconQuestion));
    QCOMPARE(readBytes(path("NEW.PHR")),
             bytesOf(taviq::script::DefaultScriptText(taviq::script::kDefaultPhraseStrings)));
    QCOMPARE(readBytes(path("NEW.TOP")),
             topicsThere ? QByteArray("[MINE]\r\nKEPT\r\n")
                         : bytesOf(taviq::script::DefaultScriptText(taviq::script::kDefaultTopicsStrings)));
    QCOMPARE(QString::fromStdString(settings().Phrases), path("NEW.PHR"));
    QCOMPARE(QString::fromStdString(settings().Topics), path("NEW.TOP"));
    QVERIFY(window().settingsStore().isChanged());
}

void TestFileChoiceCommands::scripts_missing_declined_changesNothing() {
    const settings::ProgramSettings before = settings();
    fd::setNextFileName(path("NEW.PHR"));
    mb::queueAnswer(IdCancel);
    window().dispatchCommand(CmScripts);
    QCOMPARE(mb::shown().size(), 1);
    QVERIFY(files().isEmpty());
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
}

void TestFileChoiceCommands::templates_missing_createdOnOk_keepingAnExistingAnswerTemplate_data() {
    QTest::addColumn<bool>("answersThere");
    QTest::addRow("neither there") << false;
    QTest::addRow("answer sheet template there") << true;
}

void TestFileChoiceCommands::templates_missing_createdOnOk_keepingAnExistingAnswerTemplate() {
    QFETCH(bool, answersThere);
    if (answersThere) {
        writeBytes(path("MYTEST.TPA"), "MY ANSWERS\r\n>\r\n");
    }
    fd::setNextFileName(path("MYTEST.TPL"));
    mb::queueAnswer(IdOk);
    window().dispatchCommand(CmTemplates);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().text, QStringLiteral("These template files do not exist, create them ?"));
    QCOMPARE(mb::shown().first().caption, path("MYTEST.TPL"));
    QCOMPARE(mb::shown().first().flags, unsigned(MbOkCancel | MbIconQuestion));
    QCOMPARE(readBytes(path("MYTEST.TPL")), bytesOf(taviq::written_tests::DefaultTestTemplateText()));
    QCOMPARE(readBytes(path("MYTEST.TPA")), answersThere ? QByteArray("MY ANSWERS\r\n>\r\n")
                                                         : bytesOf(taviq::written_tests::DefaultAnswerTemplateText()));
    QCOMPARE(QString::fromStdString(settings().TestSheetTemplate), path("MYTEST.TPL"));
    QCOMPARE(QString::fromStdString(settings().AnswerSheetTemplate), path("MYTEST.TPA"));
    QVERIFY(window().settingsStore().isChanged());
}

void TestFileChoiceCommands::templates_existing_missingAnswerTemplateIsCreatedWithoutAsking() {
    writeBytes(path("SHEET.TPL"), "MY TEST\r\n>\r\n");
    fd::setNextFileName(path("SHEET.TPL"));
    window().dispatchCommand(CmTemplates);
    QVERIFY(mb::shown().isEmpty());
    QCOMPARE(readBytes(path("SHEET.TPL")), QByteArray("MY TEST\r\n>\r\n"));
    QCOMPARE(readBytes(path("SHEET.TPA")), bytesOf(taviq::written_tests::DefaultAnswerTemplateText()));
    QCOMPARE(QString::fromStdString(settings().AnswerSheetTemplate), path("SHEET.TPA"));
    QVERIFY(window().settingsStore().isChanged());
}

void TestFileChoiceCommands::templates_missing_declined_changesNothing() {
    const settings::ProgramSettings before = settings();
    fd::setNextFileName(path("MYTEST.TPL"));
    mb::queueAnswer(IdCancel);
    window().dispatchCommand(CmTemplates);
    QVERIFY(files().isEmpty());
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
}

void TestFileChoiceCommands::qsoFile_chosenFileNeedNotExist() {
    fd::setNextFileName(path("lesson3.qso"));
    window().dispatchCommand(CmQsoFilename);
    QCOMPARE(QString::fromStdString(settings().QSOFilename), path("lesson3.qso"));
    QVERIFY(window().settingsStore().isChanged());
    QVERIFY(files().isEmpty());
}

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
    mb::queueAnswer(IdOk);
    window().dispatchCommand(command);
    QCOMPARE(mb::shown().size(), 1);
    QCOMPARE(mb::shown().first().caption, QStringLiteral("Error"));
    QVERIFY2(mb::shown().first().text.contains("4095 characters"), qPrintable(mb::shown().first().text));
    QVERIFY(settings() == before);
    QVERIFY(!window().settingsStore().isChanged());
}

// A script, template or QSO file deep in the user's folders is chosen as it is, in full.
void TestFileChoiceCommands::longPaths_areChosenWhole_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("length");
    for (const int length : kLongPathLengths) {
        QTest::addRow("Templates, %d bytes", length) << int(CmTemplates) << length;
        QTest::addRow("QSO filename, %d bytes", length) << int(CmQsoFilename) << length;
        QTest::addRow("Scripts, %d bytes", length) << int(CmScripts) << length;
    }
}

void TestFileChoiceCommands::longPaths_areChosenWhole() {
    QFETCH(int, command);
    QFETCH(int, length);
    const QString base = QDir(path("")).canonicalPath();
    const QString extension = command == CmTemplates ? ".TPL" : command == CmScripts ? ".PHR" : ".QSO";
    const QString file = LongPath(base, length, "WEEK3" + extension, true);
    QCOMPARE(QFile::encodeName(file).size(), length);
    const QString partner = file.chopped(1) + (command == CmTemplates ? "A" : "P");
    if (command == CmTemplates) {
        writeBytes(file, "MY TEST\r\n>\r\n");
        writeBytes(partner, "MY ANSWERS\r\n>\r\n");
    } else if (command == CmScripts) {
        writeBytes(file, "[1:1 A]\r\n X\r\n");
        writeBytes(file.chopped(3) + "TOP", "[T]\r\nT\r\n");
    }
    fd::setNextFileName(file);
    window().dispatchCommand(command);
    QVERIFY(mb::shown().isEmpty());
    const settings::ProgramSettings& now = settings();
    if (command == CmTemplates) {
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
