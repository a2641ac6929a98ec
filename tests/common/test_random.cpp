// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/random.h"

#include <QTest>

using taviq::common::Random;

// Pins the generator to fixed numbers: its mixing function alone, the state that seeding leaves,
// and the draws that follow. A constant seed or clock makes each run repeatable, and seed() comes
// before the first draw.
class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void fmix32_matchesReferenceValues() {
        QCOMPARE(taviq::common::Fmix32(0), 0u);
        QCOMPARE(taviq::common::Fmix32(1), 0x514e28b7u);
        QCOMPARE(taviq::common::Fmix32(12345), 0x3c46c9dcu);
    }

    void fixedSeed_drawsTheReferenceSequence() {
        Random random(12345u);
        random.seed();
        QCOMPARE(random.state(), 0x3c46c9dcu);
        // Each draw moves the sequence on, so the order of the ranges counts: three draws of 10
        // give 8, 8 and 3.
        const std::uint16_t ranges[] = {10, 10, 10, 1000, 65535, 0};
        const std::uint16_t expected[] = {8, 8, 3, 134, 61323, 0};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(random(ranges[i]), expected[i]);
        }
    }

    void everySeedingDiffers_evenWithTheSameClockValue() {
        Random random(std::nullopt, [] { return 12345u; });
        random.seed();
        const auto first = random.state();
        random.seed();
        // The clock returns 12345 both times, so the second state can differ only through what the
        // object keeps between seedings.
        QCOMPARE(first, 0x3c46c9dcu);
        QCOMPARE(random.state(), 0x479199b4u);
    }

    void twoRunsWithTheSameFixedSeed_areEqual() {
        Random a(7u), b(7u);
        for (int attempt = 0; attempt < 3; ++attempt) {
            a.seed();
            b.seed();
            for (int i = 0; i < 50; ++i) {
                QCOMPARE(a(26), b(26));
            }
        }
    }

    void drawsStayBelowTheRange() {
        Random random(99u);
        random.seed();
        for (int i = 0; i < 10000; ++i) {
            QVERIFY(random(3) < 3);
        }
    }

    void clockValue_packsTimeOfDay() {
        // 13:45 gives the low half 0x0D2D, 30 and 99 the high half 0x1E63: together 0x1E630D2D.
        QCOMPARE(taviq::common::ClockSeedValue(13, 45, 30, 99), (13u * 256 + 45) | ((30u * 256 + 99) << 16));
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "test_random.moc"
