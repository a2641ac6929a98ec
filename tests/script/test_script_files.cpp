// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/dos_text.h"
#include "creation_answer.h"
#include "script/script_check.h"
#include "script/script_files.h"
#include "script/script_model.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QTest>
#include <filesystem>

using namespace taviq;
using namespace taviq::script;
using namespace taviq::test;
namespace fs = std::filesystem;

namespace {

// Twelve lines, three sections of three phrases each, without a line end after the last. The
// references name the sections of the topics text below, so the two texts must change together.
// Tests compare whole files with them, byte for byte.
const QByteArray kDefaultPhrases = "[1:1 PHRASE SECTION 1]\r\n PHRASE 1A >TOPIC1\r\n PHRASE 1B >TOPIC1\r\n"
                                   " PHRASE 1C >TOPIC1\r\n[5:1 PHRASE SECTION 2]\r\n PHRASE 2A >TOPIC2\r\n"
                                   " PHRASE 2B >TOPIC2\r\n PHRASE 2C >TOPIC2\r\n[90:1 PHRASE SECTION 3]\r\n"
                                   " PHRASE 3A >TOPIC3\r\n PHRASE 3B >TOPIC3\r\n PHRASE 3C >TOPIC3";
const QByteArray kDefaultTopics = "[TOPIC1]\r\nTOPIC 1A\r\nTOPIC 1B\r\nTOPIC 1C\r\n[TOPIC2]\r\nTOPIC 2A\r\nTOPIC 2B\r\n"
                                  "TOPIC 2C\r\n[TOPIC3]\r\nTOPIC 3A\r\nTOPIC 3B\r\nTOPIC 3C";

} // namespace

