// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of a text with every band condition off, against what the sender wrote before
// conditions existed: a teacher's exam tape must not change by a single sample. And the
// sound of each band preset, which changes only on purpose.
// The hashes were taken from this machine's libsndfile 1.2.0 and its encoders.
#include "sender/audio_export.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QCryptographicHash>
#include <QTest>
#include <sndfile.h>

namespace fs = std::filesystem;
using namespace taviq::sender;
using taviq::test::TempFolder;

Q_DECLARE_METATYPE(taviq::sender::BandPreset)

namespace {

// Ogg streams carry a random serial number, so the decoded samples stand for their bytes.
QByteArray decodedSamples(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return "<unreadable>";
    }
    QByteArray samples;
    std::int16_t piece[4096];
    while (sf_count_t n = sf_read_short(file, piece, 4096)) {
        samples.append(reinterpret_cast<const char*>(piece), qsizetype(n * 2));
    }
    sf_close(file);
    return samples;
}

} // namespace

class TestRecordedOutput : public QObject {
    Q_OBJECT

private slots:
    void everyFormat_givesTheRecordedSound_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("decode");
        QTest::addColumn<QByteArray>("sha1");
        QTest::addRow("wav") << "out.wav" << false << QByteArray("73fb101b84aa167d4c96f13c0bc9f70757fae6ef");
        QTest::addRow("flac") << "out.flac" << false << QByteArray("1f6d066b4c90ce5cce0792a429309765b3d47f20");
        QTest::addRow("ogg vorbis") << "out.ogg" << true << QByteArray("3a43b7b65e1bb9e27987a1099e263ed881589726");
        QTest::addRow("opus") << "out.opus" << true << QByteArray("d0de0d46b11d755776d1ea30c66c810e1d5dc7d9");
        QTest::addRow("mp3") << "out.mp3" << false << QByteArray("71358c1c29ca6984c81b54b88fce2bfbf3cc8bfe");
    }
    void everyFormat_givesTheRecordedSound() {
        QFETCH(QString, name);
        QFETCH(bool, decode);
        QFETCH(QByteArray, sha1);
        const std::string bytes = "@25,18\r\nCQ DE G4ABC = 5NN? +\r\n\r\n@18,18\r\nTU 73 *";
        const SendText text = ParseSendText(bytes, {20, 20});
        // Band conditions all off, with their seed and ranges changed, are no conditions.
        OnAir off{PresetConditions(BandPreset::Clear, 99), FindOvers(bytes)};
        off.Conditions.ToneLow = 500;
        off.Conditions.FistLow = 50;
        for (const OnAir* air : {static_cast<const OnAir*>(nullptr), static_cast<const OnAir*>(&off)}) {
            TempFolder folder;
            const fs::path target = folder.path / name.toStdString();
            QCOMPARE(
                ExportAudio(text, ToneShape{650, 4, 16000, 70}, *FormatForPath(target), target, nullptr, air).status,
                ExportResult::Written);
            const QByteArray sound = decode ? decodedSamples(target) : taviq::test::readBytes(target);
            QCOMPARE(QCryptographicHash::hash(sound, QCryptographicHash::Sha1).toHex(), sha1);
        }
    }

    // The sound of each preset at one seed, recorded: a change to what the air does to a
    // text shows here, to be heard and recorded again on purpose.
    void presets_giveTheRecordedSound_data() {
        QTest::addColumn<BandPreset>("preset");
        QTest::addColumn<QByteArray>("sha1");
        QTest::addRow("good band") << BandPreset::GoodBand << QByteArray("c2505f7b2e65dc089d61c945e961a076c655559e");
        QTest::addRow("noisy") << BandPreset::Noisy << QByteArray("35fa0c8b44167b19a9ab75fc41fb6b74ef4f652f");
        // The second station calls CQ.
        QTest::addRow("crowded") << BandPreset::Crowded << QByteArray("c9caffaf6bf58b9c60a62891b6c12b76f447a0f4");
    }
    void presets_giveTheRecordedSound() {
        QFETCH(BandPreset, preset);
        QFETCH(QByteArray, sha1);
        const std::string bytes = "@18,15\r\nCQ CQ DE G4ABC G4ABC K\r\nG4ABC DE OH4LZ = UR 599 = OH4LZ DE G4ABC KN\r\n"
                                  "OH4LZ DE G4ABC = TU 73 *\r\nTU EE\r\n\r\n@22,20\r\nCQ DE VE1CS K\r\nVE1CS DE "
                                  "DL3XY BK\r\n";
        const SendText text = ParseSendText(bytes, {20, 20});
        const OnAir air{PresetConditions(preset, 1234), FindOvers(bytes)};
        TempFolder folder;
        const fs::path target = folder.path / "out.wav";
        QCOMPARE(ExportAudio(text, ToneShape{650, 4, 8000, 70}, AudioFormat::Wav, target, nullptr, &air).status,
                 ExportResult::Written);
        QCOMPARE(QCryptographicHash::hash(taviq::test::readBytes(target), QCryptographicHash::Sha1).toHex(), sha1);
    }
};

QTEST_GUILESS_MAIN(TestRecordedOutput)
#include "test_recorded_output.moc"
