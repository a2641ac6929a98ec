// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/own_working_folder.h"
#include "common/output_file.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <unistd.h>

using namespace taviq::app;
using namespace taviq::test;

namespace {

// A home folder, an installed program folder with the samples beside it, and a class folder.
class Places {
public:
    // Gives each sample the text "shipped " plus its name, so a copied sample can be told from one
    // the user changed.
    Places() {
        QDir root(m_root.path());
        for (const QString folder : {"home", "program", "class", "readonly", "home/.config"}) {
            root.mkpath(folder);
        }
        for (const QString& name : SampleFiles()) {
            writeBytes(path("program/" + name), "shipped " + name.toUtf8());
        }
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // E of ELF is one.
        writeBytes(path("program/taviq"), "\x7f"
                                          "ELF");
        QFile::setPermissions(path("readonly"), QFile::ReadOwner | QFile::ExeOwner);
    }
    // Gives the write bit back before m_root, destroyed after this body, removes the tree.
    ~Places() { QFile::setPermissions(path("readonly"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    QString path(const QString& relative) const { return m_root.filePath(relative); }

private:
    QTemporaryDir m_root;
};

} // namespace

// Tests three steps: deciding whether to work in an own folder, finding its path and filling it
// with the samples. Each test builds its own Places, so no files pass from one to another. What
// does outlive a test, XDG_DOCUMENTS_DIR and the forced write failure, is reset before the results
// are compared.
class TestOwnWorkingFolder : public QObject {
    Q_OBJECT

private slots:
    void worksInOwnFolder_onlyWhenStartedWhereNoScriptsBelong_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("own");
        QTest::addRow("home, as a menu starts it") << "home"
                                                   << "program" << true;
        QTest::addRow("the root") << "/"
                                  << "program" << true;
        QTest::addRow("a folder it cannot write") << "readonly"
                                                  << "program" << true;
        QTest::addRow("a class folder: stays there") << "class"
                                                     << "program" << false;
        QTest::addRow("its own folder: stays there") << "program"
                                                     << "program" << false;
        // The class folder holds no samples, so as the program folder it gives false even for a
        // start in the home folder.
        QTest::addRow("no samples beside the program (a build)") << "home"
                                                                 << "class" << false;
    }
    void worksInOwnFolder_onlyWhenStartedWhereNoScriptsBelong() {
        QFETCH(QString, current);
        QFETCH(QString, program);
        QFETCH(bool, own);
        // Root is not held back by the missing write bit, so the readonly row would not test what
        // it names.
        if (current == u"readonly" && ::geteuid() == 0) {
            QSKIP("root may write every folder");
        }
        Places p;
        // The root is passed as it stands, since QTemporaryDir::filePath takes relative names
        // only.
        QCOMPARE(WorksInOwnFolder(current == u"/" ? current : p.path(current), p.path("home"), p.path(program)), own);
    }

    void ownFolderPath_isInTheDocumentsFolderWhereOneIsSet_data() {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<QString>("folder");
        // The variable is set but empty and no user-dirs.dirs is written; the result falls back to
        // the home folder.
        QTest::addRow("nothing set") << "" << QByteArray() << "home/Taviq";
        QTest::addRow("set in the environment") << "@/docs" << QByteArray() << "docs/Taviq";
        // The documents line has to be picked out from a comment and another folder's line, and
        // $HOME stands for the home folder passed in, not the process's own.
        QTest::addRow("set in user-dirs.dirs") << ""
                                               << QByteArray("# written by xdg-user-dirs-update\n"
                                                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n")
                                               << "home/Dokumente/Taviq";
        QTest::addRow("documents are the home itself")
            << "" << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/\"\n") << "home/Taviq";
        QTest::addRow("a relative value is no folder") << "docs" << QByteArray() << "home/Taviq";
    }
    void ownFolderPath_isInTheDocumentsFolderWhereOneIsSet() {
        QFETCH(QString, environment);
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, folder);
        Places p;
        if (!userDirs.isEmpty()) {
            writeBytes(p.path("home/.config/user-dirs.dirs"), userDirs);
        }
        const QByteArray saved = qgetenv("XDG_DOCUMENTS_DIR");
        // The @ is filled in here because the data rows are built before the temporary folder
        // exists.
        qputenv("XDG_DOCUMENTS_DIR", environment.replace("@", p.path("")).toUtf8());
        const QString path = OwnFolderPath(p.path("home"), p.path("home/.config"));
        // Put back ahead of the comparison, because a failing QCOMPARE leaves the function at
        // once.
        qputenv("XDG_DOCUMENTS_DIR", saved);
        QCOMPARE(QDir::cleanPath(path), p.path(folder));
    }

