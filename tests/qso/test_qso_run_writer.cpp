// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/qso_writer.h"
#include "settings/settings.h"
#include "support/bytes_of.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>

namespace settings = taviq::settings;
namespace fs = std::filesystem;
using namespace taviq;
using namespace taviq::qso;
using namespace taviq::test;

namespace {

std::string repeated(const std::string& word, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += word;
    }
    return s;
}

// Text is what a QSO sends, testText and answers are what test mode writes to its work files.
// Without answers the four strings stay empty, and such a section gets no line in the answers
// file.
std::unique_ptr<script::PhraseSection> section(std::string title, std::string text, std::string testText,
                                               std::array<std::string, 4> answers = {}) {
    auto s = std::make_unique<script::PhraseSection>();
    s->Title = std::move(title);
    s->Text = std::move(text);
    s->TestText = std::move(testText);
    s->Answers = std::move(answers);
    return s;
}

} // namespace

class TestQsoRunWriter : public QObject {
    Q_OBJECT

private slots:
    // The column counts what already stands on the line. After a break the expected value is left
    // as a sum: the length with the inserted CR LF, less the position of the break counted from 1.
    // That is one more than the number of characters on the new line, and these rows hold the
    // writer to exactly that count.
    void writeWrapped_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("columnIn");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("columnOut");

