// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_model.h"
#include "support/dos_lines.h"
#include "support/test_paths.h"

#include <QSet>
#include <QTest>

using namespace taviq;
using common::DosText;
using common::Random;
using script::LoadPhraseSections;
using script::LoadTopics;
using script::PhraseList;
using script::TopicList;
using test::dosLines;

namespace {

// Checks the loaders that turn the topic and phrase files of a script into lists of topics and
// sections, mostly on small files built in memory. The helpers here wrap bytes as a DosText, load
// them with a generator of known seed and turn the results into strings that QCOMPARE can print.
// Many tests run over a range of seeds, checking that no result outside the expected set occurs
// and, where orders or pairings are listed, that each listed one does. Others run a second
// generator, set up alike, beside the loader, so the number, order and ranges of the random draws
// are part of what is pinned down. The last tests feed extreme files, compare ScriptReader with
// DosText line by line, and load the fixture scripts.
DosText dosText(const QByteArray& bytes) {
    return DosText(bytes.toStdString());
}

// Latin-1 maps each byte to the character of the same number, so bytes above 127 come through
// unchanged. Passing the size keeps text behind a NUL byte, which a conversion from c_str() would
// drop.
QString str(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// No seed() call is needed here, unlike in loadPhrases: LoadTopics seeds the generator itself,
// which loadTopics_seedsTheGenerator checks.
TopicList loadTopics(const QByteArray& bytes, std::uint32_t seed) {
    DosText file = dosText(bytes);
    Random random(seed);
    return LoadTopics(file, random);
}

// LoadPhraseSections goes on from the state the generator is in, so seed() has to be called first
// to make the order of equal numbers depend on the seed argument.
PhraseList loadPhrases(const QByteArray& bytes, int phraseClass, std::uint32_t seed = 1) {
    DosText file = dosText(bytes);
    Random random(seed);
    random.seed();
    return LoadPhraseSections(file, phraseClass, random);
}

// Gives the list order as one string such as "A C D B". Titles are joined by a blank, so a title
// that holds a blank itself cannot be told from two titles.
QString titles(const PhraseList& sections) {
    QStringList list;
    for (const auto& section : sections) {
        list << str(section->Title);
    }
    return list.join(' ');
}

// Every value and distractor a topic holds, in the order value, distractors.
QStringList drawnLines(const script::Topic& topic) {
    // The value comes first because the tests of the draws compare this list with the order in
    // which the generator is asked.
    QStringList lines{str(topic.Value)};
    for (const std::string& distractor : topic.Distractors) {
        lines << str(distractor);
    }
    return lines;
}

// Written out instead of taken from script::kTopicError, so a change to the text of that constant
// makes these tests fail.
const QString kTopicError = QStringLiteral("[topic error]");

} // namespace

// Qt Test runs each private slot as a test, and calls the slot of the same name with _data first
// to fill its table. The test then runs once per row, and QFETCH finds a column by its name, so
// the variable, the column and its type must agree.
class TestScriptModel : public QObject {
    Q_OBJECT

private slots:
    void topicHeader_givesNameAndCrossReference_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("crossReference"); // "-" for none

        QTest::addRow("plain") << QByteArray("[NAME]") << "NAME"
                               << "-";
        QTest::addRow("lower case is upper-cased") << QByteArray("[name]") << "NAME"
                                                   << "-";
        QTest::addRow("cross reference") << QByteArray("[TOWN>COUNTRY]") << "TOWN"
                                         << "COUNTRY";
        // An arrow with nothing behind it has to leave CrossReference unset, not set to an empty
        // text: an empty reference would match the first topic, as the FindTopic rows show.
        QTest::addRow("empty cross reference counts as none") << QByteArray("[TOWN>]") << "TOWN"
                                                              << "-";
        QTest::addRow("second arrow belongs to the reference") << QByteArray("[A>B>C]") << "A"
                                                               << "B>C";
        // The name starts at the first letter, so the blank and the 12 are passed over. Blanks
        // further on belong to the name, as in the next row.
        QTest::addRow("digits and blanks before the first letter") << QByteArray("[ 12 NAME]") << "NAME"
                                                                   << "-";
        QTest::addRow("no closing bracket runs to the end") << QByteArray("[NAME X") << "NAME X"
                                                            << "-";
        QTest::addRow("name ends at the first bracket") << QByteArray("[AB]CD]") << "AB"
                                                        << "-";
        // The search for the first letter stops at the closing bracket; the AB behind it is not
        // taken as the name.
        QTest::addRow("letter only after the bracket") << QByteArray("[12]AB") << ""
                                                       << "-";
        QTest::addRow("bracket alone") << QByteArray("[") << ""
                                       << "-";
        // A header is cut to 80 characters like any other line. The opening bracket takes one of
        // them, which leaves 79 of the 85 letters, and the closing bracket is lost.
        QTest::addRow("header longer than 80 characters") << "[" + QByteArray(85, 'N') + "]" << QString(79, 'N') << "-";
    }
    void topicHeader_givesNameAndCrossReference() {
        QFETCH(QByteArray, header);
        QFETCH(QString, name);
        QFETCH(QString, crossReference);
        const TopicList topics = loadTopics(dosLines({header, "X"}), 1);
        QCOMPARE(topics.size(), std::size_t(1));
        QCOMPARE(str(topics[0].Name), name);
        // The dash makes an unset reference comparable with the table; none of the rows uses a
        // real reference of that text.
        QCOMPARE(topics[0].CrossReference ? str(*topics[0].CrossReference) : QStringLiteral("-"), crossReference);
    }

    // The value and the distractors are different lines of the section; with fewer than
    // four lines the distractors beyond the lines left are the topic error.
    void topicLines_giveValueAndDistinctDistractors_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        // Four texts are drawn per topic, the value and three distractors, so the errors are 4
        // minus the number of lines, but not below 0: three names give 1, six lines give 0.
        QTest::addColumn<int>("errors");

