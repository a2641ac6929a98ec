// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/band_settings.h"

#include <QTemporaryDir>
#include <QTest>

using namespace taviq;
using namespace taviq::sender;

Q_DECLARE_METATYPE(taviq::sender::BandPreset)

class TestBandSettings : public QObject {
    Q_OBJECT

private slots:
    // Every condition a preset sets comes back from the settings file it is saved in.
    void presets_comeBackFromTheSettingsFile_data() {
        QTest::addColumn<BandPreset>("preset");
        for (const BandPreset preset : kBandPresets) {
            QTest::addRow("%s", std::string(PresetName(preset)).c_str()) << preset;
        }
    }
    void presets_comeBackFromTheSettingsFile() {
        QFETCH(BandPreset, preset);
        BandConditions conditions = PresetConditions(preset, 41);
        // Every field away from its default, so that a field left out shows.
        conditions.SpeedSpread = 7;
        conditions.Filter = 900;
        conditions.QrmLevel = -12;
        conditions.QrmOffset = -250;
        settings::ProgramSettings kept;
        StoreConditions(conditions, kept);
        QTemporaryDir folder;
        const std::filesystem::path file = folder.filePath("TAVIQ.INI").toStdString();
        QCOMPARE(QString::fromStdString(settings::SaveSettings(kept, file)), QString());
        QVERIFY(ConditionsFromSettings(settings::ReadSettings(file), 41) == conditions);
    }

    // A file written by hand may keep a range high end first: it is the same range.
    void reversedRanges_areTakenInOrder() {
        settings::ProgramSettings kept;
        kept.ToneLow = 850;
        kept.ToneHigh = 450;
        kept.FistLow = 70;
        kept.FistHigh = 10;
        const BandConditions conditions = ConditionsFromSettings(kept);
        QCOMPARE(conditions.ToneLow, 450);
        QCOMPARE(conditions.ToneHigh, 850);
        QCOMPARE(conditions.FistLow, 10);
        QCOMPARE(conditions.FistHigh, 70);
    }
};

QTEST_GUILESS_MAIN(TestBandSettings)
#include "test_band_settings.moc"
