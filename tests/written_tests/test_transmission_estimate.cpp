// SPDX-License-Identifier: GPL-3.0-or-later
// The answer sheet's estimate against the sound the sender makes of the same code text.
#include "sender/audio_export.h"
#include "sender/exercise_marks.h"
#include "written_tests/speed_details.h"

#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>

using namespace taviq;

namespace {

// The frames of a WAV file, -1 when it cannot be read.
sf_count_t framesOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return -1;
    }
    sf_close(file);
    return info.frames;
}

} // namespace

class TestTransmissionEstimate : public QObject {
    Q_OBJECT

private slots:
    void estimate_isTheLengthOfTheSound_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<int>("pause");
        // Digits and punctuation at Farnsworth speeds are where counting weighted characters
        // went wrong: a 5 weighs 2 but lasts as long as 3 Es and their gaps.
        QTest::addRow("a QSO at Farnsworth speeds")
            << QByteArray("@18,12\r\nCQ CQ DE DL1ABC/P = UR RST 599 5NN = QTH BERLIN ? 73 TU\r\n\r\n") << false << false
            << 0;
        QTest::addRow("a speed line in the middle")
            << QByteArray("@20,20\r\nVVV DE W1AW\r\n@12,5\r\nQRL? 12345 67890\r\n") << false << false << 0;
        QTest::addRow("three QSOs numbered, BT and a pause between")
            << QByteArray("@15,10\r\nCQ DE G4FON K\r\n\r\nG4FON DE DJ5AA K\r\n\r\nDJ5AA DE G4FON 73 SK\r\n\r\n") << true
            << true << 5;
    }
    void estimate_isTheLengthOfTheSound() {
        QFETCH(QByteArray, code);
        QFETCH(bool, numbered);
        QFETCH(bool, sign);
        QFETCH(int, pause);
        const sender::ExerciseMarks marks{numbered, sign, pause};
        QTemporaryDir dir;
        const std::string wav = dir.filePath("code.wav").toStdString();
        sender::SendText text = sender::ParseSendText(code.toStdString(), {5, 5});
        text.Characters = sender::MarkExercises(text.Characters, marks);
        const sender::ToneShape shape{600, 5, 8000, 80};
        QCOMPARE(sender::ExportAudio(text, shape, sender::AudioFormat::Wav, wav).status, sender::ExportResult::Written);
        const sf_count_t frames = framesOf(wav);
        QVERIFY(frames > 0);

        // The sheet's speeds are the ones before the code's own speed line, here 5/5.
        const double estimate = written_tests::CodeTextSeconds(code.toStdString(), 5, 5, marks);
        QVERIFY2(std::abs(estimate * 8000 - double(frames)) <= 1.0,
                 qPrintable(QString("%1 s estimated, %2 frames").arg(estimate).arg(frames)));
        std::string sheet;
        const std::string bytes = code.toStdString();
        written_tests::WriteSpeedDetails(sheet, &bytes, 5, 5, marks);
        const std::string heard = written_tests::EstimatedTransmissionTime(double(frames) / 8000);
        QVERIFY2(sheet.ends_with("Estimated transmission time\t" + heard + "\r\n"), sheet.c_str());
    }
};

QTEST_GUILESS_MAIN(TestTransmissionEstimate)
#include "test_transmission_estimate.moc"
