// SPDX-License-Identifier: GPL-3.0-or-later
// The generator the written-tests tests draw chosen positions with: it draws them, and
// positions it can never draw, or not find, are refused instead of being searched for forever.
#include "written_tests_support.h"

using namespace taviq::test;

class TestRandomDrawing : public QObject {
    Q_OBJECT

private slots:
    void findDrawing_drawsTheGivenPositions_data() {
        QTest::addColumn<QList<int>>("positions");
        QTest::addRow("one") << QList<int>{3};
        QTest::addRow("three") << QList<int>{2, 0, 3};
        QTest::addRow("six") << QList<int>{2, 0, 3, 1, 1, 0};
    }
    void findDrawing_drawsTheGivenPositions() {
        QFETCH(QList<int>, positions);
        std::optional<taviq::common::Random> random = findDrawing({positions.begin(), positions.end()});
        QVERIFY(random);
        for (const int p : positions) {
            QCOMPARE(int((*random)(4)), p);
        }
    }

    void findDrawing_positionsItCannotDraw_areRefused_data() {
        QTest::addColumn<QList<int>>("positions");
        QTest::addRow("four") << QList<int>{1, 4};
        QTest::addRow("negative") << QList<int>{-1};
        QTest::addRow("a run too long to be found") << QList<int>(16, 3);
    }
    void findDrawing_positionsItCannotDraw_areRefused() {
        QFETCH(QList<int>, positions);
        QVERIFY(!findDrawing({positions.begin(), positions.end()}));
    }
};

QTEST_GUILESS_MAIN(TestRandomDrawing)
#include "test_random_drawing.moc"
