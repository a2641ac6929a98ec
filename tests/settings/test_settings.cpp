// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/file_bytes.h"
#include "support/long_paths.h"
#include "support/settings_file.h"
#include "support/test_paths.h"

#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace fs = std::filesystem;
using namespace taviq::settings;
using namespace taviq::test;

namespace {

// Checks how the program's settings are read from an INI file, corrected and written back. The
// tests put chosen bytes or a settings object into a temporary folder, go through ReadSettings,
// LoadSettings, SaveSettings or a SettingsStore, and compare the fields or the exact bytes, often
// with a stored fixture. ReadSettings leaves the disk alone, while LoadSettings may create or
// rewrite the file, so the choice between them is part of what a test checks. A function ending in
// _data supplies the rows for the test of the same name.
QByteArray fixture(const char* name) {
    return readBytes(fixturePath(name));
}

// The number fields by key or flag name, for the data tables.
int field(const ProgramSettings& s, const QString& name) {
    // Built at the first call and kept for all later rows.
    static const std::map<QString, std::function<int(const ProgramSettings&)>> fields{
        {"QSONum", [](auto& s) { return s.QSONum.Position; }},
        {"QSOClass", [](auto& s) { return s.QSOClass.Position; }},
        {"TestNum", [](auto& s) { return s.TestNum.Position; }},
        {"TestClass", [](auto& s) { return s.TestClass.Position; }},
        {"CharacterSpeed", [](auto& s) { return s.CharacterSpeed.Position; }},
        {"CodeSpeed", [](auto& s) { return s.CodeSpeed.Position; }},
        {"EmbedSpeedCodes", [](auto& s) { return s.EmbedSpeedCodes; }},
        {"CheckFlags",
         [](auto& s) {
             // Puts the four flags back into one number, with the weights 8, 4, 2 and 1.
             // CheckFlags=10 sets the first and the third, and 8 + 2 gives 10 again.
             return s.MissingShowMessage * 8 + s.MissingNoAction * 4 + s.MissingInsertWarning * 2 + s.MissingReplaceQso;
         }},
        {"FormatQuestionAnswer", [](auto& s) { return s.FormatQuestionAnswer; }},
        {"FormatMultipleChoice", [](auto& s) { return s.FormatMultipleChoice; }},
        {"FormatFillBlanks", [](auto& s) { return s.FormatFillBlanks; }},
        {"QsoOnAnswerSheets", [](auto& s) { return s.QsoOnAnswerSheets; }},
        {"ListFlags", [](auto& s) { return s.ListTestSheets * 4 + s.ListAnswerSheets * 2 + s.ListCodeSources; }},
        {"DeleteFlags",
         [](auto& s) { return s.DeleteTestSheets * 4 + s.DeleteAnswerSheets * 2 + s.DeleteCodeSources; }},
    };
    // A misspelt name in a data row throws here instead of quietly reading as 0.
    return fields.at(name)(s);
}

} // namespace

// One object serves all the tests, so they share one folder. Each test uses file names of its own
// or writes the file afresh before reading it, which keeps the tests independent of their order.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Made together with the test object and deleted with everything in it when the object goes.
    QTemporaryDir m_dir;
    // Only puts the name together; nothing is created on disk.
    fs::path path(const char* name) const { return fs::path(m_dir.path().toStdString()) / name; }

