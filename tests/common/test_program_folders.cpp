// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds its modules, help and samples: beside the executable in one folder
// (the build tree, the distributed folder, a copy of the executable alone), and at the
// install's places relative to bin/ when it is installed, whatever the prefix.
#include "common/program_folders.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>

namespace fs = std::filesystem;
using namespace taviq::common;
using namespace taviq::test;

class TestProgramFolders : public QObject {
    Q_OBJECT

private slots:
    void folders_data() {
        QTest::addColumn<QStringList>("files"); // made under the prefix; a name ending in / is a folder
        QTest::addColumn<QString>("modules");   // expected, relative to the prefix
        QTest::addColumn<QString>("data");
        const QString moduleDir = QStringLiteral(TAVIQ_TEST_MODULEDIR);
        const QString dataDir = QStringLiteral(TAVIQ_TEST_DATADIR);
        QTest::addRow("one folder") << QStringList{"bin/taviq", "bin/libtaviq_gui.so", "bin/Taviq.qch"} << "bin"
                                    << "bin";
        QTest::addRow("the executable alone") << QStringList{"bin/taviq"} << "bin"
                                              << "bin";
        QTest::addRow("installed") << QStringList{"bin/taviq", moduleDir + "/libtaviq_gui.so", dataDir + "/Taviq.qch"}
                                   << moduleDir << dataDir;
        QTest::addRow("installed, module folder without the desktop module")
            << QStringList{"bin/taviq", moduleDir + "/"} << moduleDir << dataDir;
        QTest::addRow("a module beside wins over an installed folder")
            << QStringList{"bin/taviq", "bin/libtaviq_gui.so", moduleDir + "/libtaviq_gui.so"} << "bin"
            << "bin";
    }

    void folders() {
        QFETCH(QStringList, files);
        QFETCH(QString, modules);
        QFETCH(QString, data);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const fs::path root = prefix.path().toStdString();
        for (const QString& file : files) {
            const fs::path path = root / file.toStdString();
            fs::create_directories(file.endsWith(u'/') ? path : path.parent_path());
            if (!file.endsWith(u'/')) {
                writeBytes(path, "x");
            }
        }
        const ProgramFolders found = FindProgramFolders(root / "bin");
        QCOMPARE(QString::fromStdString(found.modules.string()),
                 QString::fromStdString((root / modules.toStdString()).lexically_normal().string()));
        QCOMPARE(QString::fromStdString(found.data.string()),
                 QString::fromStdString((root / data.toStdString()).lexically_normal().string()));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "test_program_folders.moc"
