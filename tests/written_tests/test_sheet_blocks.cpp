// SPDX-License-Identifier: GPL-3.0-or-later
#include "written_tests/sheet_blocks.h"
#include "written_tests_support.h"

#include <QTest>
#include <array>

using namespace taviq;
using namespace taviq::written_tests;
using taviq::test::bytesOf;

// Checks the blocks that go into a test sheet and its answer sheet, from reading the question list
// to the finished bytes. The block cases open the work files of letter A, write the test sheet
// first and the answer sheet second, and share one ChoicePositions between the two calls. That
// order matters for Multiple Choice, because the test block draws the place of each answer and the
// key reads those places back. A scripted drawing fixes the letters where a whole choice block is
// compared. TestFormat is registered as a metatype so that data rows can carry it.
Q_DECLARE_METATYPE(TestFormat)

namespace {

// The question list of tests/data/written_tests/A.TML.
const QByteArray kQuestionAnswerTest = " 1) CALL\t 1) ______\r\n\r\n"
                                       " 2) NAME\t 2) ____\r\n\r\n"
                                       " 3) WX\t 3) _____\r\n\r\n";
// Question for question the same layout as the test block, with the answer where the test has
// blanks. The blanks are as long as the answer: six for DL1ABC, four for HANS, five for SUNNY.
const QByteArray kQuestionAnswerKey = " 1) CALL\t 1) DL1ABC\r\n\r\n"
                                      " 2) NAME\t 2) HANS\r\n\r\n"
                                      " 3) WX\t 3) SUNNY\r\n\r\n";
// With the positions 2, 0, 3 drawn for the three questions.
const QByteArray kMultipleChoiceTest = " 1) CALL\tA K5QRS\r\n\tB G4XYZ\r\n\tC DL1ABC\r\n\tD VK2JJ\r\n\r\n"
                                       " 2) NAME\tA HANS\r\n\tB PETE\r\n\tC ANNA\r\n\tD JOSE\r\n\r\n"
                                       " 3) WX\tA SNOW\r\n\tB RAIN\r\n\tC FOG\r\n\tD SUNNY\r\n\r\n";
// The letters are the drawn positions counted from A = 0, so 2, 0, 3 give C, A, D. They must agree
// with the places of DL1ABC, HANS and SUNNY in the test block above.
const QByteArray kMultipleChoiceKey = " 1) CALL\tC\r\n\r\n 2) NAME\tA\r\n\r\n 3) WX\tD\r\n\r\n";

// Names the flags in the order TestFormat holds them. The initialisation goes by position, so a
// reordering of its fields would silently swap formats in the rows below.
TestFormat format(bool qa, bool mc, bool fib, bool qso) {
    return {qa, mc, fib, qso};
}

// Goes through std::string with the array's own size, so NUL bytes and an empty list survive the
// conversion.
common::DosText dosText(const QByteArray& bytes) {
    return common::DosText(bytes.toStdString());
}

// The letter of the choice that holds the answer, for each question of a Multiple Choice
// test block.
std::string lettersOfAnswers(const std::string& block, const std::vector<TestItem>& items) {
    std::string letters;
    for (const TestItem& item : items) {
        // The padded number and the tab make the match unique: " 1) Q" followed by a tab is not
        // found inside "11) Q", because the character before the 1 there is no blank.
        const std::size_t question = block.find(QuestionNumber(item.Number) + item.Question + "\t");
        // Choices[0] is the right answer in list order. The search starts at the question, so the
        // same answer text under an earlier question is not taken, and the blank and line end keep
        // it from matching part of a longer choice.
        const std::size_t choice = block.find(" " + item.Choices[0] + "\r\n", question);
        // The match begins at the blank between letter and text, so the letter is one character
        // before it. The block must hold every item, because the positions are used without a
        // check.
        letters += block[choice - 1];
    }
    return letters;
}

} // namespace