private slots:
    void firstStart_writesTheCompleteFileInANewFolder() {
        // None of the three folders above the file exists yet, so loading has to make them all.
        const fs::path file = path("new/config/taviq/TAVIQ.INI");
        const ProgramSettings settings = LoadSettings(file);
        QVERIFY(settings == ProgramSettings());
        QVERIFY(settings.MissingReplaceQso == 1);
        // Five signs from * to /, ten digits, = and ?, and 26 letters make 43.
        QCOMPARE(settings.CheckCharacters.size(), std::size_t(43));
        // Compares bytes, so line ends and the order of the keys count as well.
        QCOMPARE(readBytes(file), fixture("settings/first_start.ini"));
    }

    void readSettings_neverWrites() {
        const fs::path file = path("read_only_use/TAVIQ.INI");
        // Starts as the opposite of the expected answer, so a call that leaves it unset fails the
        // next check.
        bool isNewFile = false;
        QVERIFY(ReadSettings(file, &isNewFile) == ProgramSettings());
        QVERIFY(isNewFile);
        // Looks for the folder rather than the file: even an empty folder left behind would be a
        // write.
        QVERIFY(!fs::exists(file.parent_path()));
    }

    void checkFlagsZero_rewritesTheFileKeepingWhatElseItHolds() {
        const fs::path file = path("hand_edited.ini");
        writeBytes(file, fixture("settings/hand_edited.ini"));
        // Nothing is saved explicitly in this test; loading alone must correct the flag and
        // rewrite the file, which is then compared with the second fixture.
        const ProgramSettings settings = LoadSettings(file);
        QCOMPARE(settings.MissingReplaceQso, std::int16_t(1));
        QCOMPARE(settings.QSONum.Position, std::int16_t(12));
        QCOMPARE(settings.Phrases, std::string("MY.PHR"));
        QCOMPARE(readBytes(file), fixture("settings/hand_edited_saved.ini"));
    }

    void existingFile_isNotRewrittenOnLoad() {
        const fs::path file = path("existing.ini");
        // Bare line feeds and a single key: a rewrite would bring in CRLF line ends and the other
        // keys, and so show up in the byte comparison. The flags are not 0, so loading has nothing
        // to repair.
        const QByteArray text = "[Taviq]\nCheckFlags=2\n";
        writeBytes(file, text);
        bool isNewFile = true;
        const ProgramSettings settings = ReadSettings(file, &isNewFile);
        QVERIFY(!isNewFile);
        QCOMPARE(settings.MissingInsertWarning, std::int16_t(1));
        QCOMPARE(settings.MissingReplaceQso, std::int16_t(0));
        // The result is dropped on purpose; what counts is that this call, which is allowed to
        // write, leaves the file as it was.
        LoadSettings(file);
        QCOMPARE(readBytes(file), text);
    }

    // Each row gives the lines to put under [Taviq], the name to look up through field(), and the
    // number that must come back.
    void handEditedValues_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        QTest::addRow("QSONum=0 raised to 1") << "QSONum=0"
                                              << "QSONum" << 1;
        // Digits are read from the start of the value, and the minus sign stops that at once. The
        // value is 0 and is then raised to the minimum of 1.
        QTest::addRow("QSOClass=-3 reads no digits") << "QSOClass=-3"
                                                     << "QSOClass" << 1;
        QTest::addRow("CharacterSpeed=3 raised to 5") << "CharacterSpeed=3"
                                                      << "CharacterSpeed" << 5;
        QTest::addRow("CodeSpeed lowered to CharacterSpeed") << "CharacterSpeed=10\nCodeSpeed=20"
                                                             << "CodeSpeed" << 10;
        // The limit has to be applied after both keys are read. Applied line by line, CodeSpeed=20
        // would be checked before CharacterSpeed=10 is known.
        QTest::addRow("CodeSpeed lowered, file order reversed") << "CodeSpeed=20\nCharacterSpeed=10"
                                                                << "CodeSpeed" << 10;
        QTest::addRow("TestNum=40 clamped to 26") << "TestNum=40"
                                                  << "TestNum" << 26;
        QTest::addRow("QSOClass=12 clamped to 9") << "QSOClass=12"
                                                  << "QSOClass" << 9;
        // Fourteen digits do not fit in 32 bits. The value must end at the maximum and not wrap
        // round to some small or negative number.
        QTest::addRow("huge number clamped") << "QSONum=99999999999999"
                                             << "QSONum" << 26;
        QTest::addRow("leading digits count") << "QSONum=12abc"
                                              << "QSONum" << 12;
        QTest::addRow("no digits reads 0, raised") << "TestClass=abc"
                                                   << "TestClass" << 1;
        QTest::addRow("blanks around key and value") << "  TestClass =  4  "
                                                     << "TestClass" << 4;
        QTest::addRow("key found whatever its case") << "qsoclass=3"
                                                     << "QSOClass" << 3;
        QTest::addRow("first of duplicate keys") << "QSONum=3\nQSONum=4"
                                                 << "QSONum" << 3;
        QTest::addRow("EmbedSpeedCodes stored unchanged") << "EmbedSpeedCodes=2"
                                                          << "EmbedSpeedCodes" << 2;
        QTest::addRow("CheckFlags splits into flags") << "CheckFlags=10"
                                                      << "CheckFlags" << 10;
        // 17 is 16 + 1; the 16 lies above the four flags and is dropped, which leaves 1.
        QTest::addRow("CheckFlags keeps only its four bits") << "CheckFlags=17"
                                                             << "CheckFlags" << 1;
        // Only the dropped bit is set, so all four flags are off. ReadSettings gives that back as
        // it is and does not put the default action in.
        QTest::addRow("CheckFlags=16 sets no action") << "CheckFlags=16"
                                                      << "CheckFlags" << 0;
        QTest::addRow("TestFormatFlags=8: answer sheets on") << "TestFormatFlags=8"
                                                             << "QsoOnAnswerSheets" << 1;
        // Multiple choice must be off here: a key that is present replaces the default for every
        // format flag, not only for the bits it sets.
        QTest::addRow("TestFormatFlags=8: no format") << "TestFormatFlags=8"
                                                      << "FormatMultipleChoice" << 0;
        QTest::addRow("TestFormatFlags=4: question and answer") << "TestFormatFlags=4"
                                                                << "FormatQuestionAnswer" << 1;
        QTest::addRow("TestFormatFlags=2: fill in the blanks") << "TestFormatFlags=2"
                                                               << "FormatFillBlanks" << 1;
        QTest::addRow("ListFlags=5") << "ListFlags=5"
                                     << "ListFlags" << 5;
        // An empty line stands for the missing key.
        QTest::addRow("DeleteFlags missing is 0") << ""
                                                  << "DeleteFlags" << 0;
        // 4 + 2 + 1: all three lists are on unless the file says otherwise.
        QTest::addRow("ListFlags missing is 7") << ""
                                                << "ListFlags" << 7;
        // The added header ends [Taviq], so QSONum belongs to [Other] and the default of 1
        // remains.
        QTest::addRow("key of another section not used") << "[Other]\nQSONum=5"
                                                         << "QSONum" << 1;
    }

    void byteOrderMark_beforeTheSection_isPassedOver() {
        const fs::path file = path("bom.ini");
        // The first three bytes are the UTF-8 byte order mark. Taken as part of the first line
        // they would hide the section header, and QSONum would come back as 1.
        writeBytes(file, "\xEF\xBB\xBF[Taviq]\r\nCheckFlags=8\r\nQSONum=4\r\n");
        bool isNewFile = true;
        QCOMPARE(ReadSettings(file, &isNewFile).QSONum.Position, std::int16_t(4));
        QVERIFY(!isNewFile);
    }

    void handEditedValues() {
        QFETCH(QString, lines);
        QFETCH(QString, field);
        QFETCH(int, expected);
        const fs::path file = path("values.ini");
        writeBytes(file, "[Taviq]\r\n" + lines.toUtf8() + "\r\n");
        const ProgramSettings settings = ReadSettings(file);
        // The fetched variable hides the function of the same name, hence the leading colons.
        QCOMPARE(::field(settings, field), expected);
    }

    void sliderText_followsTheLoadedValue() {
        const fs::path file = path("slider.ini");
        // Two values need correcting: QSONum is below its minimum and CodeSpeed is above
        // CharacterSpeed.
        writeSettingsFile(file, "QSONum=0\r\nCharacterSpeed=18\r\nCodeSpeed=30\r\n");
        const ProgramSettings settings = ReadSettings(file);
        // The text must show the corrected position, not the digits from the file.
        QCOMPARE(settings.QSONum.Text, std::string("1"));
        QCOMPARE(settings.CodeSpeed.Text, std::string("18"));
        // CharacterSpeed limits the value to 18 but leaves the upper end of the slider at 40.
        QCOMPARE(settings.CodeSpeed.High, std::int16_t(40));
    }

    // Loaded is the set in memory and saved is the key's text after writing that set back; the two
    // differ where a member cannot be stored.
    void checkCharacters_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("saved");
        // In order of character code, the order in which members() lists a set.
        const QString all = "*+,./0123456789=?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QTest::addRow("missing key gives the default") << "" << all << all;
        QTest::addRow("empty value gives the default") << "CheckCharacters=" << all << all;
        // The codes are 63 for ?, 75 for K and 81 for Q, so QK? comes back as ?KQ.
        QTest::addRow("members kept, saved in code order") << "CheckCharacters=QK?"
                                                           << "?KQ"
                                                           << "?KQ";
        QTest::addRow("lower case loaded, dropped on saving") << "CheckCharacters=Kab"
                                                              << "Kab"
                                                              << "K";
        // The B is character 129 and falls outside the part that is read, while the 128 equal
        // letters count as one member.
        QTest::addRow("only 128 characters read") << "CheckCharacters=" + QString(128, 'A') + "B"
                                                  << "A"
                                                  << "A";
    }

    void checkCharacters() {
        QFETCH(QString, lines);
        QFETCH(QString, loaded);
        QFETCH(QString, saved);
        const fs::path file = path("chars.ini");
        writeBytes(file, "[Taviq]\r\n" + lines.toUtf8() + "\r\n");
        const ProgramSettings settings = ReadSettings(file);
        QCOMPARE(QString::fromStdString(settings.CheckCharacters.members()), loaded);
        // SaveSettings returns an error text, and an empty one means success.
        QCOMPARE(SaveSettings(settings, file), std::string());
        QCOMPARE(IniFile(readBytes(file).toStdString()).value("Taviq", "CheckCharacters").value_or("(missing)"),
                 saved.toStdString());
    }

    // An empty value reads as the default set, so an empty set does not survive a save and a new
    // start.
    void emptySet_savedEmpty_givesTheDefaultAgain() {
        const fs::path file = path("empty_set.ini");
        ProgramSettings settings;
        settings.CheckCharacters.clear();
        QCOMPARE(SaveSettings(settings, file), std::string());
        QCOMPARE(ReadSettings(file).CheckCharacters, DefaultCheckCharacters());
    }

    // A field left at its default would come back right even if it were never written, so a new
    // setting needs a line here with a different value. The values must also be ones that reading
    // does not correct.
    void roundTrip_keepsEveryField() {
        ProgramSettings settings;
        settings.QSOFilename = "/home/op/qso/today.qso";
        settings.TestSheetTemplate = "class.tpl";
        settings.AnswerSheetTemplate = "class.tpa";
        settings.Phrases = "/home/op/MY.PHR";
        settings.Topics = "/home/op/MY.TOP";
        settings.ItemName1 = "&Zembrit";
        settings.RunName1 = "/usr/bin/zembrit";
        settings.RunPath1 = "/home/op";
        settings.ItemName2 = "Notes";
        settings.RunName2 = "/home/op/notes.txt";
        settings.RunPath2 = "/tmp";
        settings.QSONum.setPosition(26);
        settings.QSOClass.setPosition(3);
        settings.TestNum.setPosition(7);
        settings.TestClass.setPosition(1);
        settings.CharacterSpeed.setPosition(18);
        // Must not exceed the 18 set above for CharacterSpeed; otherwise reading would lower it
        // and the comparison would fail.
        settings.CodeSpeed.setPosition(10);
        settings.EmbedSpeedCodes = 1;
        settings.MissingReplaceQso = 0;
        settings.MissingShowMessage = 1;
        settings.FormatMultipleChoice = 0;
        settings.FormatFillBlanks = 1;
        settings.QsoOnAnswerSheets = 1;
        settings.ListAnswerSheets = 0;
        settings.PrintTestSheets = 1;
        settings.DeleteCodeSources = 1;
        // Holds no lower case letters, as those are dropped on saving.
        settings.CheckCharacters = taviq::common::CharSet::of("!\"#KQ_");
        // 1500 is the highest tone, and the rise time and sample rate below are the lowest that
        // reading accepts, so the ends of the ranges are covered too.
        settings.Tone = 1500;
        settings.RiseTime = 1;
        settings.SampleRate = 8000;
        settings.Volume = 35;
        settings.LessonOrder = "EISHTMOA";

        const fs::path file = path("round_trip.ini");
        QCOMPARE(SaveSettings(settings, file), std::string());
        QVERIFY(ReadSettings(file) == settings);
    }

    // A file without changed sound settings has to match the first start's file byte for byte, so
    // [Sound] may not appear before it is needed.
    void soundSettings_areWrittenOnlyOnceOneDiffersFromItsDefault() {
        const fs::path file = path("sound.ini");
        QCOMPARE(SaveSettings(ProgramSettings(), file), std::string());
        QCOMPARE(readBytes(file), fixture("settings/first_start.ini"));

        ProgramSettings settings;
        settings.Tone = 700;
        QCOMPARE(SaveSettings(settings, file), std::string());
        // One changed value brings in all four keys, the other three with their defaults.
        QCOMPARE(readBytes(file), fixture("settings/first_start.ini") +
                                      "\r\n[Sound]\r\nTone=700\r\nRiseTime=5\r\nSampleRate=44100\r\nVolume=80\r\n");
        // Once there, the section is kept up to date, a return to the defaults included.
        QCOMPARE(SaveSettings(ProgramSettings(), file), std::string());
        QVERIFY(readBytes(file).contains("[Sound]\r\nTone=600\r\n"));
        QVERIFY(ReadSettings(file) == ProgramSettings());
    }

    void lessonOrder_isWrittenOnlyOnceChanged() {
        const fs::path file = path("lessons.ini");
        QCOMPARE(SaveSettings(ProgramSettings(), file), std::string());
        QVERIFY(!readBytes(file).contains("[Lessons]"));

        ProgramSettings settings;
        settings.LessonOrder = "EISH5TMO0";
        QCOMPARE(SaveSettings(settings, file), std::string());
        // The new section goes after the existing text, which stays as it was, with a blank line
        // between.
        QCOMPARE(readBytes(file), fixture("settings/first_start.ini") + "\r\n[Lessons]\r\nOrder=EISH5TMO0\r\n");
        QCOMPARE(ReadSettings(file).LessonOrder, std::string("EISH5TMO0"));
    }

    void exerciseMarks_areWrittenOnlyOnceChangedAndKeptInRange() {
        const fs::path file = path("exercises.ini");
        QCOMPARE(SaveSettings(ProgramSettings(), file), std::string());
        QVERIFY(!readBytes(file).contains("[Exercises]"));

        ProgramSettings settings;
        settings.ExercisePause = 5;
        QCOMPARE(SaveSettings(settings, file), std::string());
        // As with the sound keys, one change writes the whole group of three.
        QCOMPARE(readBytes(file), fixture("settings/first_start.ini") +
                                      "\r\n[Exercises]\r\nNumberExercises=0\r\nExerciseSign=0\r\nExercisePause=5\r\n");
        QCOMPARE(ReadSettings(file).ExercisePause, 5);

        // Has no [Taviq] section at all; the exercise keys must be read all the same.
        // NumberExercises=7 is cut to 1 and a pause of 600 to 60, while ExerciseSign=1 is in
        // range.
        writeBytes(file, "[Exercises]\r\nNumberExercises=7\r\nExerciseSign=1\r\nExercisePause=600\r\n");
        const ProgramSettings read = ReadSettings(file);
        QCOMPARE(read.NumberExercises, 1);
        QCOMPARE(read.ExerciseSign, 1);
        QCOMPARE(read.ExercisePause, 60);
    }

    // A key left out of a row keeps its default: the second row has no Volume and expects 80.
    void soundSettings_handEdited_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<int>("tone");
        QTest::addColumn<int>("rise");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("volume");
        QTest::addRow("in range") << QByteArray("Tone=450\r\nRiseTime=8\r\nSampleRate=22050\r\nVolume=0\r\n") << 450
                                  << 8 << 22050 << 0;
        QTest::addRow("below the ranges")
            << QByteArray("Tone=10\r\nRiseTime=0\r\nSampleRate=100\r\n") << 300 << 1 << 8000 << 80;
        QTest::addRow("above the ranges")
            << QByteArray("Tone=99999\r\nRiseTime=50\r\nSampleRate=96000\r\nVolume=300\r\n") << 1500 << 20 << 48000
            << 100;
        // Text without digits counts as 0 and is then brought into range: 300 for the tone, but 0
        // for the volume, where 0 is allowed. The two missing keys get their defaults, 5 and
        // 44100.
        QTest::addRow("not numbers") << QByteArray("Tone=high\r\nVolume=\r\n") << 300 << 5 << 44100 << 0;
    }
    void soundSettings_handEdited() {
        QFETCH(QByteArray, section);
        QFETCH(int, tone);
        QFETCH(int, rise);
        QFETCH(int, rate);
        QFETCH(int, volume);
        const fs::path file = path("sound_edited.ini");
        writeBytes(file, "[Taviq]\r\nCheckFlags=1\r\n[Sound]\r\n" + section);
        const ProgramSettings settings = ReadSettings(file);
        QCOMPARE(settings.Tone, tone);
        QCOMPARE(settings.RiseTime, rise);
        QCOMPARE(settings.SampleRate, rate);
        QCOMPARE(settings.Volume, volume);
    }

    // A band condition's key is written once it differs from its default, alone: the first
    // start's file and the four sound keys stay as they were.
    void bandConditions_areWrittenEachOnceItDiffers() {
        const fs::path file = path("conditions.ini");
        ProgramSettings settings;
        settings.Noise = 1;
        settings.QRMOffset = -250;
        QCOMPARE(SaveSettings(settings, file), std::string());
        // Only the two changed keys are written. The four sound keys stay out, as they are still
        // at their defaults.
        QCOMPARE(readBytes(file), fixture("settings/first_start.ini") + "\r\n[Sound]\r\nNoise=1\r\nQRMOffset=-250\r\n");
        QVERIFY(ReadSettings(file) == settings);
        // Back at its default, a key the file holds is rewritten, not left behind.
        settings.Noise = 0;
        QCOMPARE(SaveSettings(settings, file), std::string());
        // Noise now equals its default, but leaving the old Noise=1 in the file would switch it on
        // again at the next start.
        QVERIFY(readBytes(file).endsWith("[Sound]\r\nNoise=0\r\nQRMOffset=-250\r\n"));
        QVERIFY(ReadSettings(file) == settings);
    }

    // These two keys take a sign, unlike the numbers under [Taviq], where a minus sign stops the
    // reading.
    void bandConditions_handEdited_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("snr");
        QTest::addRow("negative numbers") << QByteArray("QRMOffset=-400\r\nSignalToNoise=-3") << -400 << -3;
        // SignalToNoise is missing here, so its default of 10 is expected.
        QTest::addRow("a plus sign") << QByteArray("QRMOffset=+20") << 20 << 10;
        QTest::addRow("beyond the ranges") << QByteArray("QRMOffset=-99999\r\nSignalToNoise=99") << -1000 << 40;
        // A value without digits, even a lone minus sign, gives the default. This differs from the
        // tone, where such text counts as 0 and is raised to the minimum.
        QTest::addRow("not numbers: the defaults") << QByteArray("QRMOffset=far\r\nSignalToNoise=-") << 300 << 10;
    }
    void bandConditions_handEdited() {
        QFETCH(QByteArray, line);
        QFETCH(int, offset);
        QFETCH(int, snr);
        const fs::path file = path("conditions_edited.ini");
        writeBytes(file, "[Taviq]\r\nCheckFlags=1\r\n[Sound]\r\n" + line + "\r\n");
        const ProgramSettings settings = ReadSettings(file);
        QCOMPARE(settings.QRMOffset, offset);
        QCOMPARE(settings.SignalToNoise, snr);
    }

    // Every text setting holds a path as long as the system takes, unchanged through a save
    // and the next start.
    void pathSettings_keepLongPathsWhole_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("length");
        for (const char* key : {"TestSheetTemplate", "AnswerSheetTemplate", "QSOFilename", "Topics", "Phrases",
                                "RunName1", "RunPath1", "ItemName1", "RunName2", "RunPath2", "ItemName2"}) {
            // Every key is tried with every length, so a limit on a single key or at a single
            // length shows up under its own row name.
            for (const int length : kLongPathLengths) {
                QTest::addRow("%s, %d bytes", key, length) << QByteArray(key) << length;
            }
        }
    }
    void pathSettings_keepLongPathsWhole() {
        QFETCH(QByteArray, key);
        QFETCH(int, length);
        // Maps the key in the file to the member that holds it. A key added to the data rows needs
        // an entry here too, or at() throws.
        static const std::map<QByteArray, std::string ProgramSettings::*> fields{
            {"TestSheetTemplate", &ProgramSettings::TestSheetTemplate},
            {"AnswerSheetTemplate", &ProgramSettings::AnswerSheetTemplate},
            {"QSOFilename", &ProgramSettings::QSOFilename},
            {"Topics", &ProgramSettings::Topics},
            {"Phrases", &ProgramSettings::Phrases},
            {"RunName1", &ProgramSettings::RunName1},
            {"RunPath1", &ProgramSettings::RunPath1},
            {"ItemName1", &ProgramSettings::ItemName1},
            {"RunName2", &ProgramSettings::RunName2},
            {"RunPath2", &ProgramSettings::RunPath2},
            {"ItemName2", &ProgramSettings::ItemName2},
        };
        const std::string value = LongPath("/home/op/Documents", length, "WEEK 3.PHR").toStdString();
        // Makes sure the path really has the length the row asks for before it is used as a test
        // value.
        QCOMPARE(int(value.size()), length);
        ProgramSettings settings;
        // The call to at() binds tighter than the .* operator, so the member is looked up first
        // and then applied to settings.
        settings.*fields.at(key) = value;
        const fs::path file = path("long.ini");
        QCOMPARE(SaveSettings(settings, file), std::string());
        // With a line end on both sides the match covers the whole line, so neither a cut value
        // nor one split over two lines would pass.
        QVERIFY(readBytes(file).contains("\r\n" + key + "=" + QByteArray::fromStdString(value) + "\r\n"));
        QVERIFY(ReadSettings(file) == settings);
    }

    void texts_areCutTo4095Bytes() {
        const fs::path file = path("long.ini");
        writeSettingsFile(file, "QSOFilename=" + std::string(5000, 'q') + "\r\n");
        // The 905 bytes beyond the limit are dropped, and the start of the text is kept.
        QCOMPARE(ReadSettings(file).QSOFilename, std::string(4095, 'q'));
    }

    void lineBreakInAText_cannotAddKeys() {
        const fs::path file = path("line_break.ini");
        ProgramSettings settings;
        // In an INI file this line break would end the value and begin a line of its own that
        // looks like a key.
        settings.Phrases = "MY.PHR\r\nCheckFlags=0";
        QCOMPARE(SaveSettings(settings, file), std::string());
        bool isNewFile = true;
        const ProgramSettings read = ReadSettings(file, &isNewFile);
        QVERIFY(!isNewFile);
        // The text is kept up to the line break only.
        QCOMPARE(read.Phrases, std::string("MY.PHR"));
    }

    void failedSave_reportsAndKeepsTheOldFile() {
        // The target is a folder: the new file cannot be put in place.
        const fs::path folder = path("TAVIQ.INI");
        // The folder is given content so that the check after the failed save can show that
        // nothing was removed to make room for the file.
        fs::create_directories(folder / "inside");
        QVERIFY(!SaveSettings(ProgramSettings(), folder).empty());
        QVERIFY(fs::is_directory(folder / "inside"));
        // The folder cannot be made: a file stands where it should be.
        writeBytes(path("blocker"), "keep");
        QVERIFY(!SaveSettings(ProgramSettings(), path("blocker") / "TAVIQ.INI").empty());
        // The file standing in the way must not be replaced by a folder.
        QCOMPARE(readBytes(path("blocker")), QByteArray("keep"));
    }

    void save_throughASymbolicLink_keepsTheLink() {
        const fs::path real = path("dotfiles_taviq.ini");
        const fs::path link = path("linked.ini");
        writeSettingsFile(real);
        // Putting a new file in place under the link's own name would replace the link and leave
        // the real file with its old content.
        fs::create_symlink(real, link);
        QCOMPARE(SaveSettings(ProgramSettings(), link), std::string());
        QVERIFY(fs::is_symlink(link));
        // Read through the real path, to show that the save reached the link's target.
        QCOMPARE(readBytes(real), fixture("settings/first_start.ini"));
    }

    void defaultPath_data() {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected"); // relative to HOME
        // The temporary folder has a different name in each run, so the row holds a marker that
        // the test replaces with the actual path.
        QTest::addRow("XDG_CONFIG_HOME set") << "$HOME/cfg"
                                             << "cfg/taviq/TAVIQ.INI";
        QTest::addRow("unset") << ""
                               << ".config/taviq/TAVIQ.INI";
        // The XDG rules accept absolute paths only, so the result is the same as with the variable
        // unset.
        QTest::addRow("relative is ignored") << "cfg"
                                             << ".config/taviq/TAVIQ.INI";
    }

    void defaultPath() {
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
        const QByteArray savedHome = qgetenv("HOME");
        // Points HOME at the temporary folder, which makes the result independent of the user who
        // runs the test.
        qputenv("HOME", m_dir.path().toUtf8());
        // An empty column means the variable is removed, not set to an empty text.
        if (xdg.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", QString(xdg).replace("$HOME", m_dir.path()).toUtf8());
        }
        const fs::path got = DefaultSettingsPath();
        // Put back before the comparison: a failing QCOMPARE leaves the function at once, and
        // later tests would run with the changed variables.
        qputenv("XDG_CONFIG_HOME", savedXdg);
        qputenv("HOME", savedHome);
        QCOMPARE(got, path(expected.toUtf8().constData()));
    }

    void defaultPath_findsTheFileWhateverItsCase() {
        const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("case").toUtf8());
        fs::create_directories(path("case/taviq"));
        // Only the lower case name exists, and the path returned must carry that name. An empty
        // file is enough, as it is only looked for and not read.
        writeBytes(path("case/taviq/taviq.ini"), "");
        const fs::path got = DefaultSettingsPath();
        qputenv("XDG_CONFIG_HOME", savedXdg);
        QCOMPARE(got, path("case/taviq/taviq.ini"));
    }

    // The answer is what the question would return if it were put; in the first row it is never
    // used.
    void askSave_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("mayClose");
        QTest::addColumn<bool>("saved");
        QTest::addRow("unchanged: no question") << false << 0 << false << true << false;
        QTest::addRow("Yes saves") << true << int(SettingsStore::Yes) << true << true << true;
        QTest::addRow("No closes unsaved") << true << int(SettingsStore::No) << true << true << false;
        QTest::addRow("Cancel keeps running") << true << int(SettingsStore::Cancel) << true << false << false;
        // 0 is none of the three buttons and has to act like Cancel: nothing is saved and the
        // program stays open.
        QTest::addRow("box closed otherwise") << true << 0 << true << false << false;
    }

    void askSave() {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, mayClose);
        QFETCH(bool, saved);
        const fs::path file = path("ask.ini");
        writeSettingsFile(file);
        SettingsStore store(file);
        // Changed in every row, even the one that never calls setChanged(). There the differing
        // value alone must lead neither to a question nor to a save.
        store.settings().QSONum.setPosition(5);
        if (changed) {
            store.setChanged();
        }
        bool wasAsked = false;
        // The first callback puts the question and returns the button, the second receives the
        // error text of a failed save. The result tells whether the program may close.
        const bool closes = store.askSaveSettings(
            [&] {
                wasAsked = true;
                return answer;
            },
            [](const std::string&) { QFAIL("no error expected"); });
        QCOMPARE(wasAsked, asked);
        QCOMPARE(closes, mayClose);
        // Reads the file again instead of asking the store, which holds 5 in any case. Without a
        // save the file still gives the default of 1.
        QCOMPARE(ReadSettings(file).QSONum.Position, std::int16_t(saved ? 5 : 1));
        // SettingsChanged is never cleared: Cancel asks again at the next attempt.
        QCOMPARE(store.isChanged(), changed);
    }

    // A dialog confirmed with the values it showed, or changed and changed back, changes nothing.
    void askSave_settingsAsLoaded_askNothing() {
        const fs::path file = path("same.ini");
        writeSettingsFile(file);
        SettingsStore store(file);
        store.settings().QSONum.setPosition(5);
        store.settings().QSONum.setPosition(1);
        // The mark alone is not enough either: with it set, the values are still compared with
        // those loaded, and the question is left out when they are equal.
        store.setChanged();
        bool asked = false;
        QVERIFY(store.askSaveSettings(
            [&asked] {
                asked = true;
                // A question put by mistake would fail twice, as Cancel also makes the call return
                // false.
                return int(SettingsStore::Cancel);
            },
            [](const std::string&) { QFAIL("no error expected"); }));
        QVERIFY(!asked);
    }

    void askSave_failingSave_keepsTheProgramOpen() {
        const fs::path folder = path("ask_folder");
        // A folder takes the place of the settings file, so every attempt to save there fails.
        fs::create_directories(folder / "TAVIQ.INI");
        SettingsStore store(folder / "TAVIQ.INI");
        store.settings().QSONum.setPosition(5);
        store.setChanged();
        std::string reported;
        // The answer is Yes, yet the program may not close: the changes are not on disk and would
        // be lost.
        QVERIFY(!store.askSaveSettings([] { return int(SettingsStore::Yes); },
                                       [&](const std::string& error) { reported = error; }));
        QVERIFY(!reported.empty());
    }
};

// Supplies main() with a core application only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
