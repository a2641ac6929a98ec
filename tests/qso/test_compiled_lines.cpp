// SPDX-License-Identifier: GPL-3.0-or-later
// A phrase line joined from its pieces must read as the expander's step-by-step replacement
// makes it, with the same characters taken out of the missing set; where joining could
// differ (a value holding references, a text reaching 255 characters, a header picked), the
// line is refused and left to the replacement.

#include "qso/compiled_lines.h"
#include "qso/qso_expander.h"
#include "script/script_model.h"

#include <QTest>

using namespace taviq;

namespace {

// Works on its own copy and changes ASCII letters alone; other bytes stay as they are.
std::string upper(std::string text) {
    common::ToUpperAscii(text);
    return text;
}

// The line as the expander replaces its references, with the topics the loader draws.
std::string replacedStepByStep(const std::string& line, const std::string& topicsFile, std::uint32_t seed) {
    // The same seed as in the test's own draw. The comparison holds as long as LoadTopics and
    // TopicsScript::draw take their random numbers in the same order.
    common::Random random(seed);
    common::DosText file{std::string(topicsFile)};
    const script::TopicList topics = script::LoadTopics(file, random);
    script::PhraseSection section;
    // The order matters: the line is cut to its length before the references are replaced, so a
    // reference beyond the cut is never seen.
    section.Text = upper(line).substr(0, script::kSectionTextLength); // as it is picked
    qso::ExpandReferences(section, script::TopicIndex(topics), false);
    return section.Text;
}

} // namespace

// Compares two ways to fill in a phrase line. Each row is joined by CompiledLines and, for the
// same seed, expanded by ExpandReferences; text and missing characters must agree, or the line
// must be refused as the row says.
class TestCompiledLines : public QObject {
    Q_OBJECT

private slots:
    void line_joinedOrLeftToTheReplacement_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("topics");
        QTest::addColumn<bool>("joined");
        const QByteArray calls =
            "[CALL]\r\nG4ABC\r\nW1AW\r\nDL1XYZ\r\nVK2ZZ\r\n[RST]\r\n579\r\n599\r\n[NAME>CALL]\r\nJOHN\r\n"
            "PETE\r\n[EMPTY]\r\n";
        QTest::addRow("plain text") << QByteArray("cq cq de g4abc k") << calls << true;
        QTest::addRow("references") << QByteArray("ur >rst >rst = op >name hw? >call de >call k") << calls << true;
        QTest::addRow("answer marks") << QByteArray("#rst# and #name") << calls << true;
        QTest::addRow("name ended by a marker") << QByteArray(">rst>call#name") << calls << true;
        QTest::addRow("marker that ends the line") << QByteArray("qth >") << calls << true;
        QTest::addRow("empty names") << QByteArray("> x # >> end") << calls << true;
        QTest::addRow("name that finds no topic") << QByteArray("de >k9z/p 5nn") << calls << true;
        QTest::addRow("topic without lines") << QByteArray("x >empty y") << calls << true;
        QTest::addRow("beginning of a name") << QByteArray(">NA >C") << calls << true;
        QTest::addRow("value holding a reference")
            << QByteArray("op >name") << QByteArray("[NAME]\r\nMY NAME IS >FIRST\r\n[FIRST]\r\nJOHN\r\n") << false;
        // The row expects a refusal for each seed, so one marked value among the topic's lines is
        // enough, even when the line drawn is JOHN.
        QTest::addRow("value holding an answer mark")
            << QByteArray("op >name") << QByteArray("[NAME]\r\nJOHN\r\nA#B\r\n") << false;
        // 200 + 1 + 40 + 1 + 40 = 282 characters, over the 255. The next row has 200 + 1 + 48 =
        // 249 and is joined.
        QTest::addRow("text reaching the limit")
            << QByteArray(200, 'x') + " >long >long" << QByteArray("[LONG]\r\n") + QByteArray(40, 'L') + "\r\n"
            << false;
        QTest::addRow("text just below the limit")
            << QByteArray(200, 'x') + " >long" << QByteArray("[LONG]\r\n") + QByteArray(48, 'L') + "\r\n"
            << true;
        // Here the line itself has 258 characters before anything is replaced. Its name finds no
        // topic, and it is still joined, with the result cut as the replacement cuts it.
        QTest::addRow("pattern reaching the limit") << QByteArray(250, 'x') + " >abcdef" << calls << true;
    }
    void line_joinedOrLeftToTheReplacement() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, topics);
        QFETCH(bool, joined);
        const std::string phraseBytes = upper("[1:1 A]\r\n" + line.toStdString() + "\r\n");
        const std::string topicsBytes = upper(topics.toStdString());
        const script::PhraseScript phrases(phraseBytes, 0);
        const script::TopicsScript parsed(topicsBytes, 0);
        qso::CompiledLines lines(phrases, parsed);
        const std::uint32_t pick = phrases.pick(0, 1);
        // Twenty seeds, so that topics with several lines give different values.
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            common::Random random(seed);
            script::TopicDraw draw;
            parsed.draw(random, draw);
            // The markers # and > are in the set too, so a marker that stays in the text must be
            // taken out like a letter.
            const common::CharSet required = common::CharSet::of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/#>");
            common::CharSet missing = required;
            // Text already there must stay in front. Its letters must not be taken out of the
            // missing set: the K stays missing unless the joined line has one.
            std::string text = "KEPT ";
            QCOMPARE(lines.append(pick, draw, text, missing), joined);
            if (!joined) {
                // A refusal leaves both arguments untouched, so the caller can go on with the
                // replacement as if nothing had been tried.
                QCOMPARE(text, std::string("KEPT "));
                QCOMPARE(missing, required);
                continue;
            }
            const std::string expected = replacedStepByStep(line.toStdString(), topics.toStdString(), seed);
            QCOMPARE(QByteArray::fromStdString(text), "KEPT " + QByteArray::fromStdString(expected));
            common::CharSet left = required;
            left.eraseAll(expected);
            QCOMPARE(missing, left);
        }
    }

    void headerPicked_isLeftToTheReplacement_andLinePastTheEnd_addsNothing() {
        // The first section has no lines, so the line after its header is the header of the second
        // section.
        const std::string phraseBytes = "[1:1 A]\r\n[1:1 B]\r\nLAST\r\n";
        const std::string topicsBytes = "[CALL]\r\nG4ABC\r\n";
        const script::PhraseScript phrases(phraseBytes, 0);
        const script::TopicsScript parsed(topicsBytes, 0);
        qso::CompiledLines lines(phrases, parsed);
        common::Random random(1);
        script::TopicDraw draw;
        parsed.draw(random, draw);
        common::CharSet missing;
        std::string text = "old";
        QVERIFY(!lines.append(phrases.pick(0, 1), draw, text, missing));
        // pickCount() is one past the last line. Unlike the header above it is accepted, and it
        // leaves the text as it was.
        QVERIFY(lines.append(phrases.pickCount(), draw, text, missing));
        QCOMPARE(text, std::string("old"));
    }
};

// No widgets are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCompiledLines)
#include "test_compiled_lines.moc"