        QTest::addRow("three names") << dosLines({"[NAME]", "JOHN", "PETE", "BILL"})
                                     << QStringList{"JOHN", "PETE", "BILL"} << 1;
        QTest::addRow("lower case stored in capitals")
            << dosLines({"[name]", "john", "pete", "bill", "jim"}) << QStringList{"JOHN", "PETE", "BILL", "JIM"} << 0;
        QTest::addRow("comments are no lines")
            << dosLines({"[NAME]", ";JIM", "JOHN", ";TOM", "PETE"}) << QStringList{"JOHN", "PETE"} << 2;
        // The empty line takes part in the draw like a name, so the count is 2 lines and only two
        // of the four texts are topic errors.
        QTest::addRow("empty line is an alternative")
            << dosLines({"[NAME]", "", "JOHN"}) << QStringList{"", "JOHN"} << 2;
        QTest::addRow("blanks are kept") << dosLines({"[WX]", " FB ", "SUNNY"}) << QStringList{" FB ", "SUNNY"} << 2;
        QTest::addRow("line of 100 characters keeps 80")
            << dosLines({"[LONG]", QByteArray(100, 'L')}) << QStringList{QString(80, 'L')} << 3;
        QTest::addRow("lines before the first header are dropped")
            << dosLines({"STRAY", "[NAME]", "JOHN"}) << QStringList{"JOHN"} << 3;
        QTest::addRow("bare LF ends a line") << QByteArray("[NAME]\nJOHN\nPETE") << QStringList{"JOHN", "PETE"} << 2;
        QTest::addRow("bare CR ends a line") << QByteArray("[NAME]\rJOHN\rPETE\r") << QStringList{"JOHN", "PETE"} << 2;
        // CR LF counts as one line end, but the reverse order does not: LF closes the header, then
        // CR closes an empty line before JOHN.
        QTest::addRow("LF CR is two line ends") << QByteArray("[NAME]\n\rJOHN") << QStringList{"", "JOHN"} << 2;
        // Ctrl+Z cuts the line it stands in: PE is kept as the last line, while TE and BILL are
        // not read. The escape in the literal ends at 1A because T is no hexadecimal digit.
        QTest::addRow("Ctrl+Z ends the file")
            << QByteArray("[NAME]\r\nJOHN\r\nPE\x1ATE\r\nBILL\r\n") << QStringList{"JOHN", "PE"} << 2;
        QTest::addRow("many lines") << dosLines({"[N]", "A", "B", "C", "D", "E", "F"})
                                    << QStringList{"A", "B", "C", "D", "E", "F"} << 0;
    }
    void topicLines_giveValueAndDistinctDistractors() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(int, errors);
        // The same properties have to hold whichever lines are drawn, so the seeds need no
        // expected value of their own.
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const TopicList topics = loadTopics(file, seed);
            QCOMPARE(topics.size(), std::size_t(1));
            const script::Topic& topic = topics[0];
            QCOMPARE(topic.LineCount, lines.size());
            QStringList drawn = drawnLines(topic);
            QCOMPARE(drawn.count(kTopicError), errors);
            // The topic error may occur several times and is not a line of the section, so it has
            // to go before the checks for duplicates and for membership.
            drawn.removeAll(kTopicError);
            // A set drops duplicates, so equal sizes mean that no line was drawn twice. This needs
            // rows whose lines all differ.
            QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
            for (const QString& line : drawn) {
                QVERIFY2(lines.contains(line), qPrintable(line));
            }
            // ValueIndex counts from the section's last line.
            QCOMPARE(topic.Value == lines.at(lines.size() - 1 - topic.ValueIndex).toStdString(), true);
        }
    }

    // Both lists count from the end of their sections, so a cross-referenced topic draws
    // the lines that go with the referenced topic's value.
    void crossReference_drawsInStep_data() {
        QTest::addColumn<int>("countryLines");
        QTest::addColumn<int>("townLines");
        QTest::addColumn<QStringList>("pairs"); // "C<i>=T<j>" for every pairing that may occur

        // With more towns than countries, 6 / 3 = 2 towns belong to each country, counted from the
        // end. Country index 0 is C3 and goes with town indexes 0 and 1, T6 and T5; index 2 is C1
        // and goes with T2 and T1.
        QTest::addRow("3 and 6") << 3 << 6 << QStringList{"C1=T1", "C1=T2", "C2=T3", "C2=T4", "C3=T5", "C3=T6"};
        // 7 / 3 is cut to 2, so three countries reach town indexes 0 to 5. Index 6, which is T1,
        // is left over.
        QTest::addRow("3 and 7: first town never drawn")
            << 3 << 7 << QStringList{"C1=T2", "C1=T3", "C2=T4", "C2=T5", "C3=T6", "C3=T7"};
        // With more countries than towns, 6 / 2 = 3 countries share a town: country indexes 0 to 2
        // (C6 to C4) give town index 0, T2, and indexes 3 to 5 give T1.
        QTest::addRow("6 and 2") << 6 << 2 << QStringList{"C1=T1", "C2=T1", "C3=T1", "C4=T2", "C5=T2", "C6=T2"};
        // 7 / 2 is cut to 3, so country index 6, which is C1, leads to town index 6 / 3 = 2. Two
        // towns have only indexes 0 and 1, hence the topic error.
        QTest::addRow("7 and 2: first country gives the topic error")
            << 7 << 2 << QStringList{"C1=[topic error]", "C2=T1", "C3=T1", "C4=T1", "C5=T2", "C6=T2", "C7=T2"};
        QTest::addRow("equal counts pair line by line") << 3 << 3 << QStringList{"C1=T1", "C2=T2", "C3=T3"};
    }
    void crossReference_drawsInStep() {
        QFETCH(int, countryLines);
        QFETCH(int, townLines);
        QFETCH(QStringList, pairs);
        // COUNTRY has to stand above TOWN, because a reference to a topic further down gives the
        // topic error.
        QList<QByteArray> lines{"[COUNTRY]"};
        for (int i = 1; i <= countryLines; ++i) {
            lines << "C" + QByteArray::number(i);
        }
        lines << "[TOWN>COUNTRY]";
        for (int i = 1; i <= townLines; ++i) {
            lines << "T" + QByteArray::number(i);
        }
        QSet<QString> seen;
        // The seeds serve two checks: each pair drawn must be listed, and after the loop the count
        // shows that each listed pair was drawn. With fewer seeds a rare pair could be missed and
        // the final count would fail.
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            const TopicList topics = loadTopics(dosLines(lines), seed);
            const QString pair = str(topics[0].Value) + "=" + str(topics[1].Value);
            QVERIFY2(pairs.contains(pair), qPrintable(pair));
            seen.insert(pair);
        }
        QCOMPARE(seen.size(), pairs.size());
    }

    void crossReference_thatCannotBeFollowed_givesTopicError_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("value");

        // The referenced topic has a line, but it stands below the one that refers to it, and that
        // is enough to fail.
        QTest::addRow("reference to a topic below")
            << dosLines({"[TOWN>COUNTRY]", "LEEDS", "[COUNTRY]", "UK"}) << 0 << kTopicError;
        QTest::addRow("reference to a topic without lines")
            << dosLines({"[COUNTRY]", "[TOWN>COUNTRY]", "LEEDS"}) << 1 << kTopicError;
        QTest::addRow("reference to no topic") << dosLines({"[TOWN>XYZ]", "LEEDS"}) << 0 << kTopicError;
        // References are matched by beginning, as in FindTopic, so COUN finds COUNTRY. Both
        // sections have one line, which leaves LEEDS as the only possible value.
        QTest::addRow("reference by the beginning of a name")
            << dosLines({"[COUNTRY]", "UK", "[TOWN>COUN]", "LEEDS"}) << 1 << "LEEDS";
        // The reference is found, so this is no topic error. All ten seeds must give HULL, the
        // line of index 0.
        QTest::addRow("reference to itself takes the last line")
            << dosLines({"[TOWN>TOWN]", "LEEDS", "YORK", "HULL"}) << 0 << "HULL";
        // The comment is not counted as a line, so EMPTY has nothing to draw from. The topic NEXT
        // shows that loading goes on behind it.
        QTest::addRow("section without lines")
            << dosLines({"[EMPTY]", ";only a comment", "[NEXT]", "X"}) << 0 << kTopicError;
    }
    void crossReference_thatCannotBeFollowed_givesTopicError() {
        QFETCH(QByteArray, file);
        QFETCH(int, topic);
        QFETCH(QString, value);
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            const TopicList topics = loadTopics(file, seed);
            // at() throws if fewer topics were loaded than the row expects, where the index
            // operator would read past the end.
            const script::Topic& t = topics.at(std::size_t(topic));
            QCOMPARE(str(t.Value), value);
            if (value == kTopicError) {
                // A failed value leaves no usable distractors either: all four texts are the topic
                // error, even when the section has lines of its own.
                QCOMPARE(drawnLines(t), QStringList(4, kTopicError));
                QCOMPARE(t.ValueIndex, 0);
            }
        }
    }

    // The draws of one topics loading: which happen decides every later draw of the attempt.
    void loadTopics_drawsOncePerValueAndDistractor_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("draws");

        QTest::addRow("five lines: value and three distractors") << dosLines({"[A]", "1", "2", "3", "4", "5"}) << 4;
        QTest::addRow("two lines: value and one distractor") << dosLines({"[A]", "1", "2"}) << 2;
        // The one draw belongs to the value of B, the only line there; the empty section A adds
        // none.
        QTest::addRow("no lines: no draw") << dosLines({"[A]", "[B]", "1"}) << 1;
        // One index is drawn although the reference leads nowhere, and no distractors follow.
        // Dropping that draw would shift the results of everything drawn later.
        QTest::addRow("unfollowed reference draws its index only") << dosLines({"[T>X]", "1", "2", "3"}) << 1;
        // C takes four draws, its value and three distractors. T gets its index from the index of
        // C by division, without a draw, and then draws one distractor from the single line left.
        QTest::addRow("more referenced lines: index without a draw")
            << dosLines({"[C]", "1", "2", "3", "4", "[T>C]", "1", "2"}) << 4 + 1;
        QTest::addRow("empty file") << QByteArray() << 0;
    }
    void loadTopics_drawsOncePerValueAndDistractor() {
        QFETCH(QByteArray, file);
        QFETCH(int, draws);
        DosText text = dosText(file);
        Random random(77u);
        // This second generator starts from the same seed and stands in for the loader; equal
        // states at the end mean an equal number of draws.
        Random reference(77u);
        LoadTopics(text, random);
        // LoadTopics seeds its generator before drawing, so the reference has to do the same or
        // the states would differ from the start.
        reference.seed();
        for (int i = 0; i < draws; ++i) {
            // The range 1 is arbitrary. The comparison counts on a draw moving the state by the
            // same step whatever its range is, since the loader uses other ranges.
            reference(1);
        }
        QCOMPARE(random.state(), reference.state());
    }

    void loadTopics_firstDrawPicksTheValue() {
        // Index 0 of the line list is the section's last line.
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            Random reference(seed);
            reference.seed();
            // The range is the number of lines, 5. An index of 0 gives L5 and an index of 4 gives
            // L1.
            const int index = reference(5);
            const TopicList topics = loadTopics(dosLines({"[N]", "L1", "L2", "L3", "L4", "L5"}), seed);
            QCOMPARE(topics[0].ValueIndex, index);
            QCOMPARE(str(topics[0].Value), QStringLiteral("L%1").arg(5 - index));
        }
    }

    // Each distractor is drawn among the lines still in the list, which keeps its order
    // from the last line of the section to the first.
    void loadTopics_distractorsAreDrawnFromTheLinesLeft() {
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            Random reference(seed);
            reference.seed();
            // Written from the last line to the first, since index 0 stands for the last line.
            QStringList list{"L6", "L5", "L4", "L3", "L2", "L1"};
            QStringList expected;
            for (int k = 0; k < 4; ++k) {
                // Taking the line out shrinks the range to 6, 5, 4 and 3 in turn and moves the
                // later lines up. If the first two draws both give 2, they pick L4 and then L3,
                // not L4 twice.
                expected << list.takeAt(reference(std::uint16_t(list.size())));
            }
            const TopicList topics = loadTopics(dosLines({"[N]", "L1", "L2", "L3", "L4", "L5", "L6"}), seed);
            QCOMPARE(drawnLines(topics[0]), expected);
        }
    }

    // Topics of one name are neither merged nor replaced: both B sections stay in the list, and a
    // search finds the earlier one, whose value is 1. The comment above the first header starts no
    // topic.
    void loadTopics_keepsDuplicatesInFileOrder() {
        const TopicList topics = loadTopics(dosLines({"; list", "[B]", "1", "[A]", "2", "[B]", "3"}), 5);
        QCOMPARE(topics.size(), std::size_t(3));
        QCOMPARE(str(topics[0].Name) + str(topics[1].Name) + str(topics[2].Name), QStringLiteral("BAB"));
        QCOMPARE(str(script::FindTopic(topics, "B")->Value), QStringLiteral("1"));
    }

    void findTopic_takesFirstNameBeginningWithReference_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("value"); // "-" for none

        QTest::addRow("whole name") << "QTH"
                                    << "LEEDS";
        QTest::addRow("beginning of a name") << "NAM"
                                             << "JOHN";
        QTest::addRow("first of two matches") << "N"
                                              << "JOHN";
        // The match works in one direction only: the name must begin with the reference, so NAMES
        // does not find NAME.
        QTest::addRow("longer than every name") << "NAMES"
                                                << "-";
        // Each name begins with the empty text, so the first topic of the list matches.
        QTest::addRow("empty reference finds the first topic") << ""
                                                               << "JOHN";
        QTest::addRow("no match") << "RIG"
                                  << "-";
        // FindTopic does not change case. Topic names are stored in capitals, so a lower-case
        // reference finds nothing.
        QTest::addRow("names are compared as stored") << "qth"
                                                      << "-";
    }
    void findTopic_takesFirstNameBeginningWithReference() {
        QFETCH(QString, reference);
        QFETCH(QString, value);
        const TopicList topics = loadTopics(dosLines({"[NAME]", "JOHN", "[NUMBER]", "5", "[QTH]", "LEEDS"}), 1);
        const script::Topic* topic = script::FindTopic(topics, reference.toStdString());
        QCOMPARE(topic ? str(topic->Value) : QStringLiteral("-"), value);
        // With no topics even the empty reference, which otherwise finds the first topic, has to
        // give null.
        QVERIFY(!script::FindTopic(TopicList{}, ""));
    }

    // The index must give for every reference the very topic of the plain search, also
    // when many names begin alike and the earliest in the list is not the first in order.
    void topicIndex_findsWhatFindTopicFinds() {
        TopicList topics;
        // A fixed start makes the names the same in each run, so a failure can be repeated. The
        // multiplication below runs over on purpose; for unsigned numbers that simply wraps
        // around.
        std::uint32_t scramble = 7;
        for (int i = 0; i < 200; ++i) {
            scramble = scramble * 1103515245u + 12345u;
            std::string name;
            // Names have 1 to 5 letters out of A, B and C, so among 200 of them many are equal or
            // begin alike. The largest shift below is 4 * 3 + 8 = 20, which stays inside the 32
            // bits.
            for (std::uint32_t length = 1 + (scramble >> 16) % 5, k = 0; k < length; ++k) {
                name += char('A' + (scramble >> (k * 3 + 8)) % 3);
            }
            script::Topic topic;
            topic.Name = name;
            topics.push_back(topic);
        }
        // Built only after the list is complete. Both searches are compared by the address of the
        // topic found, so the list must not grow or move from here on.
        const script::TopicIndex index(topics);
        // The special cases: the empty reference, a letter no name begins with, and two texts of
        // six letters, longer than any name made above.
        QStringList references{"", "D", "AAAAAA", "ABCABC"};
        for (const script::Topic& topic : topics) {
            // Each beginning of each name is looked up, the whole name included, so each of these
            // references has at least one match.
            for (std::size_t length = 1; length <= topic.Name.size(); ++length) {
                references << str(topic.Name.substr(0, length));
            }
        }
        for (const QString& reference : references) {
            // Compares pointers, not names: with several topics of one name, an index that
            // returned a later one would pass a comparison of names.
            QVERIFY2(index.find(reference.toStdString()) == script::FindTopic(topics, reference.toStdString()),
                     qPrintable(reference));
        }
        // The temporary list lives until the end of the full expression, so it still exists while
        // find runs.
        QVERIFY(!script::TopicIndex(TopicList{}).find(""));
    }

    // One seeding per loading is what the other tests build on when they call seed() once on their
    // reference generator. Setting the state by hand does not count as a seeding.
    void loadTopics_seedsTheGenerator() {
        DosText text = dosText(dosLines({"[A]", "1", "2"}));
        Random random(3u);
        random.setState(0);
        LoadTopics(text, random);
        QCOMPARE(random.seedings(), 1u);
    }

    void phraseHeader_givesClassSequenceAndTitle_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("classAsked");
        // For a section left out the sequence and title columns are only fillers; the test does
        // not look at them.
        QTest::addColumn<bool>("inPlay");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("title");

        QTest::addRow("class above the one asked") << QByteArray("[20:4 QTH]") << 3 << false << 0 << "";
        QTest::addRow("class equal to the one asked") << QByteArray("[20:3 QTH]") << 3 << true << 20 << "QTH";
        QTest::addRow("class below the one asked") << QByteArray("[20:1 QTH]") << 3 << true << 20 << "QTH";
        // Only the character right behind the colon is read as the class. Here it is a blank, so
        // the 3 is not seen and the section is in play even at class 1.
        QTest::addRow("blank after the colon is class 1") << QByteArray("[5: 3 RST]") << 1 << true << 5 << "RST";
        QTest::addRow("class 0 is class 1") << QByteArray("[5:0 RST]") << 1 << true << 5 << "RST";
        QTest::addRow("no colon is class 1") << QByteArray("[5 RST]") << 1 << true << 5 << "RST";
        QTest::addRow("class 9") << QByteArray("[5:9 RST]") << 8 << false << 0 << "";
        // The class comes from the 2 behind the first colon. Had the 9 counted, the section would
        // be left out at class 2.
        QTest::addRow("first colon counts") << QByteArray("[5:2:9 RST]") << 2 << true << 5 << "RST";
        // The number is read from the two characters behind the bracket, and a 7 with a letter
        // behind it still gives 7. The title begins at the first letter, which is the X, so it
        // takes in the colon and the class.
        QTest::addRow("digit after the number is skipped") << QByteArray("[7X:1 RST]") << 1 << true << 7 << "X:1 RST";
        // A number that cannot be read gives 1, not 0. That matters because 0 would glue the
        // section to the one placed before it.
        QTest::addRow("letter first is no number") << QByteArray("[X7:1 RST]") << 1 << true << 1 << "X7:1 RST";
        // Only the two characters 10 are read; the third digit is passed over on the way to the
        // title.
        QTest::addRow("three digits read as two") << QByteArray("[100:1 RST]") << 1 << true << 10 << "RST";
        QTest::addRow("leading blank") << QByteArray("[ 5:1 RST]") << 1 << true << 5 << "RST";
        QTest::addRow("minus sign") << QByteArray("[-5:1 RST]") << 1 << true << -5 << "RST";
        // Two characters hold at most a sign and one digit, so the numbers run from -9 to 99.
        QTest::addRow("lowest number") << QByteArray("[-9:1 RST]") << 1 << true << -9 << "RST";
        QTest::addRow("highest number") << QByteArray("[99:1 RST]") << 1 << true << 99 << "RST";
        QTest::addRow("plus sign") << QByteArray("[+5:1 RST]") << 1 << true << 5 << "RST";
        QTest::addRow("hexadecimal digit") << QByteArray("[$9:1 RST]") << 1 << true << 9 << "RST";
        QTest::addRow("dollar alone is no number") << QByteArray("[$:1 RST]") << 1 << true << 1 << "RST";
        QTest::addRow("sign alone is no number") << QByteArray("[-:1 RST]") << 1 << true << 1 << "RST";
        QTest::addRow("colon first is no number") << QByteArray("[:1 RST]") << 1 << true << 1 << "RST";
        QTest::addRow("two-character header") << QByteArray("[5") << 1 << true << 5 << "";
        QTest::addRow("title up to the first bracket") << QByteArray("[12:3 CQ DX] X]") << 3 << true << 12 << "CQ DX";
        QTest::addRow("lower-case title") << QByteArray("[12:1 rst]") << 1 << true << 12 << "RST";
        // The title, like a topic name, ends at the first closing bracket, so the X behind it is
        // not taken.
        QTest::addRow("no letter before the bracket") << QByteArray("[12:1] X") << 1 << true << 12 << "";
        // The header is cut to 80 characters. The five in front of the title, bracket, number,
        // colon, class and blank, leave 75 for it.
        QTest::addRow("title of a header longer than 80 characters")
            << "[1:1 " + QByteArray(90, 'T') << 1 << true << 1 << QString(75, 'T');
    }
    void phraseHeader_givesClassSequenceAndTitle() {
        QFETCH(QByteArray, header);
        QFETCH(int, classAsked);
        QFETCH(bool, inPlay);
        QFETCH(int, sequence);
        QFETCH(QString, title);
        const PhraseList sections = loadPhrases(dosLines({header, "LINE"}), classAsked);
        // Checked before the section is read, as QCOMPARE leaves the test on a failure and the
        // access below would otherwise hit an empty list.
        QCOMPARE(sections.size(), std::size_t(inPlay ? 1 : 0));
        if (inPlay) {
            QCOMPARE(int(sections[0]->Sequence), sequence);
            QCOMPARE(str(sections[0]->Title), title);
        }
    }

    void phraseSections_countLinesAndRememberPositions_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("sections"); // "TITLE position count" in list order

        // A position is the offset of the byte behind the header's line end. The first header has
        // 7 characters and CR LF, so 9. Then come 5 for ONE, 7 for the comment, 5 for TWO and 9
        // for the second header: 35. The comment is left out of the count but not out of the
        // position.
        QTest::addRow("comments are not counted")
            << dosLines({"[1:1 A]", "ONE", ";NOTE", "TWO", "[2:1 B]", "THREE"}) << QStringList{"A 9 2", "B 35 1"};
        // A lone bracket is too short for a phrase header and counts as a line. In a topic file
        // the same line does start a topic.
        QTest::addRow("empty lines and a lone bracket are phrase lines")
            << dosLines({"[1:1 A]", "", "[", "X"}) << QStringList{"A 9 3"};
        QTest::addRow("lines before the first header are dropped")
            << dosLines({"STRAY", "STRAY", "[1:1 A]", "X"}) << QStringList{"A 23 1"};
        QTest::addRow("last line a header") << dosLines({"[1:1 A]", "X", "[2:1 B]"}) << QStringList{"A 9 1", "B 21 0"};
        // With no line end behind the header the position is the file's length: 9 + 3 + 7 = 19.
        QTest::addRow("header at the very end without line end")
            << QByteArray("[1:1 A]\r\nX\r\n[2:1 B]") << QStringList{"A 9 1", "B 19 0"};
        // Y and Z belong to the left-out section B. They are not added to the count of A, but
        // their bytes move the position of C: 9 + 3 + 9 + 3 + 3 + 9 = 36.
        QTest::addRow("left-out section keeps its lines")
            << dosLines({"[1:1 A]", "X", "[2:5 B]", "Y", "Z", "[3:1 C]"}) << QStringList{"A 9 1", "C 36 0"};
        QTest::addRow("bare LF") << QByteArray("[1:1 A]\nX\nY\n[2:1 B]\nZ") << QStringList{"A 8 2", "B 20 1"};
        // The title comes from the cut header, 80 - 5 = 75 letters, but the position from the
        // whole one: 6 + 100 + 1 characters and CR LF make 109.
        QTest::addRow("long header keeps the position after the whole line")
            << dosLines({"[1:1 A" + QByteArray(100, 'A') + "]", "X"}) << QStringList{QString(75, 'A') + " 109 1"};
    }
    void phraseSections_countLinesAndRememberPositions() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, sections);
        const PhraseList list = loadPhrases(file, 1);
        QStringList got;
        for (const auto& section : list) {
            got << QStringLiteral("%1 %2 %3")
                       .arg(str(section->Title))
                       .arg(section->FilePosition)
                       .arg(section->LineCount);
        }
        QCOMPARE(got, sections);
    }

    void loadPhraseSections_leavesTheFileAtItsEnd() {
        // The text behind the mark is a literal of its own because its first letters are
        // hexadecimal digits and would be read as part of the escape.
        DosText file = dosText(dosLines({"[1:1 A]", "X", "[2:1 B]", "Y"}) + "\x1A" + "after the end mark");
        Random random(1u);
        LoadPhraseSections(file, 1, random);
        // The end is where the Ctrl+Z stands, so the file counts as read to its end although bytes
        // follow the mark.
        QVERIFY(file.atEnd());
    }

    // Equal numbers stand together in a random order, a new one going in front of or behind
    // the whole group; a section numbered 0 is glued behind the section placed before it.
    void placement_givesOnlyTheseOrders_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("classAsked");
        QTest::addColumn<QStringList>("orders");

        // C goes behind or in front of B, and D is glued to C because C was placed last. That
        // gives B C D or C D B, both behind A.
        QTest::addRow("0 follows the section placed before it")
            << dosLines({"[10:1 A]", "[20:1 B]", "[20:1 C]", "[0:1 D]"}) << 1 << QStringList{"A B C D", "A C D B"};
        QTest::addRow("sorted by number")
            << dosLines({"[30:1 C]", "[-5:1 N]", "[10:1 A]"}) << 1 << QStringList{"N A C"};
        // The second section gives A B or B A, and the third goes to either end of that pair. This
        // makes four orders; A C B and B C A would put C inside the group.
        QTest::addRow("new section at either end of its group, never inside")
            << dosLines({"[5:1 A]", "[5:1 B]", "[5:1 C]"}) << 1 << QStringList{"A B C", "B A C", "C A B", "C B A"};
        // With nothing placed before it, A keeps the number 0 and B is put behind it. The 10 then
        // sorts behind both.
        QTest::addRow("0 first of all stays at the front")
            << dosLines({"[0:1 A]", "[0:1 B]", "[10:1 C]"}) << 1 << QStringList{"A B C"};
        // X has class 5 and is not in play, so G is glued to A and takes its number 10. F,
        // numbered 5, then goes in front of the pair.
        QTest::addRow("0 glued behind the last section in play")
            << dosLines({"[10:1 A]", "[20:5 X]", "[0:1 G]", "[5:1 F]"}) << 1 << QStringList{"F A G"};
        // G stays with B, the section placed before it, even where that separates A and B.
        QTest::addRow("glued pair") << dosLines({"[10:1 A]", "[10:1 B]", "[0:1 G]"}) << 1
                                    << QStringList{"A B G", "B G A"};
    }
    void placement_givesOnlyTheseOrders() {
        QFETCH(QByteArray, file);
        QFETCH(int, classAsked);
        QFETCH(QStringList, orders);
        QSet<QString> seen;
        // Enough seeds for each listed order to come up, which the count after the loop requires.
        for (std::uint32_t seed = 0; seed < 100; ++seed) {
            const PhraseList sections = loadPhrases(file, classAsked, seed);
            const QString order = titles(sections);
            QVERIFY2(orders.contains(order), qPrintable(order));
            seen.insert(order);
            for (std::size_t i = 1; i < sections.size(); ++i) {
                // Holds for glued sections too, because they take over the number of the section
                // in front of them instead of keeping their 0.
                QVERIFY(sections[i - 1]->Sequence <= sections[i]->Sequence);
            }
        }
        QCOMPARE(seen.size(), orders.size());
    }

    void equalNumber_drawOf1_putsTheNewSectionBehind() {
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            Random reference(seed);
            reference.seed();
            // Fixes which result means which side: 1 puts the new section behind its group, 0 in
            // front. Swapping the two would keep the set of orders but change the order a given
            // seed produces.
            const QString expected = reference(2) == 1 ? "A B" : "B A";
            QCOMPARE(titles(loadPhrases(dosLines({"[5:1 A]", "[5:1 B]"}), 1, seed)), expected);
        }
    }

    // The number taken over is what later sections are sorted by, so D has to count as 20 for
    // them.
    void gluedSection_takesTheNumberBeforeIt() {
        const PhraseList sections = loadPhrases(dosLines({"[10:1 A]", "[20:1 B]", "[0:1 D]"}), 1);
        QCOMPARE(titles(sections), QStringLiteral("A B D"));
        QCOMPARE(int(sections[2]->Sequence), 20);
    }

    void placement_drawsOnlyForEqualNumbers_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("draws");

        // The glued section has the number of B in the end, but its place is given by the gluing
        // and needs no draw.
        QTest::addRow("different numbers") << dosLines({"[10:1 A]", "[20:1 B]", "[0:1 C]"}) << 0;
        // The first section has no group to join; the second and the third take one draw each.
        QTest::addRow("three equal numbers") << dosLines({"[10:1 A]", "[10:1 B]", "[10:1 C]"}) << 2;
        // B has class 2 and is dropped before it is placed, so only C, meeting A, takes a draw.
        QTest::addRow("left-out section draws nothing") << dosLines({"[10:1 A]", "[10:2 B]", "[10:1 C]"}) << 1;
    }
    void placement_drawsOnlyForEqualNumbers() {
        QFETCH(QByteArray, file);
        QFETCH(int, draws);
        DosText text = dosText(file);
        Random random(5u);
        random.setState(1234);
        // Copied after the state is set, so both generators start equal. No seed() follows,
        // because LoadPhraseSections does not call it either; a seeding in the loader would make
        // the states differ.
        Random reference = random;
        LoadPhraseSections(text, 1, random);
        for (int i = 0; i < draws; ++i) {
            reference(2);
        }
        QCOMPARE(random.state(), reference.state());
    }

    void link_pointsToFirstSectionWhoseTitleBeginsWithThisOne_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("classAsked");
        QTest::addColumn<QStringList>("links"); // "TITLE>LINKED@sequence" or "TITLE>-", in list order

        QTest::addRow("same title") << dosLines({"[10:1 CQ]", "[30:1 CQ]"}) << 1 << QStringList{"CQ>-", "CQ>CQ@10"};
        QTest::addRow("earlier title begins with this one")
            << dosLines({"[10:1 CQDX]", "[30:1 CQ]"}) << 1 << QStringList{"CQDX>-", "CQ>CQDX@10"};
        // The earlier title must begin with the new one and not the other way round: CQ does not
        // begin with CQDX.
        QTest::addRow("longer title is not linked to a shorter one")
            << dosLines({"[10:1 CQ]", "[30:1 CQDX]"}) << 1 << QStringList{"CQ>-", "CQDX>-"};
        QTest::addRow("left-out section is no link target")
            << dosLines({"[10:5 CQ]", "[30:1 CQ]"}) << 1 << QStringList{"CQ>-"};
        // When C is read the list stands as CQ at 10, then CQDX at 20. Both titles begin with C,
        // and the one in front wins although the other comes first in the file.
        QTest::addRow("first in list order, not in file order") << dosLines({"[20:1 CQDX]", "[10:1 CQ]", "[30:1 C]"})
                                                                << 1 << QStringList{"CQ>CQDX@20", "CQDX>-", "C>CQ@10"};
        // Later means later in the file. The section numbered 10 is read second and links to the
        // one numbered 30, although it stands in front of it in the list.
        QTest::addRow("a later section is never a link target")
            << dosLines({"[30:1 RST]", "[10:1 RST]"}) << 1 << QStringList{"RST>RST@30", "RST>-"};
        // Any title begins with the empty text, so the section without a title links to the front
        // of the list.
        QTest::addRow("empty title links to the first section")
            << dosLines({"[10:1 CQ]", "[20:1 RST]", "[30:1]"}) << 1 << QStringList{"CQ>-", "RST>-", ">CQ@10"};
    }
    void link_pointsToFirstSectionWhoseTitleBeginsWithThisOne() {
        QFETCH(QByteArray, file);
        QFETCH(int, classAsked);
        QFETCH(QStringList, links);
        const PhraseList sections = loadPhrases(file, classAsked);
        QStringList got;
        for (const auto& section : sections) {
            const auto* link = section->Link;
            // The sequence is added because titles repeat; without it a link to the wrong one of
            // two equal titles would not show.
            got << str(section->Title) + ">" +
                       (link ? str(link->Title) + "@" + QString::number(link->Sequence) : QStringLiteral("-"));
        }
        QCOMPARE(got, links);
    }

    void emptyOrHeaderlessFile_givesNoSections_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addRow("empty") << QByteArray();
        // The mark is the first byte, so the header behind it is not read.
        QTest::addRow("only Ctrl+Z") << QByteArray("\x1A[1:1 A]\r\n");
        QTest::addRow("lines without a header") << dosLines({"HELLO", "; note", ""});
    }
    void emptyOrHeaderlessFile_givesNoSections() {
        QFETCH(QByteArray, file);
        // Asking for class 9, the highest a single digit can name, makes sure that an empty list
        // is not the result of leaving sections out by class.
        QVERIFY(loadPhrases(file, 9).empty());
        QVERIFY(loadTopics(file, 1).empty());
    }

    // Files no checker has passed: the loaders must neither crash nor hang on them.
    void hostileFiles_loadSafely_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("sections");
        // Refers to the last section of the phrase list and is not looked at when that list is
        // empty.
        QTest::addColumn<int>("lastLineCount");

        const QByteArray tenMegabytes(10 * 1024 * 1024, 'x');
        // The long line must count as one line and not as many pieces of 80 characters, so with Y
        // the section has 2 lines.
        QTest::addRow("10 MB line in a section") << dosLines({"[1:1 A]", tenMegabytes, "Y"}) << 1 << 1 << 2;
        QTest::addRow("10 MB header line") << dosLines({"[1:1 " + tenMegabytes, "Y"}) << 1 << 1 << 1;
        // The lengths are given because QByteArray would otherwise stop at the first NUL. The 10
        // takes in nine characters and the NUL that closes the literal. The last line has two
        // characters, a bracket and a NUL, which is enough to start a section.
        QTest::addRow("NUL bytes") << dosLines(
                                          {QByteArray("[0:1 A\0B]", 10), QByteArray("\0\0\0", 3), QByteArray("[\0", 2)})
                                   << 2 << 2 << 0;
        QByteArray highBytes;
        for (int c = 128; c < 256; ++c) {
            highBytes += char(c);
        }
        QTest::addRow("bytes 128 to 255") << dosLines({"[" + highBytes, highBytes, highBytes}) << 1 << 1 << 2;
        QList<QByteArray> manyLines{"[1:1 MANY]"};
        for (int i = 0; i < 10000; ++i) {
            manyLines << "LINE " + QByteArray::number(i);
        }
        QTest::addRow("10,000-line section") << dosLines(manyLines) << 1 << 1 << 10000;
        // All the brackets stand in one line, so they make one header and not 20,000.
        QTest::addRow("headers only") << QByteArray(20000, '[') << 1 << 1 << 0;
        // Many sections and topics, all matching one another's names and titles.
        QByteArray equalSections;
        // Each section joins the group of all those before it and looks for a link among them.
        // Walking through the group for each of 100,000 sections would take about five thousand
        // million steps.
        for (int i = 0; i < 100000; ++i) {
            equalSections += "[1:1 A]\r\nX\r\n";
        }
        QTest::addRow("100,000 sections of one number and title") << equalSections << 100000 << 100000 << 1;
        QByteArray selfReferences;
        // Many names begin with another, as N10 with N1, so a lookup by beginning meets many
        // candidates. Read as phrase headers these have no readable number and no colon, so all
        // 50,000 become sections of number 1 and class 1.
        for (int i = 0; i < 50000; ++i) {
            const QByteArray name = "N" + QByteArray::number(i);
            selfReferences += "[" + name + ">" + name + "]\r\nX\r\n";
        }
        QTest::addRow("50,000 topics referring to themselves") << selfReferences << 50000 << 50000 << 1;
        QTest::addRow("line ends only") << QByteArray(20000, '\n') << 0 << 0 << 0;
    }
    void hostileFiles_loadSafely() {
        QFETCH(QByteArray, file);
        QFETCH(int, topics);
        QFETCH(int, sections);
        QFETCH(int, lastLineCount);
        const TopicList topicList = loadTopics(file, 1);
        QCOMPARE(int(topicList.size()), topics);
        for (const script::Topic& topic : topicList) {
            // However long the lines of the file are, what is kept of them must stay within the
            // line length.
            QVERIFY(topic.Name.size() <= script::kScriptLineLength);
            QVERIFY(topic.Value.size() <= script::kScriptLineLength);
        }
        const PhraseList phraseList = loadPhrases(file, 9);
        QCOMPARE(int(phraseList.size()), sections);
        // Calling back() on an empty list is undefined, and the row of line ends gives one.
        if (!phraseList.empty()) {
            QCOMPARE(phraseList.back()->LineCount, lastLineCount);
        }
    }

    // The reader looks at several bytes in one step: line ends at every place within such a
    // step, bytes that differ from CR or LF in one bit, and a Ctrl+Z must read as DosText reads them.
    void scriptReader_readsTheLinesDosTextReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray ends;
        const QList<QByteArray> lineEnds{"\r", "\n", "\r\n", "\n\r"};
        // Runs of 0 to 19 characters, each closed by the next of the four line ends in turn, let
        // the ends fall at changing offsets.
        for (int length = 0; length < 20; ++length) {
            ends += QByteArray(length, 'x') + lineEnds[length % 4];
        }
        QTest::addRow("line ends at every place") << ends + "last";
        // 0x8D and 0x8A are CR and LF with the top bit set, and 0x0C is CR with the lowest bit
        // changed. A search that tests several bytes at once can mistake such values for line
        // ends.
        QTest::addRow("near misses") << QByteArray(
            "\x8d\x8a\x0c\x0e\x0b\x09\x8d\x0a\x8dz\x0d\x8a\x8a\x8a\x8a\x8a\x8a\x8a\x8a\x0d");
        QTest::addRow("high bytes before an end")
            << QByteArray("\xff\xff\xff\xff\xff\xff\xff\r\xff\xff\xff\xff\xff\xff\xff\xff\n");
        QTest::addRow("Ctrl+Z inside a step") << QByteArray("abc\r\ndefghij\x1aklm\r\nnop");
        // The cut must not end the line early: the rest of the 300 and of the 81 characters has to
        // be passed over. The second CR then gives an empty line.
        QTest::addRow("long lines cut to the line length")
            << QByteArray(300, 'a') + "\n" + QByteArray(81, 'b') + "\r\r";
    }
    void scriptReader_readsTheLinesDosTextReads() {
        QFETCH(QByteArray, bytes);
        // Starting at up to nine different offsets shifts the same bytes against the reader's
        // steps, so a line end meets different places within a step.
        for (int from = 0; from < 9 && from < bytes.size(); ++from) {
            // Two separate files over the same bytes, because reading moves the position of the
            // file read.
            DosText expected = dosText(bytes);
            DosText file = dosText(bytes);
            expected.seek(std::size_t(from));
            file.seek(std::size_t(from));
            // Created after the seek, so that the reader begins at the offset under test.
            script::ScriptReader reader(file);
            while (!expected.atEnd()) {
                // The loop follows DosText. This check catches a reader that ends too early, and
                // the one behind the loop a reader that goes on too long.
                QVERIFY(!reader.atEnd());
                QCOMPARE(std::string(reader.readLine(script::kScriptLineLength)),
                         expected.readLine(script::kScriptLineLength));
                // Equal text is not enough: a line cut to the length limit could read alike while
                // the reader stands at a wrong place behind it.
                QCOMPARE(reader.position(), expected.position());
            }
            QVERIFY(reader.atEnd());
        }
    }

    void fixtureScripts_load() {
        auto topicsFile = DosText::open(test::fixturePath("script/qso.top").toStdString());
        auto phraseFile = DosText::open(test::fixturePath("script/qso.phr").toStdString());
        // QVERIFY leaves the test when a file could not be opened, so the dereferences below are
        // reached only with both files there.
        QVERIFY(topicsFile && phraseFile);
        Random random(11u);
        const PhraseList sections = LoadPhraseSections(*phraseFile, 2, random);
        const TopicList topics = LoadTopics(*topicsFile, random);
        QCOMPARE(titles(sections).split(' ').first(), QStringLiteral("CQ"));
        // The first and last titles have to hold for the order this seed gives, so they depend on
        // the numbers in the fixture.
        QCOMPARE(sections.back()->Title, std::string("SK"));
        QVERIFY(!titles(sections).contains("CONTEST"));
        for (const script::Topic& topic : topics) {
            // A topic error here would mean a section without lines or a reference that cannot be
            // followed; the name in the message tells which topic it is.
            QVERIFY2(topic.Value != script::kTopicError, topic.Name.c_str());
        }
    }
};

// Runs with a QCoreApplication only, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestScriptModel)
#include "test_script_model.moc"
