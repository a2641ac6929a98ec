// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/creation_answer.h"
#include "support/temp_folder.h"
#include "written_tests/template_files.h"
#include "written_tests/work_files.h"
#include "written_tests_support.h"

#include <QTest>
#include <filesystem>

using namespace taviq;
using namespace taviq::written_tests;
using namespace taviq::test;
namespace fs = std::filesystem;

namespace {

// Checks how a chosen template path becomes a pair of template files and how names are found on
// disk. DeriveTemplatePaths writes both full paths into the settings and returns the bare name,
// MakeTestBaseName shortens such a name for the files of a test, and TestDirectory looks those
// files up whatever their case. SelectTemplateFiles builds on the pair: it asks when the test
// sheet template is new, creates what is missing and reports errors. A CreationAnswer gives the
// reply and records the question, so no dialog appears.
const QByteArray kDefaultTest =
    "Test sheet template, you may replace all text in this file except for the next line.\r\n"
    ">\r\n"
    "Do not alter the previous line in, it is a place marker for the test.\r\n"
    "Examine the supplied file 'TEMPLATE.TPL' for further information.\r\n";
// The marker line is the same in both templates and has to stay a line that begins with '>'. The
// merge puts its blocks at that line, and a template without one is copied with no test or answers
// in it.
const QByteArray kDefaultAnswer =
    "Answer sheet template, you may replace all text in this file except for the next line.\r\n"
    ">\r\n"
    "Do not alter the previous line in, it is a place marker for the answer list.\r\n"
    "Examine the supplied file 'TEMPLATE.TPA' for further information.\r\n";

// Gives paths as strings because the settings and the recorded caption are compared in that form.
struct Folder : taviq::test::TempFolder {
    std::string at(const char* name) const { return (path / name).string(); }
};

} // namespace

