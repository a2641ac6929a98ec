// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of a text with every band condition off, against what the sender wrote before
// conditions existed: a teacher's exam tape must not change by a single sample.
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
};

QTEST_GUILESS_MAIN(TestRecordedOutput)
#include "test_recorded_output.moc"
