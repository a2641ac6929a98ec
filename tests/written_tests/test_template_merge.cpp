// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"
#include "support/temp_folder.h"
#include "written_tests/set_files.h"
#include "written_tests/template_merge.h"
#include "written_tests_support.h"

#include <QTest>
#include <filesystem>

using namespace taviq;
using namespace taviq::written_tests;
using namespace taviq::test;

namespace fs = std::filesystem;

namespace {

// Merges templates with the blocks of test A in a temporary folder and compares the sheets byte
// for byte. The settings built here choose the blocks, and MergeFolder::merge takes them through
// two stages: MergeTestSet builds both sheets from the templates and work files, then
// PutTestSetInPlace gives them their names. The cases cover the marker lines, the link between
// choices and key, and the rule that a failure at either stage leaves the old set as it was.
settings::ProgramSettings settingsWith(bool qa, bool mc, bool fib, bool qso, bool speed) {
    settings::ProgramSettings settings;
    settings.FormatQuestionAnswer = qa;
    settings.FormatMultipleChoice = mc;
    settings.FormatFillBlanks = fib;
    settings.QsoOnAnswerSheets = qso;
    settings.EmbedSpeedCodes = speed;
    // These positions come out as 10 and 18 wpm on the sheet. The expected speed details, with
    // their 1 minute 36 seconds, hold for this pair only.
    settings.CodeSpeed.setPosition(10);
    settings.CharacterSpeed.setPosition(18);
    return settings;
}

// A folder holding the work files of test A and the two templates.
struct MergeFolder : taviq::test::TempFolder {
    // Starts each case from a complete set of inputs, which a test then overwrites or removes
    // before it merges.
    MergeFolder() { taviq::test::copyFixtures(dir, {"A.TML", "A.TMQ", "A.TMP", "SHEET.TPL", "SHEET.TPA"}); }
    fs::path file(const char* name) const { return path / name; }
    // Merges set A and puts it in place, as a run does.
    std::string merge(const settings::ProgramSettings& settings, common::Random& random) const {
        // Carries the finished sheets from the first stage to the second, so the names of the set
        // are not touched while a merge can still fail.
        TestSetSheets sheets;
        const TestDirectory directory(path);
        // An error from reading a template, a work file or the merge itself ends the run here,
        // before the second stage can replace anything.
        if (std::string error =
                MergeTestSet(SheetTemplate::read(file("SHEET.TPL")), SheetTemplate::read(file("SHEET.TPA")), 'A',
                             settings, directory, random, sheets);
            !error.empty()) {
            return error;
        }
        // The base name and the letter make the file names: SHEET and A give SHEETA.TST,
        // SHEETA.ANS and SHEETA.QST.
        return PutTestSetInPlace(directory, "SHEET", 'A', sheets);
    }
};

} // namespace

class TestTemplateMerge : public QObject {
    Q_OBJECT

private slots:
    // The last column is the middle part of the expected files' names, so a new row needs a .TST
    // and an .ANS fixture to go with it.
    void mergeTestSet_writesBothSheets_data() {
        QTest::addColumn<bool>("qa");
        QTest::addColumn<bool>("mc");
        QTest::addColumn<bool>("fib");
        QTest::addColumn<bool>("qso");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<QString>("golden");
        QTest::addRow("question and answer") << true << false << false << false << false << "qa";
        QTest::addRow("multiple choice with the QSO and speed details")
            << false << true << false << true << true << "mc_qso_speed";
        QTest::addRow("fill in the blanks") << false << false << true << false << false << "fib";
    }
    void mergeTestSet_writesBothSheets() {
        QFETCH(bool, qa);
        QFETCH(bool, mc);
        QFETCH(bool, fib);
        QFETCH(bool, qso);
        QFETCH(bool, speed);
        QFETCH(QString, golden);
        MergeFolder folder;
        // Fixes the letters to C, A, D for the Multiple Choice row, whose expected files hold
        // them; the other two rows do not depend on the drawing.
        common::Random random = taviq::test::randomDrawing({2, 0, 3});
        QCOMPARE(folder.merge(settingsWith(qa, mc, fib, qso, speed), random), std::string());
        QCOMPARE(readBytes(folder.file("SHEETA.TST")), fixture("merged_" + golden + ".TST"));
        QCOMPARE(readBytes(folder.file("SHEETA.ANS")), fixture("merged_" + golden + ".ANS"));
    }

