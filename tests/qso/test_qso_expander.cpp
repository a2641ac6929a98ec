// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/qso_expander.h"
#include "support/dos_lines.h"
#include "support/test_paths.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace taviq;
using common::CharSet;
using common::DosText;
using common::Random;
using script::PhraseList;
using script::PhraseSection;
using script::Topic;
using script::TopicList;
using test::dosLines;

namespace {

// Latin-1 turns each byte into the one character with the same code, so script bytes of 128 and
// more survive and positions in the QString equal positions in the text. Passing the size keeps
// NUL bytes, where a plain char pointer would stop at the first one.
QString str(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
// Serves the failure messages that show a text as hex, since placeholder bytes and control
// characters would not be readable.
QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Distractors left out become "-", which then shows up in the wrong answers of a test: "#LONG
// #RST" gives "- 599" because LONG has none of its own.
Topic topic(const char* name, const char* value, std::array<std::string, 3> distractors = {"-", "-", "-"}) {
    Topic t;
    t.Name = name;
    t.Value = value;
    t.LineCount = 4;
    t.Distractors = std::move(distractors);
    return t;
}

// Topics with known values, so that the expansion of a line is exact.
TopicList knownTopics() {
    // The order is part of the tests. The first NAME must come before the second, since ">NAME"
    // and ">NAM" are expected to give JOHN, and it must be the first entry, since a marker with no
    // name takes the first topic. LOOP must come before LONG, because the cut names ">LO" and ">L"
    // in the self-reference row have to find LOOP again.
    return {
        topic("NAME", "JOHN", {"PETE", "BILL", "JIM"}),
        topic("NAME", "SECOND"),
        topic("RST", "579", {"599", "449", "339"}),
        topic("QTH", "LEEDS", {"YORK", "HULL", "BATH"}),
        topic("OTHER", "MY NAME IS >NAME"),
        topic("EMPTY", ""),
        topic("BAD", "[topic error]", {"[topic error]", "[topic error]", "[topic error]"}),
        topic("LOOP", "X>LOOP"),
        topic("LONG", std::string(80, 'L').c_str()),
    };
}

// One attempt as the QSO run makes it: phrase sections, topics, expansion.
struct Attempt {
    // Members are initialised in the order of this list, whatever the constructor writes. The file
    // is kept beside the sections because both loading and expansion work on it.
    DosText phraseFile;
    PhraseList sections;
    TopicList topics;
    // Goes in as the required characters and comes out as those the expansion did not manage to
    // place, so the tests read it afterwards.
    CharSet missing;
    Random random;

    // The parameter knownTopics hides the function of that name inside the constructor.
    Attempt(const QByteArray& phrases, TopicList knownTopics, std::uint32_t seed, const QByteArray& required = {},
            std::optional<char> testLetter = std::nullopt)
        : phraseFile(phrases.toStdString()), topics(std::move(knownTopics)),
          missing(CharSet::of(required.toStdString())), random(seed) {
        // The calls depend on each other: the generator is seeded before loading, because loading
        // is given it too, and the sections must exist before they are expanded. The line of each
        // section is drawn during expansion, not during loading, as the draw-order test shows by
        // copying the generator between the two calls.
        random.seed();
        sections = script::LoadPhraseSections(phraseFile, 9, random);
        qso::ExpandQso(sections, topics, phraseFile, testLetter, missing, random);
    }

    // The index counts in list order, not file order: with [20:1 S] written before [10:1 F],
    // text(0) belongs to section 10. An index past the end throws instead of reading outside the
    // list.
    QString text(std::size_t i) const { return str(sections.at(i)->Text); }
};

// The expansion of a single-section file holding one phrase line.
Attempt expandLine(const QByteArray& line, std::uint32_t seed, const QByteArray& required = {},
                   std::optional<char> testLetter = std::nullopt, TopicList topics = knownTopics()) {
    // An engaged testLetter from A to Z switches test mode on, which is what fills the answers.
    // Without it they stay empty, though answer references are still blanked in the test text.
    return Attempt(dosLines({"[1:1 LINE]", line}), std::move(topics), seed, required, testLetter);
}

// Placeholders are single bytes of 128 plus a digit or capital letter, such as 0xB0 for 0 and 0xC1
// for A. One found in a finished text is a character that was not drawn.
bool holdsPlaceholder(const std::string& text) {
    return std::any_of(text.begin(), text.end(), qso::IsPlaceholder);
}

} // namespace

// Checks the expansion of phrase sections by comparing the text, the blanked test text, the four
// answers and the characters still missing. Each slot whose name ends in _data supplies the rows
// for the slot named without that ending. Since the results are random, the tests either use lines
// with one possible outcome, match a pattern over a range of fixed seeds, or run a second
// generator in step and compare its state at the end. The fixed seeds make each run repeat the
// same draws.
class TestQsoExpander : public QObject {
    Q_OBJECT

private slots:
    // The answers column holds the right answer first and then the three wrong ones, built from
    // the distractors with the same index. A row outside test mode expects four empty strings.
    void references_areFilledWithTopicValues_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("testText");
        QTest::addColumn<QStringList>("answers");