class TestTemplateFiles : public QObject {
    Q_OBJECT

private slots:
    // These rows work on names alone, since the test creates no files. The extensions follow the
    // case of a chosen .tpl, and any other extension is replaced by the capital pair.
    void deriveTemplatePaths_givesThePairAndTheName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("testSheet");
        QTest::addColumn<QString>("answerSheet");
        QTest::addColumn<QString>("name");
        QTest::addRow("template") << "/w/TEMPLATE.TPL"
                                  << "/w/TEMPLATE.TPL"
                                  << "/w/TEMPLATE.TPA"
                                  << "TEMPLATE";
        QTest::addRow("other extension") << "/w/MYTEST.TXT"
                                         << "/w/MYTEST.TPL"
                                         << "/w/MYTEST.TPA"
                                         << "MYTEST";
        QTest::addRow("lower case") << "/w/mytest.tpl"
                                    << "/w/mytest.tpl"
                                    << "/w/mytest.tpa"
                                    << "mytest";
        // A relative path is resolved against the folder passed in, so the settings end up with
        // full paths that no longer depend on the current folder.
        QTest::addRow("relative") << "lessons/TST.TPL"
                                  << "/cwd/lessons/TST.TPL"
                                  << "/cwd/lessons/TST.TPA"
                                  << "TST";
    }
    void deriveTemplatePaths_givesThePairAndTheName() {
        QFETCH(QString, chosen);
        QFETCH(QString, testSheet);
        QFETCH(QString, answerSheet);
        QFETCH(QString, name);
        settings::ProgramSettings settings;
        settings.TestSheetTemplate = chosen.toStdString();
        // This call has to come first: it returns the name and also rewrites both template paths
        // in the settings, which the next two lines read.
        QCOMPARE(QString::fromStdString(DeriveTemplatePaths(settings, "/cwd")), name);
        QCOMPARE(QString::fromStdString(settings.TestSheetTemplate), testSheet);
        QCOMPARE(QString::fromStdString(settings.AnswerSheetTemplate), answerSheet);
    }

    // The default name is in small letters, the files are in capitals. The spelling on disk wins
    // for both paths and for the returned name, so the later opening of the files works where case
    // matters.
    void deriveTemplatePaths_usesTheFilesAsSpeltOnDisk() {
        Folder folder;
        writeBytes(folder.path / "TEMPLATE.TPL", ">\r\n");
        writeBytes(folder.path / "TEMPLATE.TPA", ">\r\n");
        settings::ProgramSettings settings; // template.tpl, relative
        QCOMPARE(DeriveTemplatePaths(settings, folder.path), std::string("TEMPLATE"));
        QCOMPARE(settings.TestSheetTemplate, folder.at("TEMPLATE.TPL"));
        QCOMPARE(settings.AnswerSheetTemplate, folder.at("TEMPLATE.TPA"));
    }

    // Seven characters leave room for the letter of the test within eight: TEMPLATE is cut to
    // TEMPLAT, and test A then has files such as TEMPLATA.QST.
    void makeTestBaseName_cutsToSevenCharacters_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::addRow("eight characters") << "TEMPLATE"
                                          << "TEMPLAT";
        QTest::addRow("short names are not padded") << "TST"
                                                    << "TST";
        QTest::addRow("exactly seven") << "SEVENXX"
                                       << "SEVENXX";
        QTest::addRow("lower case becomes capitals") << "template"
                                                     << "TEMPLAT";
        // The u with two dots takes two bytes in UTF-8 but counts as one character, so seven
        // characters are kept here in eight bytes. It also stays small, because only the plain
        // letters a to z become capitals.
        QTest::addRow("characters, not bytes") << QString::fromUtf8("übungsblatt") << QString::fromUtf8("üBUNGSB");
        QTest::addRow("empty") << ""
                               << "";
    }
    void makeTestBaseName_cutsToSevenCharacters() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QCOMPARE(QString::fromStdString(MakeTestBaseName(name.toStdString())), base);
    }

    // When nothing matches, the wanted name itself comes back, so the same call also gives the
    // path for a file that is still to be written.
    void testDirectory_findsDerivedNamesWhateverTheirCase_data() {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("found");
        QTest::addRow("missing: the name as the run gives it") << QStringList{} << "A.TMP"
                                                               << "A.TMP";
        QTest::addRow("lower case on disk") << QStringList{"a.tmp"} << "A.TMP"
                                            << "a.tmp";
        QTest::addRow("mixed case on disk") << QStringList{"Templata.Qst"} << "TEMPLATA.QST"
                                            << "Templata.Qst";
        // Both files exist side by side only on a file system that tells case apart. There the
        // exact name must win, whichever of the two the folder lists first.
        QTest::addRow("exact spelling wins") << QStringList{"a.tmp", "A.TMP"} << "A.TMP"
                                             << "A.TMP";
        // The whole name has to match apart from case: neither a shorter extension nor an extra
        // letter in front is enough.
        QTest::addRow("other names do not match") << QStringList{"A.TM", "AA.TMP"} << "A.TMP"
                                                  << "A.TMP";
    }
    void testDirectory_findsDerivedNamesWhateverTheirCase() {
        QFETCH(QStringList, onDisk);
        QFETCH(QString, wanted);
        QFETCH(QString, found);
        Folder folder;
        for (const QString& name : onDisk) {
            writeBytes(folder.path / name.toStdString(), "x");
        }
        const TestDirectory directory(folder.path);
        // The result is a full path in the folder, with the file name as spelt on disk.
        QCOMPARE(directory.file(wanted.toStdString()), folder.path / found.toStdString());
    }

    // The bytes are compared in full, because the line ends and the marker line are part of what
    // the merge relies on.
    void defaultTemplates_haveTheirFourLines() {
        Folder folder;
        QCOMPARE(WriteDefaultTestTemplate(folder.path / "NEW.TPL"), std::string());
        QCOMPARE(WriteDefaultAnswerTemplate(folder.path / "NEW.TPA"), std::string());
        QCOMPARE(readBytes(folder.path / "NEW.TPL"), kDefaultTest);
        QCOMPARE(readBytes(folder.path / "NEW.TPA"), kDefaultAnswer);
        // The folder "no" does not exist and is not created on the way, so the writer returns a
        // message instead of an empty string.
        QVERIFY(!WriteDefaultTestTemplate(folder.path / "no/NEW.TPL").empty());
    }

    // Whether to ask depends on the test sheet template alone. An answer sheet template that is
    // already there is not overwritten, even though the question speaks of both files.
    void selectTemplateFiles_newName_createsBothOnOk_data() {
        QTest::addColumn<bool>("answerExists");
        QTest::addRow("both created") << false;
        QTest::addRow("existing answer sheet template kept") << true;
    }
    void selectTemplateFiles_newName_createsBothOnOk() {
        QFETCH(bool, answerExists);
        Folder folder;
        if (answerExists) {
            writeBytes(folder.path / "MYTEST.TPA", "mine\r\n>\r\n");
        }
        settings::ProgramSettings settings;
        // Replies yes to the question and keeps count of it, with the text and caption for the
        // checks below.
        CreationAnswer answer(true);
        const auto outcome = SelectTemplateFiles(settings, folder.path / "MYTEST.TPL", folder.path, answer);
        QVERIFY(outcome.SettingsChanged);
        QVERIFY(outcome.Errors.empty());
        // One question covers both files; two missing templates must not lead to two questions.
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.lastText, std::string("These template files do not exist, create them ?"));
        QCOMPARE(answer.lastCaption, folder.at("MYTEST.TPL"));
        QCOMPARE(readBytes(folder.path / "MYTEST.TPL"), kDefaultTest);
        // The kept file has a text of its own, so an overwrite with the default would show.
        QCOMPARE(readBytes(folder.path / "MYTEST.TPA"), answerExists ? QByteArray("mine\r\n>\r\n") : kDefaultAnswer);
        QCOMPARE(settings.TestSheetTemplate, folder.at("MYTEST.TPL"));
        QCOMPARE(settings.AnswerSheetTemplate, folder.at("MYTEST.TPA"));
    }

    // The user picked a file that exists, so its partner is filled in quietly and the picked file
    // keeps its content.
    void selectTemplateFiles_existingTemplate_createsAMissingAnswerTemplateWithoutAsking() {
        Folder folder;
        writeBytes(folder.path / "EXAM.TPL", "my test\r\n>\r\n");
        settings::ProgramSettings settings;
        // Set to refuse, so that the answer sheet template can appear only if the reply plays no
        // part.
        CreationAnswer answer(false);
        const auto outcome = SelectTemplateFiles(settings, folder.path / "EXAM.TPL", folder.path, answer);
        QVERIFY(outcome.SettingsChanged);
        QCOMPARE(answer.asked, 0);
        QCOMPARE(readBytes(folder.path / "EXAM.TPL"), QByteArray("my test\r\n>\r\n"));
        QCOMPARE(readBytes(folder.path / "EXAM.TPA"), kDefaultAnswer);
        QCOMPARE(settings.AnswerSheetTemplate, folder.at("EXAM.TPA"));
    }

    // A refusal must leave no trace: the settings equal the copy taken before the call, and not
    // even one of the two files is in the folder.
    void selectTemplateFiles_declined_changesNothing() {
        Folder folder;
        settings::ProgramSettings settings;
        const settings::ProgramSettings before = settings;
        CreationAnswer answer(false);
        const auto outcome = SelectTemplateFiles(settings, folder.path / "NEW.TPL", folder.path, answer);
        QVERIFY(!outcome.SettingsChanged);
        QVERIFY(settings == before);
        QVERIFY(fs::is_empty(folder.path));
    }

    // The typed extension decides nothing but the name. Creating MYTEST.TXT would leave the
    // settings pointing to a MYTEST.TPL that does not exist.
    void selectTemplateFiles_otherExtension_namesAndCreatesTheTplPair() {
        Folder folder;
        settings::ProgramSettings settings;
        CreationAnswer answer(true);
        SelectTemplateFiles(settings, folder.path / "MYTEST.TXT", folder.path, answer);
        QCOMPARE(settings.TestSheetTemplate, folder.at("MYTEST.TPL"));
        QCOMPARE(settings.AnswerSheetTemplate, folder.at("MYTEST.TPA"));
        // The test sheet template the settings name is the one created, so the next run finds it.
        QCOMPARE(readBytes(folder.path / "MYTEST.TPL"), kDefaultTest);
        QVERIFY(!fs::exists(folder.path / "MYTEST.TXT"));
    }

    // The paths are set before the files are known to be written, so a failure is reported but
    // does not undo the choice.
    void selectTemplateFiles_unwritableFolder_stillNamesThePairAndReports() {
        Folder folder;
        settings::ProgramSettings settings;
        CreationAnswer answer(true);
        const auto outcome = SelectTemplateFiles(settings, folder.path / "gone/NEW.TPL", folder.path, answer);
        QVERIFY(outcome.SettingsChanged);
        // One message for each file: the failure of the first does not keep the second from being
        // tried.
        QCOMPARE(outcome.Errors.size(), std::size_t(2));
        QCOMPARE(settings.TestSheetTemplate, folder.at("gone/NEW.TPL"));
    }
};

QTEST_GUILESS_MAIN(TestTemplateFiles)
#include "test_template_files.moc"
