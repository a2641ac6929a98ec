// SPDX-License-Identifier: GPL-3.0-or-later
// The Listen window as a screen reader reads it: the position bar by its name, with the time
// it stands at and the length of the text as its description, which follows playing and
// seeking, so that the reader's "where am I" says where the listening is.
#include "fake_audio_output.h"
#include "listen/listen_window.h"
#include "support/temp_folder.h"

#include <QAccessible>
#include <QSlider>
#include <QTest>

using namespace taviq;
using listen::ListenWindow;

class TestListenReading : public QObject {
    Q_OBJECT

private:
    test::TempFolder m_folder;
    test::FakeAudioOutput::Log m_log;

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    void position_readsAsTimeOfTheWhole() {
        listen::audio_output_testing::setFactory([this] { return std::make_unique<test::FakeAudioOutput>(m_log); });
        settings::SettingsStore store(m_folder.path / "TAVIQ.INI");
        ListenWindow window(nullptr, store, "TAVIQ.QSO", "a", "@20,20\r\nPARIS PARIS PARIS PARIS\r\n");
        window.show();
        QAccessibleInterface* bar =
            QAccessible::queryAccessibleInterface(window.findChild<QSlider*>(QStringLiteral("position")));
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Position"));
        const QString whole = listen::FormatTime(window.totalSamples(), window.sampleRate());
        QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("0:00 of %1").arg(whole));
        window.seek(window.totalSamples() / 2);
        QCOMPARE(
            bar->text(QAccessible::Description),
            QStringLiteral("%1 of %2").arg(listen::FormatTime(window.totalSamples() / 2, window.sampleRate()), whole));
        QVERIFY(bar->text(QAccessible::Description) != QStringLiteral("0:00 of %1").arg(whole));
    }
};

QTEST_MAIN(TestListenReading)
#include "test_listen_reading.moc"
