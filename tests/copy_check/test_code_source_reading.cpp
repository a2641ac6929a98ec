// SPDX-License-Identifier: GPL-3.0-or-later
// A code source is read for a check only once the test set it belongs to is whole: a run
// killed between the renames of its set leaves the new source waiting beside an intent
// record, and the reading puts the whole set in place first, as the score command and the
// score window both read it.
#include "common/replace_together.h"
#include "copy_check/copy_check.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq;
using namespace taviq::test;

class TestCodeSourceReading : public QObject {
    Q_OBJECT

private slots:
    void killedBetweenRenames_theSetIsCompletedBeforeTheSourceIsRead_data() {
        QTest::addColumn<int>("renamesDone");
        QTest::addRow("killed before the first rename") << 0;
        QTest::addRow("killed after the code source") << 1;
        QTest::addRow("killed after the test sheet") << 2;
    }
    void killedBetweenRenames_theSetIsCompletedBeforeTheSourceIsRead() {
        QFETCH(int, renamesDone);
        TempFolder folder;
        const char* const targets[] = {"SETA.QST", "SETA.TST", "SETA.ANS"};
        std::vector<common::Replacement> replacements;
        for (const char* target : targets) {
            writeBytes(folder.path / target, "old");
            const fs::path from = folder.path / (std::string("new-") + target);
            writeBytes(from, "new");
            replacements.push_back({from, folder.path / target});
        }
        const pid_t child = ::fork();
        if (child == 0) {
            common::SignalBeforeRenameForTesting(renamesDone, SIGKILL);
            ::_exit(common::ReplaceTogether(folder.path, "SETA", replacements).error.empty() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));

        std::string source;
        QCOMPARE(copy_check::ReadCodeSource(folder.path / "SETA.QST", source), std::string());
        QCOMPARE(source, std::string("new"));
        QCOMPARE(readBytes(folder.path / "SETA.TST"), QByteArray("new"));
        QCOMPARE(readBytes(folder.path / "SETA.ANS"), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestCodeSourceReading)
#include "test_code_source_reading.moc"
