// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up decisions: the Qt version test and the settings file named on the command line.
#include "app/application.h"
#include "app/qt_version.h"
#include "settings/settings.h"

#include <QTest>

namespace settings = taviq::settings;
using namespace taviq::app;

// Checks two start-up decisions as plain functions of their input: whether a Qt version string is
// new enough, and which settings file the arguments name. Each test runs over a table of rows, and
// neither starts the program or keeps state between rows.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void qtVersion_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("sufficient");
        QTest::addRow("the one needed") << QByteArray("6.4.0") << true;
        QTest::addRow("a later patch") << QByteArray("6.4.2") << true;
        QTest::addRow("one minor before") << QByteArray("6.3.9") << false;
        // The parts compare as numbers: 10 is above 4, though as text "6.10" would sort before
        // "6.4".
        QTest::addRow("two-digit minor") << QByteArray("6.10.1") << true;
        QTest::addRow("an older major with a higher minor") << QByteArray("5.15.2") << false;
        QTest::addRow("a later major") << QByteArray("7.0.0") << true;
        // A major number alone is refused, even though it equals the major needed.
        QTest::addRow("no minor") << QByteArray("6") << false;
        QTest::addRow("not a version") << QByteArray("six.four") << false;
        QTest::addRow("empty") << QByteArray("") << false;
    }

    void qtVersion() {
        QFETCH(QByteArray, version);
        QFETCH(bool, sufficient);
        QCOMPARE(QtVersionSufficient(version.constData()), sufficient);
    }

    void settingsFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        // Taken from the settings code, so the expected path fits whichever user runs the test.
        const QString fallback = QString::fromStdString(settings::DefaultSettingsPath().string());
        QTest::addRow("none") << QStringList{"taviq"} << fallback;
        QTest::addRow("separate value") << QStringList{"taviq", "--settings", "/tmp/My Taviq.ini"}
                                        << "/tmp/My Taviq.ini";
        QTest::addRow("joined value") << QStringList{"taviq", "--settings=rel/T.INI"} << "rel/T.INI";
        QTest::addRow("option without value") << QStringList{"taviq", "--settings"} << fallback;
        // The first element is skipped; otherwise this row would give "x".
        QTest::addRow("the program's own name is no option") << QStringList{"--settings", "x"} << fallback;
    }

    void settingsFile() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QCOMPARE(QString::fromStdString(SettingsFileFromArguments(arguments).string()), file);
    }
};

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestStartUp)
#include "test_start_up.moc"
