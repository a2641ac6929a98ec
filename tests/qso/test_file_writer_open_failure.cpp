// A file writer whose temporary file was made but could not be opened as a stream leaves no
// temporary file beside the target. The test is linked with fdopen wrapped, so that it can
// make that call fail as a lack of memory would.
#include "qso/output_writer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>

extern "C" {
std::FILE* __real_fdopen(int fd, const char* mode);

bool g_fdopenFails = false;

std::FILE* __wrap_fdopen(int fd, const char* mode) {
    if (g_fdopenFails) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_fdopen(fd, mode);
}
}

class TestFileWriterOpenFailure : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { g_fdopenFails = false; }

    void createBeside_streamNotOpened_reportsAndLeavesNoTemporaryFile() {
        QTemporaryDir dir;
        const std::filesystem::path target = QFile::encodeName(dir.filePath("TAVIQ.QSO")).toStdString();
        g_fdopenFails = true;
        taviq::qso::FileWriter writer;
        const std::string error = writer.createBeside(target);
        QVERIFY2(error.find("Could not create") == 0, error.c_str());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!writer.close(true).empty());
    }

    void createBeside_streamOpened_keepsItsTemporaryFile() {
        QTemporaryDir dir;
        const std::filesystem::path target = QFile::encodeName(dir.filePath("TAVIQ.QSO")).toStdString();
        taviq::qso::FileWriter writer;
        QCOMPARE(writer.createBeside(target), std::string());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(writer.close(false), std::string());
    }
};

QTEST_GUILESS_MAIN(TestFileWriterOpenFailure)
#include "test_file_writer_open_failure.moc"
