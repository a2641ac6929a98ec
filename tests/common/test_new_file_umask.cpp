// SPDX-License-Identifier: GPL-3.0-or-later
// A file made beside its target takes the permissions a new file gets from the umask, found
// without the umask being changed even for a moment. The test is linked with umask wrapped,
// so that it sees every call.
#include "common/file_save.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
mode_t __real_umask(mode_t mask);

int g_umaskCalls = 0;

mode_t __wrap_umask(mode_t mask) {
    ++g_umaskCalls;
    return __real_umask(mask);
}
}

namespace fs = std::filesystem;

class TestNewFileUmask : public QObject {
    Q_OBJECT

private slots:
    void newFile_getsTheUsualPermissionsWithoutTheUmaskBeingSet_data() {
        QTest::addColumn<int>("mask");
        QTest::addRow("usual") << 022;
        QTest::addRow("private") << 077;
    }
    // Each row runs in a child process, as the permissions are worked out once a process.
    void newFile_getsTheUsualPermissionsWithoutTheUmaskBeingSet() {
        QFETCH(int, mask);
        QTemporaryDir dir;
        const fs::path target = QFile::encodeName(dir.filePath("NEW.QSO")).toStdString();
        const pid_t child = ::fork();
        if (child == 0) {
            __real_umask(static_cast<mode_t>(mask));
            g_umaskCalls = 0;
            const bool written = taviq::common::SaveFileBytes(target, "text", "file").empty();
            struct stat st {};
            const bool rightMode = ::stat(target.c_str(), &st) == 0 && (st.st_mode & 0777) == (0666 & ~mask);
            ::_exit(!written ? 1 : !rightMode ? 2 : g_umaskCalls != 0 ? 3 : 0);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // 1: not written, 2: other permissions, 3: the umask was set.
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestNewFileUmask)
#include "test_new_file_umask.moc"
