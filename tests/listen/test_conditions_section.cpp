// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_audio_output.h"
#include "listen/conditions_section.h"
#include "listen/listen_window.h"
#include "support/temp_folder.h"
#include "textfiles/file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <sndfile.h>

using namespace taviq;
using listen::ConditionsSection;
using listen::ListenWindow;

namespace {

std::vector<std::int16_t> samplesOf(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    std::vector<std::int16_t> samples;
    if (file) {
        samples.resize(std::size_t(info.frames));
        samples.resize(std::size_t(sf_read_short(file, samples.data(), info.frames)));
        sf_close(file);
    }
    return samples;
}

// The loudest sample of [from, to).
int loudest(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(int(samples[i])));
    }
    return peak;
}

} // namespace

class TestConditionsSection : public QObject {
    Q_OBJECT

private:
    static constexpr int kRate = 8000;
    test::TempFolder m_folder;
    test::FakeAudioOutput::Log m_log;
    std::unique_ptr<settings::SettingsStore> m_store;

private slots:
    void init() {
        m_log = {};
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        std::filesystem::remove(m_folder.path / "TAVIQ.INI");
        m_store = std::make_unique<settings::SettingsStore>(m_folder.path / "TAVIQ.INI");
        m_store->settings().SampleRate = kRate; // short sounds, played quickly
    }

    // A preset sets every control in one step; a control changed by hand makes it Custom.
    void aPreset_setsTheControls_andAnEditMakesThemCustom() {
        ConditionsSection section;
        section.show();
        auto* preset = section.findChild<QComboBox*>("preset");
        QCOMPARE(preset->currentText(), QString("Clear"));
        QVERIFY(section.conditions(1).isOff());
        preset->setFocus();
        QTest::keyClick(preset, Qt::Key_Down);
        QTest::keyClick(preset, Qt::Key_Down);
        QCOMPARE(preset->currentText(), QString("Noisy"));
        QCOMPARE(section.conditions(3), sender::PresetConditions(sender::BandPreset::Noisy, 3));
        QVERIFY(section.findChild<QCheckBox*>("noise")->isChecked());
        QCOMPARE(section.findChild<QSpinBox*>("crashes")->value(), 20);

        section.findChild<QSpinBox*>("crashes")->setValue(5);
        QCOMPARE(preset->currentText(), QString("Custom"));
        QCOMPARE(section.conditions(3).Crashes, 5);
        section.findChild<QSpinBox*>("crashes")->setValue(20);
        QCOMPARE(preset->currentText(), QString("Noisy"));
    }

    // While playing, a change is heard from the next element, without starting the sound
    // anew; the settings keep it.
    void aChangeWhilePlaying_isHeardWithoutARestart() {
        ListenWindow window(nullptr, *m_store, "x", "a", "@20,20\r\nCQ DE OH4LZ K");
        window.show();
        auto* fading = window.findChild<QSpinBox*>("fadingDepth");
        fading->setValue(1); // on, and as good as clean
        window.play();
        QTRY_VERIFY(m_log.played.size() > kRate);
        window.findChild<QCheckBox*>("noise")->setChecked(true);
        QTRY_COMPARE(window.state(), ListenWindow::State::Stopped);
        QCOMPARE(m_log.starts, 1);
        // Silence in the lead before the change; noise in the lead-out after it, before the
        // silence the output plays out.
        const std::size_t lead = kRate / 2;
        const auto end = std::size_t(window.totalSamples());
        QCOMPARE(loudest(m_log.played, 0, lead - 100), 0);
        QVERIFY(loudest(m_log.played, end - lead / 2, end) > 500);
        QVERIFY(m_store->isChanged());
        QCOMPARE(m_store->settings().Noise, 1);
        QCOMPARE(m_store->settings().FadingDepth, 1);
    }

    // The export is what the window plays: the same conditions from the same seed.
    void theExport_writesWhatIsHeard() {
        ListenWindow window(nullptr, *m_store, "x", "a", "@25,25\r\nDE OH4LZ K\r\nDE VE1CS K");
        window.show();
        auto* preset = window.findChild<QComboBox*>("preset");
        preset->setFocus();
        QTest::keyClick(preset, Qt::Key_End);
        QCOMPARE(preset->currentText(), QString("Custom"));
        QTest::keyClick(preset, Qt::Key_Up);
        QCOMPARE(preset->currentText(), QString("Crowded"));
        window.play();
        QTRY_COMPARE(window.state(), ListenWindow::State::Stopped);
        const QString target = QString::fromStdString((m_folder.path / "heard.wav").string());
        window.exportTo(target);
        QTRY_VERIFY(!window.isExporting());
        const std::vector<std::int16_t> exported = samplesOf(target);
        QCOMPARE(std::int64_t(exported.size()), window.totalSamples());
        QVERIFY(std::equal(exported.begin(), exported.end(), m_log.played.begin()));
        QVERIFY(loudest(exported, 0, kRate / 4) > 0); // noise from the first sample on
    }
};

QTEST_MAIN(TestConditionsSection)
#include "test_conditions_section.moc"