        QTest::addRow("short text adds to the column") << QByteArray("CQ CQ") << 10 << QByteArray("CQ CQ") << 15;
        QTest::addRow("exactly 80 columns, no break")
            << QByteArray("0123456789") << 70 << QByteArray("0123456789") << 80;
        // Twelve letters and a blank: blanks at 13, 26, ..., 78, 91; the last one at or before 80 is at 78.
        const std::string words = repeated("ABCDEFGHIJKL ", 7) + "ABCDEFGHI";
        // With the CR LF the text is 102 long and the break is at 78, so the column is 24,
        // although 23 characters follow the break. The blank itself moves to the new line and is
        // not dropped.
        QTest::addRow("100 characters broken at the last blank before 81")
            << bytesOf(words) << 0 << bytesOf(words.substr(0, 77) + "\r\n" + words.substr(77)) << 100 + 2 - 78;
        const std::string solid(100, 'X');
        // 80 characters fit when the text ends there, as the row for exactly 80 shows, but a hard
        // cut leaves only 79 on the line. The column is 102 - 80 = 22 for the 21 characters left.
        QTest::addRow("no blank: cut hard, 79 characters on the line")
            << bytesOf(solid) << 0 << bytesOf(std::string(79, 'X') + "\r\n" + std::string(21, 'X')) << 102 - 80;
        // At column 75 there is room for 5. The blanks in the text are at 1, 4 and 10, so the
        // break comes at 4 and the column is 11 + 2 - 4 = 9.
        QTest::addRow("continuing a line: break at a blank within the room left")
            << QByteArray(" DE G4ABC K") << 75 << QByteArray(" DE\r\n G4ABC K") << 13 - 4;
        // With room for 5 and no blank among them, 4 letters stay on the line and 6 move on; the
        // column is 10 + 2 - 5 = 7.
        QTest::addRow("no blank within the room left")
            << QByteArray("ABCDEFGHIJ") << 75 << QByteArray("ABCD\r\nEFGHIJ") << 12 - 5;
        QTest::addRow("@ starts a line of its own and ends it")
            << QByteArray("UR RST 599 @18,10 HR") << 30 << QByteArray("UR RST 599 \r\n@18,10 HR\r\n") << 0;
        QTest::addRow("@ at the start") << QByteArray("@20,15") << 40 << QByteArray("\r\n@20,15\r\n") << 0;
        const std::string longAt = "HR " + repeated("WX FINE ", 11) + "@5,5";
        // The text is 95 characters long with its @ at index 91. Two breaks are inserted, one at
        // the blank at 78 and one before the @, which gives 95 + 4 - 78 = 21. The column keeps
        // this value although a CR LF ends the text; only the @ rows that need no wrapping return
        // to 0.
        QTest::addRow("@ with a long text: one break only, column from the length")
            << bytesOf(longAt) << 0
            << bytesOf(longAt.substr(0, 77) + "\r\n" + longAt.substr(77, 14) + "\r\n" + longAt.substr(91) + "\r\n")
            << static_cast<int>(longAt.size()) + 4 - 78;
        // At column 100 the room left is 80 - 100 = -20, so the break comes before the first
        // character. Taking the negative room from the length of 4 gives 24, not 2.
        QTest::addRow("after an overlong line the next text starts a new line")
            << QByteArray("HI") << 100 << QByteArray("\r\nHI") << 4 + 20;
        const std::string overlong = repeated("ABCDEFGHIJKL ", 14); // 182 characters
        // 105 characters follow the break, well over 80, and they stay on one line. The column
        // becomes 182 + 2 - 78 = 106, so it is the next text that starts a new line.
        QTest::addRow("the part after the break is not broken again")
            << bytesOf(overlong) << 0 << bytesOf(overlong.substr(0, 77) + "\r\n" + overlong.substr(77)) << 182 + 2 - 78;
        const std::string full = "AB@" + std::string(252, 'C');
        // The text fills 255 characters already. The CR LF before the @ pushes two Cs out and the
        // CR LF of the wrapping two more, so 74 + 174 = 248 of the 252 Cs remain. The last CR LF
        // comes on top of the 255.
        QTest::addRow("the inserted break pushes the last characters of 255 out")
            << bytesOf(full) << 0
            << bytesOf("AB\r\n@" + std::string(79 - 5, 'C') + "\r\n" + std::string(255 - 81, 'C') + "\r\n") << 255 - 80;
    }

    void writeWrapped() {
        QFETCH(QByteArray, text);
        QFETCH(int, columnIn);
        QFETCH(QByteArray, expected);
        QFETCH(int, columnOut);
        StringWriter out;
        int column = columnIn;
        // column goes in as the state of the line and comes back updated; a caller passes the same
        // variable on from one text to the next.
        WriteWrapped(text.toStdString(), out, column);
        QCOMPARE(bytesOf(out.bytes()), expected);
        QCOMPARE(column, columnOut);
    }

    // The first section has 23 characters and the second 60, which makes 83. From column 23 there
    // is room for 57, and the second section's last blank is at 57, so the break falls before the
    // final 599, after 79 characters of the joined text. This works only if the column is carried
    // from section to section. The null pointer means that no work files are written.
    void writeQso_joinsSectionsAndBreaksOncePerSection() {
        script::PhraseList sections;
        sections.push_back(section("CQ", "CQ CQ CQ DE G4ABC G4ABC", ""));
        sections.push_back(section("RST", repeated(" UR RST 599 599", 4), ""));
        sections.push_back(section("END", " +", ""));
        StringWriter out;
        WriteQso(sections, out, nullptr);
        const std::string joined = "CQ CQ CQ DE G4ABC G4ABC" + repeated(" UR RST 599 599", 4);
        // The second section passes column 80 and is broken at its last blank before it;
        // the third follows on the new line.
        QCOMPARE(bytesOf(out.bytes()), bytesOf(joined.substr(0, 79) + "\r\n" + joined.substr(79) + " +"));
    }

    // Each section goes three ways: Text to the output, TestText to the second file, and the title
    // with its four answers, joined by >, to the first. The CQ section has no answers and so
    // leaves no line there. Blanks at the end of an answer, as in JOHN, are kept.
    void writeQso_testMode_writesTheWorkFiles() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        // Both files exist beforehand with other text, so a writer that appended to them would
        // fail the comparisons below.
        writeBytes(folder / "b.tml", "left over from an earlier run\r\n");
        writeBytes(folder / "B.TMQ", "left over too\r\n");
        script::PhraseList sections;
        sections.push_back(section("CQ", "CQ DE G4ABC", "CQ DE G4ABC"));
        sections.push_back(section("RST", " UR RST 579", " UR RST ___", {"579", "599", "449", "339"}));
        sections.push_back(section("NAME", " NAME JOHN HR", " NAME ____ HR", {"JOHN ", "PETE ", "BILL ", "ALAN "}));
        TestWorkFiles files{folder / "b.tml", folder / "B.TMQ", {}};
        StringWriter out;
        WriteQso(sections, out, &files);
        QCOMPARE(files.error, std::string());
        QCOMPARE(bytesOf(out.bytes()), QByteArray("CQ DE G4ABC UR RST 579 NAME JOHN HR"));
        QCOMPARE(readBytes(folder / "B.TMQ"), QByteArray("CQ DE G4ABC UR RST ___ NAME ____ HR"));
        QCOMPARE(readBytes(folder / "b.tml"), QByteArray("RST>579>599>449>339\r\nNAME>JOHN >PETE >BILL >ALAN \r\n"));
    }

    // A work file that cannot be created is reported through files.error, not by an exception, and
    // the QSO itself still reaches the output complete.
    void writeQso_testMode_reportsAFolderThatIsGone() {
        script::PhraseList sections;
        sections.push_back(section("RST", "UR RST 579", "UR RST ___", {"579", "599", "449", "339"}));
        TestWorkFiles files{"/nonexistent/folder/A.TML", "/nonexistent/folder/A.TMQ", {}};
        StringWriter out;
        WriteQso(sections, out, &files);
        QVERIFY(files.error.find("A.TMQ") != std::string::npos);
        QCOMPARE(bytesOf(out.bytes()), QByteArray("UR RST 579"));
    }

    // The characters come out in the order of their codes, not as given: * is 42, + 43, 0 48, ? 63
    // and A 65. The listed range runs from 33 to 95, which leaves out the blank (32), a (97) and ~
    // (126).
    void missingWarning_data() {
        QTest::addColumn<QByteArray>("missing");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("K and Q") << QByteArray("QK") << QByteArray("\r\n@Not in this QSO: K Q \r\n");
        QTest::addRow("code order, prosigns first")
            << QByteArray("?+A*0") << QByteArray("\r\n@Not in this QSO: * + 0 ? A \r\n");
        QTest::addRow("only ! to _ are listed") << QByteArray("a K~") << QByteArray("\r\n@Not in this QSO: K \r\n");
    }

    void missingWarning() {
        QFETCH(QByteArray, missing);
        QFETCH(QByteArray, expected);
        StringWriter out;
        WriteMissingWarning(common::CharSet::of(missing.toStdString()), out);
        QCOMPARE(bytesOf(out.bytes()), expected);
    }

    // The two speeds differ so that a swap would show: the character speed comes first, then the
    // code speed. The speed line and the end of the QSO are compared as one text, so a CR LF too
    // many or too few in either one fails.
    void speedLineAndQsoEnd() {
        settings::ProgramSettings settings;
        settings.CharacterSpeed.setPosition(18);
        settings.CodeSpeed.setPosition(10);
        StringWriter out;
        WriteSpeedLine(out, settings);
        WriteQsoEnd(out);
        QCOMPARE(bytesOf(out.bytes()), QByteArray("@18,10\r\n\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestQsoRunWriter)
#include "test_qso_run_writer.moc"