        // Four entries, because the comparison covers all answer slots and not just the first.
        const QStringList none{"", "", "", ""};
        QTest::addRow("plain reference") << QByteArray("HELLO >NAME OM") << false << "HELLO JOHN OM"
                                         << "HELLO JOHN OM" << none;
        QTest::addRow("same topic, same value") << QByteArray(">NAME >NAME") << false << "JOHN JOHN"
                                                << "JOHN JOHN" << none;
        QTest::addRow("lower-case line") << QByteArray("hello >name") << false << "HELLO JOHN"
                                         << "HELLO JOHN" << none;
        QTest::addRow("answer in a QSO is blanked in the test text only")
            << QByteArray("UR RST IS #RST") << false << "UR RST IS 579"
            << "UR RST IS ___" << none;
        QTest::addRow("answer in a test") << QByteArray("UR RST IS #RST") << true << "UR RST IS 579"
                                          << "UR RST IS ___" << QStringList{"579", "599", "449", "339"};
        // Both answer references feed one answer string. JOHN is followed by a blank and more
        // text, so it adds "JOHN ", and LEEDS adds "LEEDS " for the same reason, which leaves a
        // blank at the end. The first distractors of both topics join to "PETE YORK ".
        QTest::addRow("answer followed by a blank and more text takes a blank")
            << QByteArray("NAME #NAME #QTH HR") << true << "NAME JOHN LEEDS HR"
            << "NAME ____ _____ HR" << QStringList{"JOHN LEEDS ", "PETE YORK ", "BILL HULL ", "JIM BATH "};
        QTest::addRow("answer at the end of the line takes no blank")
            << QByteArray("NAME #NAME #QTH") << true << "NAME JOHN LEEDS"
            << "NAME ____ _____" << QStringList{"JOHN LEEDS", "PETE YORK", "BILL HULL", "JIM BATH"};
        // With no blank between the references the values run together, and the test text gets one
        // underscore for each character: 4 for JOHN and 5 for LEEDS make 9.
        QTest::addRow("answer followed by a marker takes no blank")
            << QByteArray("#NAME#QTH") << true << "JOHNLEEDS"
            << "_________" << QStringList{"JOHNLEEDS", "PETEYORK", "BILLHULL", "JIMBATH"};
        // The answer takes a blank here although the text has none at that place: the text reads
        // JOHNLEEDS while the answer is "JOHN ". The plain reference stays readable in the test
        // text.
        QTest::addRow("answer followed by a plain reference takes a blank")
            << QByteArray("#NAME>QTH X") << true << "JOHNLEEDS X"
            << "____LEEDS X" << QStringList{"JOHN ", "PETE ", "BILL ", "JIM "};
        QTest::addRow("beginning of a name finds the first topic") << QByteArray(">NAM") << false << "JOHN"
                                                                   << "JOHN" << none;
        QTest::addRow("marker before a blank takes the first topic") << QByteArray("> X") << false << "JOHN X"
                                                                     << "JOHN X" << none;
        QTest::addRow("marker at the end stays") << QByteArray("HI >NAME >") << false << "HI JOHN >"
                                                 << "HI JOHN >" << none;
        QTest::addRow("value holding a reference is expanded in turn")
            << QByteArray("OP: >OTHER") << false << "OP: MY NAME IS JOHN"
            << "OP: MY NAME IS JOHN" << none;
        // An empty value adds nothing to the answer, not even the blank that follows a filled one.
        QTest::addRow("empty answer value is no answer") << QByteArray("A#EMPTY B") << true << "A B"
                                                         << "A B" << none;
        QTest::addRow("topic error is inserted like a value") << QByteArray("IS >BAD") << false << "IS [topic error]"
                                                              << "IS [topic error]" << none;
        // Each round puts one more X before the reference: 2 + 248 X + ">LOOP" is exactly 255. The
        // next rounds push the name over the limit, leaving ">LOO", ">LO", ">L" and at last ">".
        // The shortened names still find LOOP, but a marker at the end stays, so the growth stops
        // at 2 + 252 + 1 = 255.
        const QString grown = "A " + QString(252, 'X') + ">";
        QTest::addRow("topic referring to itself grows to 255 characters")
            << QByteArray("A >LOOP") << false << grown << grown << none;
        // Three full values with their blanks take 3 * 81 = 243 characters, which leaves 12 of the
        // fourth.
        QTest::addRow("text is cut at 255 characters")
            << QByteArray(">LONG >LONG >LONG >LONG") << false
            << QString(80, 'L') + " " + QString(80, 'L') + " " + QString(80, 'L') + " " + QString(12, 'L')
            << QString(80, 'L') + " " + QString(80, 'L') + " " + QString(80, 'L') + " " + QString(12, 'L') << none;
        // The right answer is already full with the 80 characters of LONG, so the blank and 579
        // are dropped from it. The wrong ones start with "-" and have room for the second part.
        // The text itself has its own, larger limit and keeps 579.
        QTest::addRow("answers are cut at 80 characters")
            << QByteArray("#LONG #RST") << true << QString(80, 'L') + " 579" << QString(80, '_') + " ___"
            << QStringList{QString(80, 'L'), "- 599", "- 449", "- 339"};
    }
    void references_areFilledWithTopicValues() {
        QFETCH(QByteArray, line);
        QFETCH(bool, testMode);
        QFETCH(QString, text);
        QFETCH(QString, testText);
        QFETCH(QStringList, answers);
        // These lines have one possible outcome, so the seed does not matter.
        const Attempt attempt = expandLine(line, 1, {}, testMode ? std::optional<char>('A') : std::nullopt);
        const PhraseSection& section = *attempt.sections.at(0);
        QCOMPARE(str(section.Text), text);
        QCOMPARE(str(section.TestText), testText);
        QStringList got;
        for (const std::string& answer : section.Answers) {
            got << str(answer);
        }
        QCOMPARE(got, answers);
    }