    // A user-dirs.dirs that no reader may read whole: a start that would hang or fill memory
    // works in the home folder instead.
    void ownFolderPath_unreadableUserDirs_givesTheHomeFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("a FIFO") << "fifo";
        QTest::addRow("a folder") << "folder";
        QTest::addRow("a link to /dev/zero") << "zero";
        QTest::addRow("a 20 GB sparse file") << "sparse";
    }
    void ownFolderPath_unreadableUserDirs_givesTheHomeFolder() {
        QFETCH(QString, kind);
        Places p;
        const QString userDirs = p.path("home/.config/user-dirs.dirs");
        const std::filesystem::path path = QFile::encodeName(userDirs).toStdString();
        if (kind == "fifo") {
            QVERIFY(makeFifo(path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(userDirs));
        } else if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", userDirs));
        } else {
            // The file opens with a valid line, so a reader that took just the beginning would
            // return Dokumente and fail the test.
            writeBytes(userDirs, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
            // Growing the file this way leaves a hole instead of written data on file systems with
            // sparse files, so 20 << 30 = 21,474,836,480 bytes cost hardly any disk. The count is
            // a uintmax_t because the shift would overflow an int.
            std::filesystem::resize_file(path, std::uintmax_t{20} << 30);
        }
        const QByteArray saved = qgetenv("XDG_DOCUMENTS_DIR");
        // With the variable unset, a result other than the home folder could come only from
        // user-dirs.dirs.
        qunsetenv("XDG_DOCUMENTS_DIR");
        const QString folder = OwnFolderPath(p.path("home"), p.path("home/.config"));
        qputenv("XDG_DOCUMENTS_DIR", saved);
        QCOMPARE(QDir::cleanPath(folder), p.path("home/Taviq"));
    }

    void prepareOwnFolder_copiesTheSamples_andNeverReplacesAFile() {
        Places p;
        // Neither Documents nor Taviq exists yet, so the first call has to create both levels.
        const QString folder = p.path("home/Documents/Taviq");
        QCOMPARE(PrepareOwnFolder(folder, p.path("program")), std::nullopt);
        for (const QString& name : SampleFiles()) {
            QCOMPARE(readBytes(folder + "/" + name), "shipped " + name.toUtf8());
        }
        QVERIFY(!QFileInfo::exists(folder + "/taviq"));

        // The user's own changes and files stay; a sample removed comes back.
        writeBytes(folder + "/TAVIQ.PHR", "my phrases");
        writeBytes(folder + "/MY.TOP", "my topics");
        QVERIFY(QFile::remove(folder + "/TEMPLATE.TPL"));
        QCOMPARE(PrepareOwnFolder(folder, p.path("program")), std::nullopt);
        QCOMPARE(readBytes(folder + "/TAVIQ.PHR"), QByteArray("my phrases"));
        QCOMPARE(readBytes(folder + "/MY.TOP"), QByteArray("my topics"));
        QCOMPARE(readBytes(folder + "/TEMPLATE.TPL"), QByteArray("shipped TEMPLATE.TPL"));

        // A link of a sample's name, dangling or not, is the user's: never followed, never replaced.
        QVERIFY(QFile::remove(folder + "/TAVIQ.TOP") && QFile::remove(folder + "/TEMPLATE.TPA"));
        // This target is never created: a copy that wrote through the link would bring it into
        // being, which the check below would catch.
        QVERIFY(QFile::link(p.path("class/elsewhere.top"), folder + "/TAVIQ.TOP"));
        QVERIFY(QFile::link(p.path("class/MY.TPA"), folder + "/TEMPLATE.TPA"));
        // The second link's target gets a text of its own, which a copy through the link would
        // overwrite.
        writeBytes(p.path("class/MY.TPA"), "my template");
        QCOMPARE(PrepareOwnFolder(folder, p.path("program")), std::nullopt);
        QVERIFY(!QFileInfo::exists(p.path("class/elsewhere.top")));
        QCOMPARE(QFileInfo(folder + "/TAVIQ.TOP").symLinkTarget(), p.path("class/elsewhere.top"));
        QCOMPARE(readBytes(p.path("class/MY.TPA")), QByteArray("my template"));
    }

    // A disk that fills while the samples are copied leaves no sample cut short and no
    // temporary file: the next start copies what is missing.
    void prepareOwnFolder_onAFullDisk_leavesNoHalfSample() {
        Places p;
        const QString folder = p.path("home/Taviq");
        taviq::common::FailWritesAfterForTesting(20);
        const std::optional<QString> error = PrepareOwnFolder(folder, p.path("program"));
        taviq::common::FailWritesAfterForTesting(std::nullopt);
        // Samples that could not be copied are not reported as an error; the return value stays
        // empty.
        QCOMPARE(error, std::nullopt);
        // QDir::Hidden lists names that start with a dot too, so a leftover temporary file of that
        // kind would be seen and fail the content check.
        const QStringList copied = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // Fewer files than samples shows that the write failure took effect; without it the loop
        // below would prove little.
        QVERIFY2(copied.size() < SampleFiles().size(), qPrintable(copied.join(' ')));
        for (const QString& name : copied) {
            QCOMPARE(readBytes(folder + "/" + name), "shipped " + name.toUtf8());
        }
        QCOMPARE(PrepareOwnFolder(folder, p.path("program")), std::nullopt);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), SampleFiles().size());
    }

    void prepareOwnFolder_saysWhenTheFolderCannotBeMade() {
        Places p;
        writeBytes(p.path("home/Taviq"), "a file in the way");
        const std::optional<QString> error = PrepareOwnFolder(p.path("home/Taviq"), p.path("program"));
        // Stops here on an empty result, because the next line reads through it.
        QVERIFY(error);
        QVERIFY(error->contains(p.path("home/Taviq")));
        QCOMPARE(readBytes(p.path("home/Taviq")), QByteArray("a file in the way"));
    }
};

QTEST_GUILESS_MAIN(TestOwnWorkingFolder)
#include "test_own_working_folder.moc"