// The private slots are found by name: Qt Test runs a slot once for each row of the slot with the
// same name plus "_data", so the two names of a pair must change together.
class TestSheetBlocks : public QObject {
    Q_OBJECT

private slots:
    // Numbers below ten get a leading blank, so the bracket stands in the same column for 1 and
    // for 19, the highest number a list can give.
    void questionNumber_isRightAlignedInTwo_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addRow("first") << 1 << " 1) ";
        QTest::addRow("two digits") << 10 << "10) ";
        QTest::addRow("last possible") << 19 << "19) ";
    }
    void questionNumber_isRightAlignedInTwo() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(QuestionNumber(number)), text);
    }

    // A question is numbered by its line in the list, not by its place among the valid questions.
    // Lines without '>' give no item but use up a number, so the first item can start at 2.
    void readQuestionList_numbersLines_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("firstItem"); // question and four choices of the first question

        QTest::addRow("empty list") << QByteArray() << QList<int>{} << QStringList{};
        QTest::addRow("one line") << QByteArray("RST>579>599>449>339\r\n") << QList<int>{1}
                                  << QStringList{"RST", "579", "599", "449", "339"};
        QTest::addRow("line without separator keeps its number")
            << QByteArray("JUNK\r\nWX>SUNNY>RAIN>FOG>SNOW\r\n") << QList<int>{2}
            << QStringList{"WX", "SUNNY", "RAIN", "FOG", "SNOW"};
        QTest::addRow("empty line keeps its number")
            << QByteArray("\r\nWX>A>B>C>D") << QList<int>{2} << QStringList{"WX", "A", "B", "C", "D"};
        QTest::addRow("bare line feeds") << QByteArray("A>1>2>3>4\nB>5>6>7>8\n") << QList<int>{1, 2}
                                         << QStringList{"A", "1", "2", "3", "4"};
        QTest::addRow("missing fields stay empty")
            << QByteArray("NAME>HANS\r\n") << QList<int>{1} << QStringList{"NAME", "HANS", "", "", ""};
        QByteArray long25;
        for (int i = 1; i <= 25; ++i) {
            long25 += "Q" + QByteArray::number(i) + ">A>B>C>D\r\n";
        }
        QList<int> first19;
        for (int i = 1; i <= 19; ++i) {
            first19 << i;
        }
        QTest::addRow("25 lines give questions 1 to 19") << long25 << first19 << QStringList{"Q1", "A", "B", "C", "D"};
        // The cut comes before the split into fields: "Q>" and 250 letters make 252 characters,
        // the next '>' is number 253, and only two of the four B's fit up to 255. The fields after
        // them are gone and come out empty.
        QTest::addRow("line cut at 255 characters loses its last field")
            << QByteArray("Q>" + QByteArray(250, 'a') + ">BBBB>C>D") << QList<int>{1}
            << QStringList{"Q", QString(250, 'a'), "BB", "", ""};
    }
    void readQuestionList_numbersLines() {
        QFETCH(QByteArray, list);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, firstItem);
        auto text = dosText(list);
        const std::vector<TestItem> items = ReadQuestionList(text);
        QList<int> got;
        for (const TestItem& item : items) {
            got << item.Number;
        }
        QCOMPARE(got, numbers);
        // An empty list has no first item to look at; its row is settled by the comparison of the
        // numbers.
        if (!items.empty()) {
            QStringList fields{QString::fromStdString(items[0].Question)};
            for (const std::string& choice : items[0].Choices) {
                fields << QString::fromStdString(choice);
            }
            QCOMPARE(fields, firstItem);
        }
    }

    // The rows fix which flag writes what on which sheet. The QSO flag leaves the test block alone
    // and adds to the answer block only.
    void blocks_layOutTheFixture_data() {
        QTest::addColumn<TestFormat>("format");
        QTest::addColumn<QByteArray>("testBlock");
        QTest::addColumn<QByteArray>("answerBlock");
        const QByteArray blanked = "VVV = CQ CQ DE ______ ______ K\r\n"
                                   "R TNX FER CALL = UR RST 579 = NAME ____ = WX _____\r\n"
                                   "HW? AR\r\n";
        const QByteArray code = taviq::test::fixture("A.TMP");

        QTest::addRow("no format gives nothing") << format(false, false, false, false) << QByteArray() << QByteArray();
        QTest::addRow("question and answer")
            << format(true, false, false, false) << kQuestionAnswerTest << kQuestionAnswerKey;
        QTest::addRow("multiple choice") << format(false, true, false, false) << kMultipleChoiceTest
                                         << kMultipleChoiceKey;
        QTest::addRow("fill in the blanks: blanked text, then the code text")
            << format(false, false, true, false) << blanked << code;
        QTest::addRow("question and answer with the QSO: two empty lines and the code text")
            << format(true, false, false, true) << kQuestionAnswerTest << kQuestionAnswerKey + "\r\n\r\n" + code;
        // Both flags want the code text on the answer sheet. The copy that Fill in the Blanks
        // writes alone gives way to the one after two empty lines, so the text appears once.
        QTest::addRow("fill in the blanks with the QSO copies it once")
            << format(false, false, true, true) << blanked << "\r\n\r\n" + code;
        // Fill in the Blanks stands between the other two blocks on the test sheet, not in the
        // order of the flags. On the answer sheet the code text comes last, after both keys.
        QTest::addRow("every flag, in the order of the blocks")
            << format(true, true, true, true) << kQuestionAnswerTest + blanked + kMultipleChoiceTest
            << kQuestionAnswerKey + kMultipleChoiceKey + "\r\n\r\n" + code;
    }
    // Runs both writers on the same files, positions and generator, as one sheet pair needs. An
    // empty return string means success, so the comparison with std::string() also shows the
    // message when a writer fails.
    void blocks_layOutTheFixture() {
        QFETCH(TestFormat, format);
        QFETCH(QByteArray, testBlock);
        QFETCH(QByteArray, answerBlock);
        TestWorkTexts files =
            TestWorkTexts(TestDirectory(taviq::test::toPath(taviq::test::fixturePath("written_tests"))).workFiles('A'));
        // One value for each of the three questions. Formats without Multiple Choice leave the
        // text independent of the drawing, so the same script serves every row.
        common::Random random = taviq::test::randomDrawing({2, 0, 3});
        ChoicePositions positions;
        std::string test, answer;
        QCOMPARE(WriteTestSheetBlocks(test, format, files, positions, random), std::string());
        QCOMPARE(WriteAnswerSheetBlocks(answer, format, files, positions, random), std::string());
        QCOMPARE(bytesOf(test), testBlock);
        QCOMPARE(bytesOf(answer), answerBlock);
    }

    // Each format asks for just the work files it copies from. A missing file that the chosen
    // flags do not need must not make a writer fail.
    void blocks_failWhenAWorkFileIsMissing_data() {
        QTest::addColumn<TestFormat>("format");
        QTest::addColumn<bool>("testFails");
        QTest::addColumn<bool>("answerFails");
        // The folder holds only A.TML; the blanked text and the code text are missing.
        QTest::addRow("question and answer needs only the list") << format(true, false, false, false) << false << false;
        QTest::addRow("multiple choice needs only the list") << format(false, true, false, false) << false << false;
        QTest::addRow("fill in the blanks needs both texts") << format(false, false, true, false) << true << true;
        // The two sheets can differ in outcome: the test sheet is complete with the list, while
        // the answer sheet fails for want of A.TMP.
        QTest::addRow("QSO on answer sheets needs the code text") << format(true, false, false, true) << false << true;
        QTest::addRow("no format needs nothing") << format(false, false, false, false) << false << false;
    }
    void blocks_failWhenAWorkFileIsMissing() {
        QFETCH(TestFormat, format);
        QFETCH(bool, testFails);
        QFETCH(bool, answerFails);
        QTemporaryDir dir;
        taviq::test::copyFixtures(dir, {"A.TML"});
        TestWorkTexts files = TestWorkTexts(TestDirectory(taviq::test::toPath(dir.path())).workFiles('A'));
        common::Random random(1u);
        ChoicePositions positions;
        std::string sheet;
        // A writer reports failure as a non-empty message, so the negated empty() is the failure
        // flag. Only the outcome counts here, which is why both calls may append to the same
        // string.
        QCOMPARE(!WriteTestSheetBlocks(sheet, format, files, positions, random).empty(), testFails);
        QCOMPARE(!WriteAnswerSheetBlocks(sheet, format, files, positions, random).empty(), answerFails);
    }

    void blocks_withoutQuestions_leaveOnlyTheTexts() {
        // A QSO without '#' references writes an empty question list.
        QTemporaryDir dir;
        taviq::test::copyFixtures(dir, {"A.TMQ", "A.TMP"});
        taviq::test::writeBytes(dir.filePath("A.TML"), QByteArray());
        TestWorkTexts files = TestWorkTexts(TestDirectory(taviq::test::toPath(dir.path())).workFiles('A'));
        common::Random random(1u);
        ChoicePositions positions;
        std::string test, answer;
        // The three formats are all on, yet the two that depend on questions must add nothing, not
        // even an empty line.
        QCOMPARE(WriteTestSheetBlocks(test, format(true, true, true, false), files, positions, random), std::string());
        // Fill in the Blanks is left out here because it would copy the code text; what remains
        // are the two keys, and both must be empty.
        QCOMPARE(WriteAnswerSheetBlocks(answer, format(true, true, false, false), files, positions, random),
                 std::string());
        // The blanked text is followed by one line end of its own, which separates it from
        // whatever the sheet has next.
        QCOMPARE(bytesOf(test), taviq::test::fixture("A.TMQ") + "\r\n");
        QCOMPARE(bytesOf(answer), QByteArray());
    }

    // A template with two markers writes the choice block twice, each time with a new drawing into
    // the same positions. The key can match only one of them, and that is the later one.
    void multipleChoice_answerSheetFollowsTheLastDrawing() {
        auto list = dosText(taviq::test::fixture("A.TML"));
        const std::vector<TestItem> items = ReadQuestionList(list);
        common::Random random(7u);
        random.seed();
        ChoicePositions positions;
        std::string first, second, key;
        WriteMultipleChoiceTest(first, items, positions, random);
        WriteMultipleChoiceTest(second, items, positions, random);
        WriteMultipleChoiceKey(key, items, positions, random);
        // If both drawings were equal, the key would fit either block and the comparison below
        // would not tell the last from the first.
        QVERIFY(first != second);
        const std::string letters = lettersOfAnswers(second, items);
        QCOMPARE(bytesOf(key), QByteArray(" 1) CALL\t") + letters[0] + "\r\n\r\n 2) NAME\t" + letters[1] +
                                   "\r\n\r\n 3) WX\t" + letters[2] + "\r\n\r\n");
    }

    // With no test block written, the positions are still empty, so the first key has to draw them
    // itself. The second must reuse them, or two keys on one answer sheet would contradict each
    // other.
    void multipleChoice_keyWithoutTestSheet_keepsItsLettersAtASecondMarker() {
        auto list = dosText(taviq::test::fixture("A.TML"));
        const std::vector<TestItem> items = ReadQuestionList(list);
        common::Random random(3u);
        random.seed();
        ChoicePositions positions;
        std::string first, second;
        WriteMultipleChoiceKey(first, items, positions, random);
        WriteMultipleChoiceKey(second, items, positions, random);
        QCOMPARE(bytesOf(second), bytesOf(first));
    }

    // Counts where the answer lands over many sheets. The wrong choices have texts that differ
    // from "right", so the letter of the answer can be found in each block.
    void multipleChoice_spreadsTheAnswerEvenlyOverTheLetters() {
        const std::vector<TestItem> items(19, TestItem{1, "Q", {"right", "w1", "w2", "w3"}});
        common::Random random(2024u);
        random.seed();
        std::array<int, 4> counts{};
        constexpr int kSheets = 400;
        for (int sheet = 0; sheet < kSheets; ++sheet) {
            std::vector<TestItem> numbered = items;
            for (std::size_t i = 0; i < numbered.size(); ++i) {
                // The copies all start with number 1. They need the numbers 1 to 19, because the
                // letter is looked up by number and all questions have the same text.
                numbered[i].Number = static_cast<int>(i) + 1;
            }
            // New for each sheet, so no sheet can take over the positions of the one before.
            ChoicePositions positions;
            std::string block;
            WriteMultipleChoiceTest(block, numbered, positions, random);
            for (const char letter : lettersOfAnswers(block, numbered)) {
                // at() throws for a letter outside A to D instead of counting it elsewhere.
                ++counts.at(static_cast<std::size_t>(letter - 'A'));
            }
        }
        // 400 sheets of 19 questions give 7600 answers, or 1900 for each letter. A count must lie
        // strictly between 1710 and 2090; the margin of 190 is about five standard deviations of
        // an even drawing, so chance alone hardly ever exceeds it.
        const int total = kSheets * 19;
        for (const int count : counts) {
            QVERIFY2(count > total / 4 * 0.9 && count < total / 4 * 1.1, qPrintable(QString::number(count)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSheetBlocks)
#include "test_sheet_blocks.moc"