// Covers the way from a file name the user picks to a pair of script files on disk and in the
// settings. The first tests take the parts alone: deriving the partner's name, building the
// default text and writing it. The later ones run SelectScriptFiles, which joins these parts and
// asks through a CreationAnswer before it creates anything. Each of those gets its own folder and
// settings, and checks the files as well as the settings, since either could be right without the
// other.
class TestScriptFiles : public QObject {
    Q_OBJECT

private slots:
    void deriveScriptPath_replacesTheExtension_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("derived");
        QTest::addRow("capitals") << "/work/MY.PHR"
                                  << ".TOP"
                                  << "/work/MY.TOP";
        QTest::addRow("lower case keeps lower case") << "/work/my.phr"
                                                     << ".TOP"
                                                     << "/work/my.top";
        // One capital in the extension is enough to get the new extension in capitals, though the
        // name itself is in lower case.
        QTest::addRow("mixed case extension takes capitals") << "/work/my.Phr"
                                                             << ".TOP"
                                                             << "/work/my.TOP";
        // Without an extension to copy, the case of the name decides: "lessons" gives .phr and
        // "LESSONS" gives .PHR.
        QTest::addRow("no extension follows the name") << "/work/lessons"
                                                       << ".PHR"
                                                       << "/work/lessons.phr";
        QTest::addRow("no extension, capital name") << "/work/LESSONS"
                                                    << ".PHR"
                                                    << "/work/LESSONS.PHR";
        QTest::addRow("other extension is replaced") << "/work/MYTEST.TXT"
                                                     << ".TPL"
                                                     << "/work/MYTEST.TPL";
        QTest::addRow("only the last extension") << "/work/my.old.phr"
                                                 << ".TOP"
                                                 << "/work/my.old.top";
        QTest::addRow("relative name in the current directory") << "NEW.PHR"
                                                                << ".TOP"
                                                                << "/cwd/NEW.TOP";
        // The result is absolute and has its ".." resolved: "sub/.." cancels out, which leaves
        // /cwd/lessons.
        QTest::addRow("relative folder") << "sub/../lessons/A.PHR"
                                         << ".TOP"
                                         << "/cwd/lessons/A.TOP";
        // Capitals in the folders have no say in the case of the extension.
        QTest::addRow("directory keeps its case") << "/Home/Work/x.phr"
                                                  << ".TOP"
                                                  << "/Home/Work/x.top";
        // Digits have no case, so a name without any letter falls back to capitals.
        QTest::addRow("digits only name takes capitals") << "/work/2024"
                                                         << ".PHR"
                                                         << "/work/2024.PHR";
    }
    void deriveScriptPath_replacesTheExtension() {
        QFETCH(QString, chosen);
        QFETCH(QString, extension);
        QFETCH(QString, derived);
        // The last argument is the folder that relative names start from. Passing it in keeps the
        // test independent of the directory it is run in.
        const fs::path got = DeriveScriptPath(chosen.toStdString(), extension.toStdString(), "/cwd");
        QCOMPARE(QString::fromStdString(got.string()), derived);
    }

    void defaultScriptText_isTheStringTable_data() {
        QTest::addColumn<int>("firstId");
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("phrase file") << kDefaultPhraseStrings << kDefaultPhrases;
        QTest::addRow("topics file") << kDefaultTopicsStrings << kDefaultTopics;
        QByteArray missing;
        for (int i = 0; i < 12; ++i) {
            // Each of the 12 strings that is not found is replaced by the error text, and the line
            // ends stay as in a real script: 11 of them, none after the last.
            missing += QByteArray(kStringTableError.data()) + (i < 11 ? "\r\n" : "");
        }
        QTest::addRow("missing strings") << 1 << missing;
    }
    void defaultScriptText_isTheStringTable() {
        QFETCH(int, firstId);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(DefaultScriptText(firstId)), text);
    }

    void defaultScriptFiles_passTheCheckersAndLoad() {
        TempFolder folder;
        settings::ProgramSettings settings;
        // An empty string means success. Both calls get the name of the phrase file, and each
        // stores the path it wrote in the settings, where the checks below pick it up.
        QCOMPARE(WriteDefaultPhraseFile(settings, folder.path / "NEW.PHR", folder.path), std::string());
        QCOMPARE(WriteDefaultTopicsFile(settings, folder.path / "NEW.PHR", folder.path), std::string());
        QCOMPARE(CheckPhraseFile(settings.Phrases).Result.ErrorCode, std::int16_t(0));
        QCOMPARE(CheckTopicsFile(settings.Topics).Result.ErrorCode, std::int16_t(0));
        // The last line has no line end and is read all the same.
        auto topicsText = common::DosText::open(settings.Topics);
        QVERIFY(topicsText);
        // A fixed seed keeps the run repeatable.
        common::Random random(1u);
        const TopicList topics = LoadTopics(*topicsText, random);
        QCOMPARE(topics.size(), std::size_t(3));
        // TOPIC 3C is the line without a line end. If it were lost, the third section would have 2
        // lines instead of 3.
        QCOMPARE(topics[2].LineCount, 3);
    }

    void writeDefaultPhraseFile_thatCannotBeWritten_keepsTheSetting() {
        TempFolder folder;
        settings::ProgramSettings settings;
        const std::string before = settings.Phrases;
        // The folder "missing" is not created, so the write fails and the returned text is not
        // empty. The setting may change only after a successful write, or it would name a file
        // that does not exist.
        QVERIFY(!WriteDefaultPhraseFile(settings, folder.path / "missing/NEW.PHR", folder.path).empty());
        QCOMPARE(settings.Phrases, before);
    }

    void selectScriptFiles_existingPhraseFile_setsThePair_data() {
        QTest::addColumn<bool>("topicsExists");
        QTest::addRow("topics file present") << true;
        QTest::addRow("topics file missing is not tested") << false;
    }
    void selectScriptFiles_existingPhraseFile_setsThePair() {
        QFETCH(bool, topicsExists);
        TempFolder folder;
        // The content is no valid script, which shows that choosing a file does not check it.
        writeBytes(folder.path / "MY.PHR", "mine");
        if (topicsExists) {
            writeBytes(folder.path / "MY.TOP", "my topics");
        }
        settings::ProgramSettings settings;
        // The prepared answer is yes, so the count of 0 below means that no question was put, and
        // not that it was declined.
        CreationAnswer answer(true);
        const FileChoiceOutcome outcome = SelectScriptFiles(settings, folder.path / "MY.PHR", folder.path, answer);
        QVERIFY(outcome.SettingsChanged);
        QCOMPARE(answer.asked, 0);
        QCOMPARE(settings.Phrases, (folder.path / "MY.PHR").string());
        QCOMPARE(settings.Topics, (folder.path / "MY.TOP").string());
        QCOMPARE(readBytes(folder.path / "MY.PHR"), QByteArray("mine"));
        // A missing topics file is neither created nor reported when the phrase file exists, yet
        // the settings name it all the same.
        QCOMPARE(fs::exists(folder.path / "MY.TOP"), topicsExists);
    }

    void selectScriptFiles_newName_createsThePairOnOk_data() {
        QTest::addColumn<bool>("topicsExists");
        QTest::addRow("both created") << false;
        QTest::addRow("existing topics file kept and used") << true;
    }
    void selectScriptFiles_newName_createsThePairOnOk() {
        QFETCH(bool, topicsExists);
        TempFolder folder;
        if (topicsExists) {
            writeBytes(folder.path / "NEW.TOP", "[MINE]\r\nKEEP\r\n");
        }
        settings::ProgramSettings settings;
        CreationAnswer answer(true);
        const FileChoiceOutcome outcome = SelectScriptFiles(settings, folder.path / "NEW.PHR", folder.path, answer);
        QVERIFY(outcome.SettingsChanged);
        QVERIFY(outcome.Errors.empty());
        // One question covers both files, with the full path of the phrase file as its caption.
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.lastText, std::string("Script files do not exist, create them ?"));
        QCOMPARE(answer.lastCaption, (folder.path / "NEW.PHR").string());
        QCOMPARE(readBytes(folder.path / "NEW.PHR"), kDefaultPhrases);
        // A topics file that is already there keeps its content even though the user agreed to
        // create the files. The answer applies to what is missing.
        QCOMPARE(readBytes(folder.path / "NEW.TOP"), topicsExists ? QByteArray("[MINE]\r\nKEEP\r\n") : kDefaultTopics);
        QCOMPARE(settings.Phrases, (folder.path / "NEW.PHR").string());
        QCOMPARE(settings.Topics, (folder.path / "NEW.TOP").string());
    }

    void selectScriptFiles_declined_changesNothing() {
        TempFolder folder;
        settings::ProgramSettings settings;
        const settings::ProgramSettings before = settings;
        CreationAnswer answer(false);
        const FileChoiceOutcome outcome = SelectScriptFiles(settings, folder.path / "NEW.PHR", folder.path, answer);
        QVERIFY(!outcome.SettingsChanged);
        // The whole settings object is compared, so a change to any field that its operator==
        // covers would show, not just the two paths.
        QVERIFY(settings == before);
        QVERIFY(fs::is_empty(folder.path));
    }

    void selectScriptFiles_otherExtension_neverOverwritesTheScript() {
        // NEW.TXT does not exist, but NEW.PHR, which the settings will name, does.
        TempFolder folder;
        writeBytes(folder.path / "NEW.PHR", "[1:1 MINE]\r\n HELLO\r\n");
        settings::ProgramSettings settings;
        CreationAnswer answer(true);
        SelectScriptFiles(settings, folder.path / "NEW.TXT", folder.path, answer);
        // The extension is replaced before the test for existence, so NEW.TXT counts as NEW.PHR,
        // which is found. A question here would be answered with yes and could end with the
        // default text in the user's file.
        QCOMPARE(answer.asked, 0);
        QCOMPARE(readBytes(folder.path / "NEW.PHR"), QByteArray("[1:1 MINE]\r\n HELLO\r\n"));
        QCOMPARE(settings.Phrases, (folder.path / "NEW.PHR").string());
        QVERIFY(!fs::exists(folder.path / "NEW.TXT"));
    }

    void selectScriptFiles_findsTheTopicsFileWhateverItsCase() {
        TempFolder folder;
        writeBytes(folder.path / "lesson.phr", "p");
        writeBytes(folder.path / "LESSON.TOP", "t");
        settings::ProgramSettings settings;
        CreationAnswer answer(true);
        SelectScriptFiles(settings, folder.path / "lesson.phr", folder.path, answer);
        // Deriving from lesson.phr gives lesson.top, but the settings get the spelling found on
        // disk, which a file system that tells case apart needs to open the file.
        QCOMPARE(settings.Topics, (folder.path / "LESSON.TOP").string());
        QCOMPARE(settings.Phrases, (folder.path / "lesson.phr").string());
    }

    void selectScriptFiles_unwritableFolder_reportsTheFiles() {
        TempFolder folder;
        settings::ProgramSettings settings;
        const std::string before = settings.Phrases;
        CreationAnswer answer(true);
        const FileChoiceOutcome outcome =
            SelectScriptFiles(settings, folder.path / "gone/NEW.PHR", folder.path, answer);
        // The flag is true although both writes fail and Phrases keeps its old value, so it does
        // not tell a caller that the files exist. That has to be read from Errors.
        QVERIFY(outcome.SettingsChanged);
        // Two entries, one for each file: a failed phrase file does not stop the attempt to write
        // the topics file.
        QCOMPARE(outcome.Errors.size(), std::size_t(2));
        QCOMPARE(settings.Phrases, before);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below has to
// stay because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScriptFiles)
#include "test_script_files.moc"
