// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/bounded_read.h"
#include "sender/band_renderer.h"
#include "sender/file_text.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QTest>
#include <unistd.h>

using namespace taviq::sender;
using taviq::test::TempFolder;

namespace {

// Two QSOs with speed lines, a note and a national letter, in DOS lines.
const std::string kText = "@18,15\r\nCQ CQ DE G4ABC G4ABC K\r\nG4ABC DE OH4LZ = UR 599 = OH4LZ DE G4ABC KN\r\n"
                          "@ a note, not sent\r\nOH4LZ DE G4ABC = TU 73 GRÜSSE *\r\nTU EE\r\n\r\n@22,20\r\n"
                          "CQ DE VE1CS K\r\nVE1CS DE DL3XY BK\r\n";

std::vector<std::int16_t> rendered(BandRenderer& renderer) {
    std::vector<std::int16_t> samples(std::size_t(renderer.totalSamples()));
    samples.resize(renderer.render(samples.data(), samples.size()));
    return samples;
}

struct OpenFile {
    explicit OpenFile(const std::filesystem::path& path) : fd(taviq::common::OpenForReading(path)) {}
    ~OpenFile() { ::close(fd); }
    const int fd;
};

} // namespace

Q_DECLARE_METATYPE(taviq::sender::BandPreset)

class TestFileText : public QObject {
    Q_OBJECT

private slots:
    // Read a part at a time, however short the parts, a file sounds as the same text read
    // whole: every over's station, every speed line, every draw in its place.
    void aFileReadAsItIsSent_soundsAsTheWholeText_data() {
        QTest::addColumn<BandPreset>("preset");
        QTest::addColumn<int>("part");
        QTest::addRow("crowded, parts of 7 bytes") << BandPreset::Crowded << 7;
        QTest::addRow("noisy, parts of 1 byte") << BandPreset::Noisy << 1;
        QTest::addRow("good band, one part") << BandPreset::GoodBand << 65536;
    }
    void aFileReadAsItIsSent_soundsAsTheWholeText() {
        QFETCH(BandPreset, preset);
        QFETCH(int, part);
        TempFolder folder;
        taviq::test::writeBytes(folder.path / "in.txt", QByteArray::fromStdString(kText));
        const OpenFile file(folder.path / "in.txt");
        QVERIFY(file.fd >= 0);
        const ToneShape shape{650, 4, 8000, 70};
        const BandConditions conditions = PresetConditions(preset, 77);

        const SendText text = ParseSendText(kText, {20, 20});
        const std::vector<Over> overs = FindOvers(kText);
        BandRenderer whole(text, overs, shape, conditions);
        FileText read(file.fd, 1 << 20, {20, 20}, std::nullopt, std::size_t(part));
        BandRenderer inParts(read, shape, conditions);
        QCOMPARE(inParts.totalSamples(), whole.totalSamples());
        QVERIFY(rendered(inParts) == rendered(whole));
        QCOMPARE(QString::fromStdString(read.error()), QString());
    }

    // A file that cannot be read whole says why; what was read is sent.
    void aFilePastTheLimit_tellsWhy() {
        TempFolder folder;
        taviq::test::writeBytes(folder.path / "in.txt", QByteArray::fromStdString(kText));
        const OpenFile file(folder.path / "in.txt");
        FileText read(file.fd, 40, {20, 20}, std::nullopt, 16);
        BandRenderer renderer(read, {650, 4, 8000, 70}, PresetConditions(BandPreset::Noisy, 1));
        QVERIFY(!rendered(renderer).empty());
        QCOMPARE(QString::fromStdString(read.error()), QString("it is larger than 40 bytes"));
    }
};

QTEST_GUILESS_MAIN(TestFileText)
#include "test_file_text.moc"