    // A line counts as a marker only when '>' is its first character; the block then replaces the
    // whole line. Every other line is copied, ended by a carriage return and line feed whatever
    // ended it in the template.
    void mergeTestSet_templateLines_data() {
        QTest::addColumn<QByteArray>("testTemplate");
        QTest::addColumn<QByteArray>("testSheet");
        // The block for Question and Answer, the only format switched on in these rows, so the
        // result does not depend on a drawing.
        const QByteArray qa = " 1) CALL\t 1) ______\r\n\r\n 2) NAME\t 2) ____\r\n\r\n 3) WX\t 3) _____\r\n\r\n";
        QTest::addRow("no marker line: copied unchanged")
            << QByteArray("Title\r\n\r\nEnd\r\n") << QByteArray("Title\r\n\r\nEnd\r\n");
        QTest::addRow("two marker lines: the test twice")
            << QByteArray(">\r\nMiddle\r\n>\r\n") << qa + "Middle\r\n" + qa;
        QTest::addRow("text after the marker does not appear") << QByteArray(">TEST HERE\r\n") << qa;
        QTest::addRow("blank before '>': template text") << QByteArray(" >TEST\r\n") << QByteArray(" >TEST\r\n");
        QTest::addRow("last line without a line end") << QByteArray("A\r\nB") << QByteArray("A\r\nB\r\n");
        QTest::addRow("bare line feeds end lines") << QByteArray("A\n>\nB\n") << "A\r\n" + qa + "B\r\n";
        QTest::addRow("empty template gives an empty sheet") << QByteArray() << QByteArray();
        // The characters beyond 255 are dropped, not carried over to a line of their own: 300 x's
        // give one line of 255, and B follows as usual.
        QTest::addRow("long line cut at 255 characters") << QByteArray(300, 'x') + "\r\nB\r\n"
                                                         << QByteArray(255, 'x') + "\r\nB\r\n";
        // The marker after the control character is never reached, so no test appears on the
        // sheet.
        QTest::addRow("Ctrl+Z ends the template") << QByteArray("A\r\n\x1A>\r\n") << QByteArray("A\r\n");
    }
    // Only the test sheet template is replaced; the answer side stays with the fixture so that the
    // run as a whole can succeed.
    void mergeTestSet_templateLines() {
        QFETCH(QByteArray, testTemplate);
        QFETCH(QByteArray, testSheet);
        MergeFolder folder;
        writeBytes(folder.file("SHEET.TPL"), testTemplate);
        common::Random random(1u);
        QCOMPARE(folder.merge(settingsWith(true, false, false, false, false), random), std::string());
        QCOMPARE(readBytes(folder.file("SHEETA.TST")), testSheet);
    }

    // The key needs a marker line and finds none in an empty template, while the speed details go
    // to the end of the answer sheet without one.
    void mergeTestSet_emptyAnswerTemplateWithSpeed_holdsOnlyTheSpeedDetails() {
        MergeFolder folder;
        writeBytes(folder.file("SHEET.TPA"), QByteArray());
        common::Random random(1u);
        QCOMPARE(folder.merge(settingsWith(true, false, false, false, true), random), std::string());
        // A.TMP weighs 85, but its dots and dashes at 18/10 wpm take 1:36, not 85 / 50 minutes.
        QCOMPARE(readBytes(folder.file("SHEETA.ANS")),
                 QByteArray("\r\nZembrit speed details:\r\n\r\nCode speed\t10 wpm\r\nCharacter speed\t18 wpm\r\n"
                            "Characters in code file\t85\r\nEstimated transmission time\t1 minute 36 seconds\r\n"));
    }

    void mergeTestSet_multipleChoiceAtTwoMarkers_drawsAnewAndTheKeyFollowsTheSecond() {
        MergeFolder folder;
        writeBytes(folder.file("SHEET.TPL"), ">\r\n>\r\n");
        writeBytes(folder.file("SHEET.TPA"), ">\r\n");
        // Positions 2, 0, 3 at the first marker and 1, 1, 0 at the second.
        common::Random random = taviq::test::randomDrawing({2, 0, 3, 1, 1, 0});
        QCOMPARE(folder.merge(settingsWith(false, true, false, false, false), random), std::string());
        // The answer changes places with the choice at the drawn position, and the other two stay
        // where they are. For CALL, position 2 swaps DL1ABC with K5QRS, and position 1 at the
        // second marker swaps it with G4XYZ, starting from the list order both times.
        QCOMPARE(readBytes(folder.file("SHEETA.TST")),
                 QByteArray(" 1) CALL\tA K5QRS\r\n\tB G4XYZ\r\n\tC DL1ABC\r\n\tD VK2JJ\r\n\r\n"
                            " 2) NAME\tA HANS\r\n\tB PETE\r\n\tC ANNA\r\n\tD JOSE\r\n\r\n"
                            " 3) WX\tA SNOW\r\n\tB RAIN\r\n\tC FOG\r\n\tD SUNNY\r\n\r\n"
                            " 1) CALL\tA G4XYZ\r\n\tB DL1ABC\r\n\tC K5QRS\r\n\tD VK2JJ\r\n\r\n"
                            " 2) NAME\tA PETE\r\n\tB HANS\r\n\tC ANNA\r\n\tD JOSE\r\n\r\n"
                            " 3) WX\tA SUNNY\r\n\tB RAIN\r\n\tC FOG\r\n\tD SNOW\r\n\r\n"));
        // The positions of the second marker are 1, 1, 0, hence B, B, A. The first drawing would
        // have given C, A, D.
        QCOMPARE(readBytes(folder.file("SHEETA.ANS")),
                 QByteArray(" 1) CALL\tB\r\n\r\n 2) NAME\tB\r\n\r\n 3) WX\tA\r\n\r\n"));
    }