    // The letter is checked by its value and not just by its presence: an optional holding 'a' or
    // '1' counts as no test.
    void onlyLettersAToZ_switchOnTestMode_data() {
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("testMode");
        QTest::addRow("A") << 'A' << true;
        QTest::addRow("Z") << 'Z' << true;
        QTest::addRow("lower case") << 'a' << false;
        QTest::addRow("digit") << '1' << false;
    }
    void onlyLettersAToZ_switchOnTestMode() {
        QFETCH(char, letter);
        QFETCH(bool, testMode);
        const Attempt attempt = expandLine("UR RST IS #RST", 1, {}, letter);
        // The line holds an answer reference, so an empty first answer can be told apart from a
        // line that had nothing to ask.
        QCOMPARE(attempt.sections.at(0)->Answers[0].empty(), !testMode);
    }

    // A name that finds no topic is a pattern of random letters and digits.
    void patterns_giveRandomCharacters_data() {
        // The pattern states what each draw may give. The mustOccur texts have to turn up at least
        // once over all seeds, which proves that the ends of a range are reached.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("mustOccur");

        // A placeholder names the top of its range: Z gives A to Z, 9 gives 0 to 9, C gives A to
        // C.
        QTest::addRow("letter, digit and two letters") << QByteArray(">Z9ZZ") << "[A-Z][0-9][A-Z]{2}" << QStringList{};
        // 5 stands for the six values 0 to 5, but a 0 at the start of a word is turned into 1, so
        // 1 can come from two draws.
        QTest::addRow("digit at the start of a word is never 0")
            << QByteArray("X >5") << "X [1-5]" << QStringList{"X 1", "X 2", "X 3", "X 4", "X 5"};
        QTest::addRow("digit inside a word may be 0") << QByteArray("AB>5") << "AB[0-5]" << QStringList{"AB0", "AB5"};
        // The comma does not begin a new word, so the second digit may be 0 while the first may
        // not.
        QTest::addRow("other characters stand for themselves") << QByteArray(">9,9") << "[1-9],[0-9]" << QStringList{};
        QTest::addRow("letter range from A") << QByteArray(">C") << "[A-C]" << QStringList{"A", "B", "C"};
        QTest::addRow("A and 0 have one choice") << QByteArray("X>A0 X>0") << "XA0 X0" << QStringList{"XA0 X0"};
        QTest::addRow("0 at the start of the line") << QByteArray(">0") << "1" << QStringList{"1"};
        QTest::addRow("lower-case pattern") << QByteArray(">z9") << "[A-Z][0-9]" << QStringList{};
        // QHT is not the beginning of a topic name, so it is read as a pattern of three letters
        // with the ranges A to Q, A to H and A to T.
        QTest::addRow("misspelt topic name") << QByteArray(">QHT") << "[A-Q][A-H][A-T]" << QStringList{};
        QTest::addRow("script byte 128 + A is a placeholder")
            << QByteArray("X\xC1 \xC3") << "XA [A-C]" << QStringList{"XA A", "XA C"};
        QTest::addRow("script byte 128 + 0 follows the leading-zero rule")
            << QByteArray("\xB0 X\xB0") << "1 X0" << QStringList{"1 X0"};
        // 0xBA is one past the byte for 9, 0xC0 one before the byte for A and 0xDB one past the
        // byte for Z, so the row checks the edges of both placeholder ranges.
        QTest::addRow("other bytes of 128 and more stay")
            << QByteArray("\xE0\xFF\x80\xBA\xC0\xDB") << QString::fromLatin1("\xE0\xFF\x80\xBA\xC0\xDB")
            << QStringList{};
    }
    void patterns_giveRandomCharacters() {
        QFETCH(QByteArray, line);
        QFETCH(QString, pattern);
        QFETCH(QStringList, mustOccur);
        const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern));
        QSet<QString> seen;
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            // The list holds WX alone, so that no name in the rows is the beginning of a topic
            // name and each one is treated as a pattern.
            const Attempt attempt = expandLine(line, seed, {}, std::nullopt, TopicList{topic("WX", "SUNNY")});
            const QString text = attempt.text(0);
            QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
            seen.insert(text);
        }
        for (const QString& text : mustOccur) {
            QVERIFY2(seen.contains(text), qPrintable(text));
        }
    }

    // The placeholders are filled with the lowest required characters still missing, in list
    // order, before any is left to chance.
    void steering_fillsMissingCharactersFirst_data() {
        QTest::addColumn<QByteArray>("phrases");
        QTest::addColumn<QByteArray>("required");
        QTest::addColumn<QStringList>("texts"); // patterns, in list order
        QTest::addColumn<QString>("stillMissing");

        // The first Z takes J, the lowest missing letter, as 0 is outside its range. The 9 takes
        // 0, which may stay because it stands inside a word. The next Z takes Q, and the last one
        // is left to chance.
        QTest::addRow("J, Q and 0 missing")
            << dosLines({"[1:1 A]", ">Z9ZZ"}) << QByteArray("JQ0") << QStringList{"J0Q[A-Z]"} << "";
        QTest::addRow("characters in the text are not missing")
            << dosLines({"[1:1 A]", "JAM >Z"}) << QByteArray("JM") << QStringList{"JAM [A-Z]"} << "";
        // P reaches only from A to P and cannot give Q, so it is drawn at random and the following
        // placeholder takes the Q.
        QTest::addRow("first placeholder whose range reaches Q")
            << dosLines({"[1:1 A]", "HI >P >Q >Z"}) << QByteArray("Q") << QStringList{"HI [A-P] Q [A-Z]"} << "";
        QTest::addRow("0 at the start of a word becomes 1 and stays missing")
            << dosLines({"[1:1 A]", "X >9"}) << QByteArray("0") << QStringList{"X 1"} << "0";
        QTest::addRow("0 inside a word is taken")
            << dosLines({"[1:1 A]", "X >9 A>9"}) << QByteArray("0") << QStringList{"X 1 A0"} << "";
        // The 0 is picked as the lowest missing digit and then turned into 1 at the start of the
        // word. What leaves the set is the character that ends up in the text, so 1 goes and 0
        // remains.
        QTest::addRow("1 given for a taken 0 leaves the set instead of 0")
            << dosLines({"[1:1 A]", "X >9"}) << QByteArray("01") << QStringList{"X 1"} << "0";
        QTest::addRow("0 is taken again while it is missing")
            << dosLines({"[1:1 A]", "X >9 >9 A>9"}) << QByteArray("0") << QStringList{"X 1 1 A0"} << "";
        // Section 10 is filled before section 20 although it stands later in the file, so F gets A
        // and S gets B.
        QTest::addRow("list order, not file order")
            << dosLines({"[20:1 S]", "S>Z", "[10:1 F]", "F>Z"}) << QByteArray("AB") << QStringList{"FA", "SB"} << "";
        QTest::addRow("lowest missing character first")
            << dosLines({"[1:1 A]", "X>9>9>9"}) << QByteArray("975") << QStringList{"X579"} << "";
        QTest::addRow("range too short for the missing letter")
            << dosLines({"[1:1 A]", ">C>C"}) << QByteArray("Z") << QStringList{"[A-C]{2}"} << "Z";
        // No placeholder can give these characters. The set lists its members in ascending order,
        // hence "/?" for the required "?/".
        QTest::addRow("only other characters missing")
            << dosLines({"[1:1 A]", ">9"}) << QByteArray("?/") << QStringList{"[1-9]"} << "/?";
        // Section 1 has no lines and becomes "[error]", yet its bracket stays missing, while the X
        // of section 2 is struck off.
        QTest::addRow("error text does not count")
            << dosLines({"[1:1 A]", "[2:1 B]", "X"}) << QByteArray("[X") << QStringList{"\\[error\\]", "X"} << "[";
        // The counterpart to the row above: this text comes from a topic value, so its bracket is
        // struck off and only Z remains.
        QTest::addRow("topic error text counts")
            << dosLines({"[1:1 A]", ">BAD"}) << QByteArray("[Z") << QStringList{"\\[topic error\\]"} << "Z";
    }
    void steering_fillsMissingCharactersFirst() {
        QFETCH(QByteArray, phrases);
        QFETCH(QByteArray, required);
        QFETCH(QStringList, texts);
        QFETCH(QString, stillMissing);
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const Attempt attempt(phrases, TopicList{topic("BAD", "[topic error]")}, seed, required);
            // Guards the loop below, which reads one expected pattern for each section.
            QCOMPARE(attempt.sections.size(), std::size_t(texts.size()));
            for (std::size_t i = 0; i < attempt.sections.size(); ++i) {
                const QRegularExpression expected(QRegularExpression::anchoredPattern(texts.at(qsizetype(i))));
                QVERIFY2(expected.match(attempt.text(i)).hasMatch(), qPrintable(attempt.text(i)));
            }
            QCOMPARE(str(attempt.missing.members()), stillMissing);
        }
    }

    // The range of Z includes Q, the one missing character, so the outcome is fixed whatever the
    // seed. The answer must receive the steered character and not a draw of its own.
    void steeredAnswer_isBlankedAndCollected() {
        const Attempt attempt = expandLine("IS #Z", 3, "Q", 'A');
        const PhraseSection& section = *attempt.sections.at(0);
        QCOMPARE(str(section.Text), QStringLiteral("IS Q"));
        QCOMPARE(str(section.TestText), QStringLiteral("IS _"));
        QCOMPARE(str(section.Answers[0]), QStringLiteral("Q"));
        QVERIFY(attempt.missing.empty());
    }

    // The picked line is one of the section's phrase lines; comments are passed over.
    void pickedLine_isAPhraseLineOfTheSection_data() {
        QTest::addColumn<QByteArray>("phrases");
        QTest::addColumn<QStringList>("lines");

        // The comment lines must neither be picked nor end the section, so FOUR after ";THREE"
        // still has to turn up.
        QTest::addRow("comments passed over")
            << dosLines({"[1:1 A]", ";ONE", "TWO", ";THREE", "FOUR", "[2:1 B]", "FIVE"}) << QStringList{"TWO", "FOUR"};
        QTest::addRow("empty line may be picked") << dosLines({"[1:1 A]", "", "X", "[2:1 B]"}) << QStringList{"", "X"};
        QTest::addRow("line of 200 characters kept whole")
            << dosLines({"[1:1 A]", QByteArray(200, 'W')}) << QStringList{QString(200, 'W')};
        QTest::addRow("line of 300 characters cut at 255")
            << dosLines({"[1:1 A]", QByteArray(300, 'W'), "[2:1 B]"}) << QStringList{QString(255, 'W')};
        // What follows decides the result of a section without phrase lines: another section
        // header gives "[error]", the end of the file gives an empty text, as the row after next
        // expects.
        QTest::addRow("section without lines before another")
            << dosLines({"[1:1 A]", "[2:1 B]", "X"}) << QStringList{"[error]"};
        QTest::addRow("section without lines at the end") << dosLines({"[1:1 A]", "; nothing"}) << QStringList{""};
        QTest::addRow("lone bracket picked is an error") << dosLines({"[1:1 A]", "["}) << QStringList{"[error]"};
        // Written out by hand so that TWO ends with the file and not with a line end.
        QTest::addRow("last line without line end") << QByteArray("[1:1 A]\r\nONE\r\nTWO") << QStringList{"ONE", "TWO"};
    }
    void pickedLine_isAPhraseLineOfTheSection() {
        QFETCH(QByteArray, phrases);
        QFETCH(QStringList, lines);
        QSet<QString> seen;
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            const Attempt attempt(phrases, {}, seed);
            const QString text = attempt.text(0);
            QVERIFY2(lines.contains(text), qPrintable(text));
            seen.insert(text);
        }
        // Each text seen was checked to be in the list, so equal counts mean that every listed
        // line was picked at least once. This needs the expected lines of a row to be distinct.
        QCOMPARE(seen.size(), lines.size());
    }

    // Sections 10 and 30 share the name CQ. The later one takes over the finished text, including
    // the call signs drawn for it, so drawing again from the same line would make the comparison
    // fail.
    void linkedSection_repeatsTheDrawnText() {
        const QByteArray phrases = dosLines({"[10:1 CQ]", "CQ DE >Z9ZZZ K", "CQ >Z9ZZ >Z9ZZ K", "[30:1 CQ]",
                                             "NEVER PICKED", "[40:1 QRZ]", "QRZ? >Z9ZZ"});
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const Attempt attempt(phrases, {}, seed, "", 'B');
            QCOMPARE(attempt.text(1), attempt.text(0));
            QCOMPARE(attempt.sections[1]->TestText, attempt.sections[0]->TestText);
            QVERIFY(!attempt.text(1).contains("NEVER"));
        }
    }

    // Its text is copied before the earlier section has been generated, so it stays empty;
    // it leaves the required characters alone.
    void linkedSectionFirstInTheList_staysEmpty() {
        // Section 30 comes first in the file and owns the text, but section 10 comes first in the
        // list and is the linked one. The text "UR 579 QSB" strikes off Q and R. M stays missing,
        // which shows that the linked section's own line QRM was not counted.
        const QByteArray phrases = dosLines({"[30:1 RST]", "UR #RST QSB", "[10:1 RST]", "QRM"});
        const Attempt attempt(phrases, knownTopics(), 2, "QRM", 'A');
        QCOMPARE(attempt.text(0), QString());
        QCOMPARE(attempt.sections[0]->Answers[0], std::string());
        QCOMPARE(attempt.text(1), QStringLiteral("UR 579 QSB"));
        QCOMPARE(str(attempt.missing.members()), QStringLiteral("M"));
    }

    // In a test the answer placeholders get the characters of their partners in the text.
    void answerPlaceholders_pairWithTheText() {
        // The text has drawn characters at positions 0, 2, 4 and 6. Those at 2 and 6 come from
        // answer references and make up the answer, joined by the blank that follows the first.
        // The plain ones at 0 and 4 must not be taken as partners.
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            const Attempt attempt = expandLine(">9 #Z >9 #9", seed, {}, 'A');
            const PhraseSection& section = *attempt.sections.at(0);
            const QString text = str(section.Text);
            QCOMPARE(text.size(), 7);
            QCOMPARE(str(section.Answers[0]), text.mid(2, 1) + " " + text.mid(6, 1));
            QCOMPARE(str(section.TestText), text.left(1) + " _ " + text.mid(4, 1) + " _");
        }
    }

    // A topic value may hold a reference before an answer placeholder (a script byte of
    // 128 + Z); expanding that reference moves the placeholder, and its partner follows.
    void answerPlaceholder_keepsItsPartnerWhenTheTextBeforeItChanges() {
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            // The byte 0xDA starts at position 5 of "A>BB \xDA". Expanding ">BB" into two letters
            // shortens the text by one and moves it to position 4. The answer was collected before
            // that and is not expanded, so it keeps ">BB" as written and takes just the final
            // letter from the text.
            const Attempt attempt = expandLine("#T", seed, {}, 'A', TopicList{topic("T", "A>BB \xDA")});
            const PhraseSection& section = *attempt.sections.at(0);
            const QString text = str(section.Text);
            QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern("A[AB]{2} [A-Z]")).match(text).hasMatch(),
                     qPrintable(text));
            QCOMPARE(str(section.Answers[0]), "A>BB " + text.mid(4, 1));
        }
    }

    void wrongAnswers_areFurtherDrawsOfThePattern() {
        QSet<QString> seen;
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            const Attempt attempt = expandLine("CALL #Z9ZZ", seed, {}, 'C');
            const auto& answers = attempt.sections.at(0)->Answers;
            const QRegularExpression call(QRegularExpression::anchoredPattern("[A-Z][0-9][A-Z]{2}"));
            QSet<std::string> distinct;
            for (const std::string& answer : answers) {
                QVERIFY2(call.match(str(answer)).hasMatch(), answer.c_str());
                distinct.insert(answer);
                // Collects the digit of each call sign, the right answers included, for the check
                // on 0 after the loop.
                seen.insert(str(answer).mid(1, 1));
            }
            QCOMPARE(distinct.size(), 4);
            // The right answer is the part of the text after "CALL ", which is 5 characters long.
            QCOMPARE(str(answers[0]), attempt.text(0).mid(5));
        }
        QVERIFY(seen.contains("0")); // a 0 after a letter stays 0 in a wrong answer
    }

    // In the text a 0 becomes 1 at the start of a word; in a wrong answer at the first
    // position or right after a 0.
    void wrongAnswers_leadingZeroRule() {
        int afterZero = 0;
        for (std::uint32_t seed = 0; seed < 60; ++seed) {
            const Attempt attempt = expandLine("NR #990", seed, {}, 'A');
            const QString text = attempt.text(0);
            // The last placeholder can only draw 0, and inside a word of the text it stays 0 even
            // when the digit before it is 0 as well.
            QVERIFY2(text.size() == 6 && text[3] != '0' && text[5] == '0', qPrintable(text));
            const auto& answers = attempt.sections.at(0)->Answers;
            QCOMPARE(str(answers[0]), text.mid(3));
            for (std::size_t k = 1; k < 4; ++k) {
                const std::string& wrong = answers[k];
                QCOMPARE(wrong.size(), std::size_t(3));
                QVERIFY(wrong[0] != '0');
                // Here the two rules differ: a wrong answer drawn as 4, 0, 0 becomes "401",
                // whereas the text would keep "400".
                QCOMPARE(wrong[2], wrong[1] == '0' ? '1' : '0');
                afterZero += wrong[1] == '0';
            }
        }
        // Without a case of a 0 in the middle, the loop would have checked just one half of the
        // rule.
        QVERIFY(afterZero > 0);
    }

    // #1 after a blank can only give 1: each wrong answer makes all 11 draws and keeps the last.
    void wrongAnswerEqualToAnEarlierOne_stopsAfterElevenDraws() {
        const QByteArray phrases = dosLines({"[1:1 A]", "X #1"});
        DosText file(phrases.toStdString());
        Random random(9u);
        random.seed();
        PhraseList sections = script::LoadPhraseSections(file, 1, random);
        // The copy is taken after loading, so it starts at the same state as the expansion and can
        // repeat its draws.
        Random reference = random;
        CharSet missing;
        qso::ExpandQso(sections, {}, file, 'A', missing, random);
        for (const std::string& answer : sections[0]->Answers) {
            QCOMPARE(answer, std::string("1"));
        }
        // The placeholder 1 has the two values 0 and 1, and a 0 at the first position becomes 1,
        // so each draw repeats the right answer. That makes 1 line draw, 1 text draw and 3 * 11
        // draws for the wrong answers, 35 in all. One draw more or less would leave the two states
        // different.
        reference(1); // the line
        reference(2); // the placeholder of the text
        for (int i = 0; i < 3 * 11; ++i) {
            reference(2);
        }
        QCOMPARE(random.state(), reference.state());
    }

    // First pass: one line draw per unlinked section in list order; second pass: section by
    // section, the text's placeholders from left to right, then the wrong answers.
    void randomDraws_comeInTheDocumentedOrder() {
        const QByteArray phrases = dosLines(
            {"[20:1 SECOND]", "P>9 #C", "Q>9 #C", "R>9 #C", "[10:1 FIRST]", "A>5", "B>5", "[30:1 FIRST]", "LINKED"});
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            DosText file(phrases.toStdString());
            Random random(seed);
            random.seed();
            PhraseList sections = script::LoadPhraseSections(file, 1, random);
            Random reference = random;
            CharSet missing;
            qso::ExpandQso(sections, {}, file, 'A', missing, random);

            // In list order section 10 has two lines and section 20 has three. Section 30 shares
            // its name with section 10, so it makes no draw and ends with the same text.
            const int first = reference(2);
            const int second = reference(3);
            const QString firstText = QString(QChar('A' + first)) + QChar('0' + reference(6));
            // Digit and letter are drawn in separate statements because C++ does not fix the order
            // in which the operands of + are evaluated.
            const QChar digit('0' + reference(10));
            const QChar letter('A' + reference(3));
            const QString secondText = QString(QChar('P' + second)) + digit + " " + letter;
            QCOMPARE(str(sections[0]->Text), firstText);
            QCOMPARE(str(sections[1]->Text), secondText);
            QCOMPARE(str(sections[2]->Text), firstText);
            QCOMPARE(str(sections[1]->Answers[0]), QString(letter));
            QSet<std::string> answers{sections[1]->Answers[0]};
            // Repeats the rule for wrong answers: draw until the result is new, at most 11 times,
            // then keep the last. C has just three letters, so with the right answer A and the
            // wrong answers B and C taken, the third wrong answer has to use up all 11 draws and
            // repeat one of them.
            Random wrong = reference;
            for (std::size_t k = 1; k < 4; ++k) {
                std::string drawn;
                for (int draw = 0; draw < 11; ++draw) {
                    drawn = std::string(1, char('A' + wrong(3)));
                    if (!answers.contains(drawn)) {
                        break;
                    }
                }
                QCOMPARE(sections[1]->Answers[k], drawn);
                answers.insert(drawn);
            }
            // Equal states show that the expansion made no further draw after the last wrong
            // answer.
            QCOMPARE(random.state(), wrong.state());
        }
    }

    // Scripts no checker has passed: the expansion ends, keeps its limits and lets no
    // placeholder through.
    void hostileScripts_expandSafely_data() {
        QTest::addColumn<QByteArray>("phrases");
        QTest::addColumn<QByteArray>("topics");

        QTest::addRow("topic referring to itself at its start")
            << dosLines({"[1:1 A]", "A >SELF", "[2:1 B]", "#SELF"}) << dosLines({"[SELF]", ">SELF X"});
        QTest::addRow("topics referring to each other")
            << dosLines({"[1:1 A]", "A >RING1 B", "#RING2"}) << dosLines({"[RING1]", ">RING2", "[RING2]", "#RING1"});
        QTest::addRow("first topic refers to the first topic")
            << dosLines({"[1:1 A]", ">"}) + ">>>>" << dosLines({"[FIRST]", ">>"});
        // 300 markers are more than the 255 characters a text may hold, so the line is cut as well
        // as expanded.
        QTest::addRow("line of markers") << dosLines({"[1:1 A]", QByteArray(300, '#')}) << QByteArray();
        QTest::addRow("line of patterns") << dosLines({"[1:1 A]", QByteArray(">9#Z").repeated(80)}) << QByteArray();
        // The text has 251 characters before the value, so 4 of its 20 placeholder bytes fit. The
        // answer must still come out without a placeholder, although the rest have no partner in
        // the text.
        QTest::addRow("answer value cut at the end of the text")
            << dosLines({"[1:1 A]", QByteArray(250, 'X') + " #T"}) << dosLines({"[T]", QByteArray(20, '\xC1')});
        QByteArray high;
        for (int c = 128; c < 256; ++c) {
            high += char(c);
        }
        QTest::addRow("bytes 128 to 255")
            << dosLines({"[1:1 A]", high + " #" + high + " >" + high}) << dosLines({"[" + high, high, high});
        QTest::addRow("placeholder bytes in topic values and distractors")
            << dosLines({"[1:1 A]", "#T >T"}) << dosLines({"[T]", "\xC1\xB9", "\xDA\xB0", "\xB0\xB0", "\xC5"});
        // The sizes are given because a QByteArray made from a plain literal ends at the first
        // NUL.
        QTest::addRow("NUL bytes") << dosLines({"[1:1 A]", QByteArray("\0>\0#\0", 5)})
                                   << dosLines({QByteArray("[\0]", 3), QByteArray("\0", 1)});
        QByteArray many = "[1:1 A]\r\n";
        for (int i = 0; i < 10000; ++i) {
            many += ">Z" + QByteArray::number(i % 10) + "\r\n";
        }
        QTest::addRow("10,000-line section") << many << QByteArray();
        QTest::addRow("10 MB line") << dosLines({"[1:1 A]", QByteArray(10 * 1024 * 1024, '>')})
                                    << dosLines({"[X]", QByteArray(10 * 1024 * 1024, '#')});
    }
    void hostileScripts_expandSafely() {
        QFETCH(QByteArray, phrases);
        QFETCH(QByteArray, topics);
        for (std::uint32_t seed = 0; seed < 3; ++seed) {
            DosText phraseFile(phrases.toStdString());
            DosText topicsFile(topics.toStdString());
            Random random(seed);
            random.seed();
            PhraseList sections = script::LoadPhraseSections(phraseFile, 9, random);
            const TopicList topicList = script::LoadTopics(topicsFile, random);
            // With all 36 letters and digits missing, steering is at work while the placeholders
            // are filled.
            CharSet missing = CharSet::of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            qso::ExpandQso(sections, topicList, phraseFile, 'A', missing, random);
            // An empty list would let the loop below pass without checking anything.
            QVERIFY(!sections.empty());
            for (const auto& section : sections) {
                QVERIFY(section->Text.size() <= script::kSectionTextLength);
                // Blanking replaces characters one for one, so both texts must keep the same
                // length even when the text was cut.
                QCOMPARE(section->TestText.size(), section->Text.size());
                QVERIFY2(!holdsPlaceholder(section->Text), bytes(section->Text).toHex().constData());
                QVERIFY(!holdsPlaceholder(section->TestText));
                for (const std::string& answer : section->Answers) {
                    QVERIFY(answer.size() <= script::kAnswerLength);
                    QVERIFY2(!holdsPlaceholder(answer), bytes(answer).toHex().constData());
                }
            }
        }
    }

    // The shipped-style fixture pair gives a whole QSO: every section one line of its own,
    // every reference filled.
    void fixtureScripts_giveACompleteQso() {
        auto phraseFile = DosText::open(test::fixturePath("script/qso.phr").toStdString());
        auto topicsFile = DosText::open(test::fixturePath("script/qso.top").toStdString());
        // On failure this leaves the test, so the files are not used below unless both were
        // opened.
        QVERIFY(phraseFile && topicsFile);
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            Random random(seed);
            random.seed();
            // Each seed reads the files again from the start, since the round before has moved
            // their positions.
            phraseFile->seek(0);
            PhraseList sections = script::LoadPhraseSections(*phraseFile, 2, random);
            topicsFile->seek(0);
            const TopicList topics = script::LoadTopics(*topicsFile, random);
            // Placeholders give just letters and digits, so these two characters cannot be steered
            // into the text. That they are still missing at the end also shows that the QSO
            // contains neither of them.
            CharSet missing = CharSet::of("?/");
            qso::ExpandQso(sections, topics, *phraseFile, 'A', missing, random);
            QStringList texts;
            for (const auto& section : sections) {
                const QString text = str(section->Text);
                // A marker left over would be an unfilled reference, and "error" would come from a
                // section or topic that could not be read.
                QVERIFY2(!text.contains('>') && !text.contains('#') && !text.contains("error"), qPrintable(text));
                texts << text;
            }
            const QString qso = texts.join('\n');
            QVERIFY(qso.startsWith("CQ CQ"));
            QVERIFY(qso.contains(QRegularExpression("RST (IS )?\\d{3}")));
            QVERIFY(qso.contains(QRegularExpression("QTH (LEEDS|YORK) NR [1-9][0-9]")));
            QVERIFY(!qso.contains("CONTEST"));
            QVERIFY(qso.endsWith(" SK"));
            QCOMPARE(str(missing.members()), QStringLiteral("/?"));
        }
    }
};

QTEST_GUILESS_MAIN(TestQsoExpander)
#include "test_qso_expander.moc"
