// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/string_table.h"

#include <QTest>

using taviq::common::LoadString;

// Checks the lookup of program texts by number, both in full and cut to a given room. Sample ids
// pin exact wording, ids outside the blocks must give no value, and two sweeps over id ranges
// check that texts fit their room and that blocks are complete. Each test slot takes its rows from
// the slot of the same name ending in _data, whose column names and types must match the QFETCH
// lines.
class TestStringTable : public QObject {
    Q_OBJECT

private slots:
    void knownIds_giveTheirText_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addRow("first menu hint") << 129 << "Choose templates for generated test and answer sheets.";
        QTest::addRow("Exit hint") << 24468 << "Exit from this application, with optional save of program settings.";
        QTest::addRow("first topics message") << 25000 << "Maximum line length is 40 characters.";
        QTest::addRow("unused topics message 5") << 25004 << "Missing ']'.";
        QTest::addRow("unused topics message 7") << 25006 << "Badly formed cross reference.";
        QTest::addRow("last topics message") << 25014 << "'#' is not allowed in topic section headers.";
        QTest::addRow("first phrase message") << 26000 << "Maximum line length is 80 characters.";
        QTest::addRow("unused phrase message 10") << 26009 << "Spaces are not allowed in header title.";
        QTest::addRow("last phrase message") << 26013 << "Can't find topic reference.";
        QTest::addRow("default phrase line 1") << 27000 << "[1:1 PHRASE SECTION 1]";
        // The leading blank belongs to the text, so a lookup that trims its result fails here.
        QTest::addRow("default phrase line 12 keeps its blank") << 27011 << " PHRASE 3C >TOPIC3";
        QTest::addRow("default topics line 1") << 28000 << "[TOPIC1]";
        QTest::addRow("default topics line 12") << 28011 << "TOPIC 3C";
    }
    void knownIds_giveTheirText() {
        QFETCH(int, id);
        QFETCH(QString, text);
        const auto got = LoadString(id);
        // Comes before the dereference below: QVERIFY leaves the slot when the check fails, so an
        // empty optional is not read.
        QVERIFY(got.has_value());
        QCOMPARE(QString::fromStdString(std::string(*got)), text);
    }

    // Ids just outside each block, and the Run items and popups, which have no hint.
    void unknownIds_giveNone_data() {
        QTest::addColumn<int>("id");
        for (int id :
             {-1, 0, 128, 132, 2001 + 128, 2002 + 128, 24999, 25015, 25999, 26014, 27012, 28012, 0xF000 + 128}) {
            // The id doubles as the row's name, so a failure shows which number wrongly has a
            // text.
            QTest::addRow("%d", id) << id;
        }
    }
    void unknownIds_giveNone() {
        QFETCH(int, id);
        QVERIFY(!LoadString(id).has_value());
        // The form with a room must also report an unknown id as no value, not as an empty text: a
        // known id with room 0 gives an empty text that does have a value.
        QVERIFY(!LoadString(id, 79).has_value());
    }

    void loadingWithRoom_cutsTheText_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("text");
        QTest::addRow("cut") << 25000 << 7 << "Maximum";
        // The text has 13 characters, so room 13 must keep the final full stop: the room counts
        // text only, with no place set aside for a terminator.
        QTest::addRow("exact fit") << 26004 << 13 << "':' expected.";
        QTest::addRow("more room than text") << 26004 << 49 << "':' expected.";
        QTest::addRow("no room") << 26004 << 0 << "";
    }
    void loadingWithRoom_cutsTheText() {
        QFETCH(int, id);
        QFETCH(int, room);
        QFETCH(QString, text);
        const auto got = LoadString(id, static_cast<std::size_t>(room));
        QVERIFY(got.has_value());
        QCOMPARE(QString::fromStdString(*got), text);
    }

    // The error dialog loads messages with room for 49 characters, the status line hints with
    // room for 79 and the default file writer lines with room for 39: all must show whole.
    void everyStringFitsTheRoomItIsLoadedWith_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("room");
        QTest::addRow("menu hints") << 129 << 24468 << 79;
        QTest::addRow("topics messages") << 25000 << 25014 << 49;
        QTest::addRow("phrase messages") << 26000 << 26013 << 49;
        QTest::addRow("default phrase lines") << 27000 << 27011 << 39;
        QTest::addRow("default topics lines") << 28000 << 28011 << 39;
    }
    void everyStringFitsTheRoomItIsLoadedWith() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, room);
        int found = 0;
        for (int id = first; id <= last; ++id) {
            // Ids without a text are skipped, because the menu hints are scattered: 129 has one,
            // 132 has none. Gaps inside the other blocks are left to blocksHaveNoGaps.
            if (const auto text = LoadString(id)) {
                ++found;
                // Measures the uncut text, since the form with a room would shorten it and hide an
                // overflow. Message 25014 has 44 characters and so fits its 49.
                QVERIFY2(text->size() <= static_cast<std::size_t>(room), qPrintable(QString::number(id)));
            }
        }
        // Without this, a range in which no id has a text would pass unchecked.
        QVERIFY(found > 0);
    }

    // Each block of checker messages and default lines is complete, without gaps.
    void blocksHaveNoGaps_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Both ends count: 25000 to 25014 asks for 15 texts, 26000 to 26013 for 14. A message
        // added at the end of a block needs its new last id here and in the room test above.
        QTest::addRow("topics messages") << 25000 << 25014;
        QTest::addRow("phrase messages") << 26000 << 26013;
        QTest::addRow("default phrase lines") << 27000 << 27011;
        QTest::addRow("default topics lines") << 28000 << 28011;
    }
    void blocksHaveNoGaps() {
        QFETCH(int, first);
        QFETCH(int, last);
        for (int id = first; id <= last; ++id) {
            QVERIFY2(LoadString(id).has_value(), qPrintable(QString::number(id)));
        }
    }
};

QTEST_GUILESS_MAIN(TestStringTable)
#include "test_string_table.moc"