    // Each row breaks one thing: an input is gone, an input is no text, or a name in the set is
    // taken. The cases reach both the merge stage and the stage that puts the files in place.
    void mergeTestSet_failures_keepTheOldSetWhole_data() {
        QTest::addColumn<QString>("remove");  // a file taken away before the merge
        QTest::addColumn<QString>("blocker"); // a folder in place of a file of the set
        QTest::addColumn<QString>("binary");  // a file whose bytes are no text
        QTest::addRow("test sheet template missing") << "SHEET.TPL"
                                                     << ""
                                                     << "";
        QTest::addRow("answer sheet template missing") << "SHEET.TPA"
                                                       << ""
                                                       << "";
        QTest::addRow("question list missing") << "A.TML"
                                               << ""
                                               << "";
        // This fails because the test runs with the QSO on the answer sheets; Question and Answer
        // alone needs just the list.
        QTest::addRow("code text missing for the QSO on the answer sheet") << "A.TMP"
                                                                           << ""
                                                                           << "";
        QTest::addRow("test sheet cannot be written") << ""
                                                      << "SHEETA.TST"
                                                      << "";
        QTest::addRow("answer sheet cannot be written") << ""
                                                        << "SHEETA.ANS"
                                                        << "";
        // The code source belongs to the set as well. If it cannot be replaced, new sheets must
        // not stand beside it, or the three files would no longer fit together.
        QTest::addRow("code source cannot be replaced") << ""
                                                        << "SHEETA.QST"
                                                        << "";
        QTest::addRow("test sheet template is binary") << ""
                                                       << ""
                                                       << "SHEET.TPL";
        QTest::addRow("answer sheet template is binary") << ""
                                                         << ""
                                                         << "SHEET.TPA";
    }
    // Fills the set with old content, breaks one thing and expects an error with the old content
    // still there.
    void mergeTestSet_failures_keepTheOldSetWhole() {
        QFETCH(QString, remove);
        QFETCH(QString, blocker);
        QFETCH(QString, binary);
        MergeFolder folder;
        const std::vector<std::string> set = {"SHEETA.QST", "SHEETA.TST", "SHEETA.ANS"};
        for (const std::string& name : set) {
            if (name == blocker.toStdString()) {
                // A folder under the name of the file cannot be replaced by a file, which makes
                // the second stage fail without any change of access rights.
                fs::create_directory(folder.path / name);
            } else {
                writeBytes(folder.path / name, QByteArray::fromStdString("old " + name));
            }
        }
        if (!remove.isEmpty()) {
            fs::remove(folder.path / remove.toStdString());
        }
        if (!binary.isEmpty()) {
            // The length is given because the array would otherwise end at the first NUL. The
            // literal is split because E is a hexadecimal digit and would be taken into the escape
            // before it.
            writeBytes(folder.path / binary.toStdString(), QByteArray("\x7f"
                                                                      "ELF\x02\x01\x01\0\0\0>\r\n",
                                                                      14));
        }
        common::Random random(1u);
        // Question and Answer with the QSO needs both the list and the code text, so the removal
        // of either one must surface as a message.
        QVERIFY(!folder.merge(settingsWith(true, false, false, true, false), random).empty());
        for (const std::string& name : set) {
            if (name != blocker.toStdString()) {
                // The old text names its own file, so a swap within the set would show too. When
                // the answer sheet is the blocked one, this also proves that the other two were
                // kept or put back.
                QCOMPARE(readBytes(folder.path / name), QByteArray::fromStdString("old " + name));
            }
        }
        // No temporary file is left beside the sheets.
        for (const auto& entry : fs::directory_iterator(folder.path)) {
            // A leading dot is taken as the mark of a temporary name, and none may remain on any
            // of the failure paths.
            QVERIFY2(!entry.path().filename().string().starts_with("."), entry.path().c_str());
        }
    }

    // The sheet goes to the name already on disk. Writing SHEETA.TST beside it would leave two
    // test sheets for one set, one of them out of date.
    void mergeTestSet_replacesASheetSpeltInLowerCase() {
        MergeFolder folder;
        writeBytes(folder.file("sheeta.tst"), "old sheet");
        common::Random random(1u);
        QCOMPARE(folder.merge(settingsWith(true, false, false, false, false), random), std::string());
        // Holds only on a file system that tells case apart; elsewhere both spellings lead to the
        // same file.
        QVERIFY(!fs::exists(folder.file("SHEETA.TST")));
        // The first line of the merged sheet shows that the old content was replaced, not just
        // left under its name.
        QVERIFY(readBytes(folder.file("sheeta.tst")).startsWith("MORSE CODE TEST\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTemplateMerge)
#include "test_template_merge.moc"
