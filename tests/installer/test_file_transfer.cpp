// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/file_transfer.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace taviq::installer;
using namespace taviq::test;

namespace {

// Answers the transfer's questions as told and keeps what it was asked and shown.
class ScriptedPrompts final : public TransferPrompts {
public:
    // By default an existing folder is accepted and a newer file is kept, so a test sets only the
    // answer it is about.
    bool useExisting = true;
    bool overwrite = false;
    // Both kinds of question go into one list, told apart by their first word, so a comparison
    // checks their order as well as their number.
    QStringList asked;
    QStringList shown;

    bool useExistingDirectory(const QString& directory) override {
        asked << QStringLiteral("exists ") + directory;
        return useExisting;
    }
    bool overwriteNewer(const QString& destinationPath) override {
        asked << QStringLiteral("newer ") + destinationPath;
        return overwrite;
    }
    void showTransferring(const QString& text) override { shown << text; }
};

// A distribution folder "dist" and room for the destination, in a fresh temporary folder.
class Setting {
public:
    // Every distribution holds the program; without it a transfer fails whatever it lists.
    Setting() {
        QDir(m_root.path()).mkdir("dist");
        writeBytes(path("dist/taviq"), "#!/bin/sh\n");
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString dist() const { return path("dist"); }

    // The fixed default stamp makes source files older than anything the test creates at run time,
    // such as a new folder or link.
    void write(const QString& relative, const QByteArray& bytes, qint64 modified = 1'700'000'000) const {
        writeBytes(path(relative), bytes);
        // The stamp has to be set after the write, because writing moves the modification time to
        // now.
        setModified(relative, modified);
    }
    void setModified(const QString& relative, qint64 seconds, long nanoseconds = 0) const {
        // The first element is the access time and the second the modification time; both get the
        // same value.
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        // With flags 0 the call follows links, so this stamps the target of a link and not the
        // link. A failed QCOMPARE here leaves only this helper; the calling test runs on, marked
        // as failed.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path(relative)).constData(), times, 0), 0);
    }
    // The tests compare the result with "<missing>" where no file is expected.
    QByteArray read(const QString& relative) const { return readBytes(path(relative)); }
    // Links are followed, so for a link this describes the file it points to.
    struct stat status(const QString& relative) const {
        struct stat s {};
        ::stat(QFile::encodeName(path(relative)).constData(), &s);
        return s;
    }

private:
    // Removes the whole folder tree when the Setting goes out of scope, so each data row starts
    // from an empty place.
    QTemporaryDir m_root;
};

QList<InstallEntry> entries(const QStringList& names) {
    QList<InstallEntry> list;
    for (const QString& name : names) {
        list.append(InstallEntry{name});
    }
    return list;
}

} // namespace

class TestFileTransfer : public QObject {
    Q_OBJECT

private slots:
    void copiesEveryEntryWholeInBlocks_data() {
        QTest::addColumn<int>("size");
        // The sizes lie on both sides of the 2048-byte block, where a copy loop could drop the
        // last bytes or add some. The largest is 48 full blocks and a rest of 1696 bytes.
        QTest::addRow("empty") << 0;
        QTest::addRow("one byte") << 1;
        QTest::addRow("one byte short of a block") << 2047;
        QTest::addRow("one block") << 2048;
        QTest::addRow("one byte past a block") << 2049;
        QTest::addRow("many blocks") << 100'000;
    }
    void copiesEveryEntryWholeInBlocks() {
        QFETCH(int, size);
        Setting s;
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) {
            // The factor 7 alone repeats every 256 bytes and would make all blocks equal. Adding
            // the block number shifts each one: block 0 starts with 0, block 1 with 1. A block
            // that was repeated or swapped therefore shows up in the comparison.
            bytes[i] = char(i * 7 + i / 2048);
        }
        s.write("dist/TAVIQ.PHR", bytes);
        s.write("dist/TAVIQ.TOP", "[NAME]\r\nJOHN\r\n");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        // The result only says that the user did not call the transfer off. Errors are reported by
        // transferFailed, so both have to be checked.
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.PHR", "TAVIQ.TOP"})));
        QVERIFY(!transfer.transferFailed());
        QCOMPARE(s.read("Taviq/TAVIQ.PHR"), bytes);
        QCOMPARE(s.read("Taviq/TAVIQ.TOP"), QByteArray("[NAME]\r\nJOHN\r\n"));
        QCOMPARE(prompts.asked, QStringList());
        // Each name is shown before its copy and blanked after it, so the text does not linger
        // between entries.
        QCOMPARE(prompts.shown, QStringList({"TAVIQ.PHR", TransferringBlank, "TAVIQ.TOP", TransferringBlank}));
        // Hidden files are listed too, so that a temporary file left beside the copies would be
        // noticed.
        QCOMPARE(QDir(s.path("Taviq")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"TAVIQ.PHR", "TAVIQ.TOP"}));
    }

    void copiesCarryTheirSourcesTimeAndPermissions() {
        Setting s;
        // The literal is split because E is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        s.write("dist/taviq", "\x7f"
                              "ELF");
        s.write("dist/TAVIQ.WRI", "{\\rtf1}");
        QVERIFY(QFile::setPermissions(s.path("dist/taviq"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                QFile::ReadGroup | QFile::ExeGroup));
        // An odd second with a quarter second on top: a copy that rounded to whole seconds or to
        // two-second steps would not match. It comes after the write, which has set the default
        // stamp.
        s.setModified("dist/taviq", 1'600'000'001, 250'000'000);
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"taviq", "TAVIQ.WRI"})));
        QVERIFY(!transfer.transferFailed());
        // The list holds character pointers, so each pass makes its own QString; a reference would
        // only bind to a temporary.
        for (const QString name : {"taviq", "TAVIQ.WRI"}) {
            const struct stat source = s.status("dist/" + name), copy = s.status("Taviq/" + name);
            QCOMPARE(copy.st_mtim.tv_sec, source.st_mtim.tv_sec);
            QCOMPARE(copy.st_mtim.tv_nsec, source.st_mtim.tv_nsec);
            // The mask keeps the nine permission bits and drops the file type.
            QCOMPARE(copy.st_mode & 0777, source.st_mode & 0777);
        }
        // The expected mode is written out as well: 7 for the owner's read, write and execute, 5
        // for the group's read and execute, 0 for others. Comparing with the source alone would
        // also pass if setPermissions had had no effect.
        QCOMPARE(s.status("Taviq/taviq").st_mode & 0777, mode_t(0750));
    }

    void existingDestination_asksBeforeUsingIt_data() {
        QTest::addColumn<bool>("answer");
        QTest::addRow("OK installs into it") << true;
        QTest::addRow("Cancel changes nothing") << false;
    }
    void existingDestination_asksBeforeUsingIt() {
        QFETCH(bool, answer);
        Setting s;
        s.write("dist/TAVIQ.PHR", "new");
        QVERIFY(QDir(s.path("")).mkdir("Taviq"));
        ScriptedPrompts prompts;
        prompts.useExisting = answer;
        FileTransfer transfer(prompts);
        // This is the one case in which run gives false: the user declined the existing folder.
        QCOMPARE(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.PHR"})), answer);
        QCOMPARE(prompts.asked, QStringList({"exists " + s.path("Taviq")}));
        // Cancelling is not an error, so the failure flag stays clear for both answers.
        QVERIFY(!transfer.transferFailed());
        QCOMPARE(s.read("Taviq/TAVIQ.PHR"), answer ? QByteArray("new") : QByteArray("<missing>"));
    }

    void unusableDestination_failsWithoutCopying_data() {
        QTest::addColumn<QString>("destination");
        // Two levels are missing. The transfer does not build the chain of parents, which the
        // check on "no" below confirms.
        QTest::addRow("its parent folder is missing") << "no/such/Taviq";
        // The destination names a source file, so a transfer that wrote there would damage the
        // distribution; its content is checked at the end.
        QTest::addRow("a file of that name") << "dist/TAVIQ.PHR";
        QTest::addRow("no destination given") << "";
    }
    void unusableDestination_failsWithoutCopying() {
        QFETCH(QString, destination);
        Setting s;
        s.write("dist/TAVIQ.PHR", "phrases");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        // An empty destination is passed on as it is, because path would turn it into the
        // temporary folder, which exists.
        QVERIFY(
            transfer.run(s.dist(), destination.isEmpty() ? QString() : s.path(destination), entries({"TAVIQ.PHR"})));
        QVERIFY(transfer.transferFailed());
        // A destination that cannot be used is an error at once; the question about an existing
        // folder is kept for real folders.
        QCOMPARE(prompts.asked, QStringList());
        QCOMPARE(prompts.shown, QStringList());
        QVERIFY(!QFileInfo::exists(s.path("no")));
        QCOMPARE(s.read("dist/TAVIQ.PHR"), QByteArray("phrases"));
    }

    void missingSourceFolder_fails() {
        Setting s;
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.path("nothing"), s.path("Taviq"), entries({"TAVIQ.PHR"})));
        QVERIFY(transfer.transferFailed());
        // The source is checked before the destination is made, so a wrong source leaves no empty
        // folder behind.
        QVERIFY(!QFileInfo::exists(s.path("Taviq")));
    }

    void sameSourceAndDestination_failsEveryEntry_data() {
        QTest::addColumn<QString>("destination");
        // Four spellings of one folder. Only the first equals the source as text, so the
        // comparison has to work on resolved paths, links included.
        QTest::addRow("the same text") << "dist";
        QTest::addRow("with a trailing slash") << "dist/";
        QTest::addRow("by another way") << "dist/../dist";
        QTest::addRow("through a link") << "link";
    }
    void sameSourceAndDestination_failsEveryEntry() {
        QFETCH(QString, destination);
        Setting s;
        s.write("dist/TAVIQ.PHR", "phrases");
        s.write("dist/TAVIQ.TOP", "topics");
        QVERIFY(QFile::link(s.dist(), s.path("link")));
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path(destination), entries({"TAVIQ.PHR", "TAVIQ.TOP"})));
        QVERIFY(transfer.transferFailed());
        // No name is shown, so no copy was begun. That matters because opening the destination for
        // writing could empty the very file being read.
        QCOMPARE(prompts.shown, QStringList());
        QCOMPARE(s.read("dist/TAVIQ.PHR"), QByteArray("phrases"));
        QCOMPARE(s.read("dist/TAVIQ.TOP"), QByteArray("topics"));
    }

    void trailingSlashOnEitherFolder_makesNoDifference_data() {
        QTest::addColumn<QString>("sourceEnd");
        QTest::addColumn<QString>("destinationEnd");
        QTest::addRow("neither") << ""
                                 << "";
        QTest::addRow("source") << "/"
                                << "";
        QTest::addRow("destination") << ""
                                     << "/";
        QTest::addRow("both") << "/"
                              << "/";
    }
    void trailingSlashOnEitherFolder_makesNoDifference() {
        QFETCH(QString, sourceEnd);
        QFETCH(QString, destinationEnd);
        Setting s;
        s.write("dist/TAVIQ.PHR", "phrases");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist() + sourceEnd, s.path("Taviq") + destinationEnd, entries({"TAVIQ.PHR"})));
        QVERIFY(!transfer.transferFailed());
        // The folder is reported without the slash, so a file name can be joined to it with a
        // single one.
        QCOMPARE(transfer.destinationDirectory(), s.path("Taviq"));
        QCOMPARE(s.read("Taviq/TAVIQ.PHR"), QByteArray("phrases"));
    }

    void stamps_decideTheOlderVersionQuestion_data() {
        // Columns: the stamp of the installed file, the user's answer, whether the question is
        // expected, and whether the shipped file ends up in place.
        QTest::addColumn<qint64>("destinationTime");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        const qint64 source = 1'700'000'000; // an even second: the start of a two-second step
        QTest::addRow("same stamp: replaced without a question") << source << false << false << true;
        QTest::addRow("older destination: replaced without a question") << source - 60 << false << false << true;
        // Stamps count in steps of two seconds. Halved, the source gives 850'000'000, and one
        // second later still gives 850'000'000, so the two are equal.
        QTest::addRow("newer within the same two seconds: no question") << source + 1 << false << false << true;
        // Two seconds later gives 850'000'001, the smallest difference that counts as newer.
        QTest::addRow("newer, No keeps it") << source + 2 << false << true << false;
        QTest::addRow("newer, Yes replaces it") << source + 3600 << true << true << true;
    }
    void stamps_decideTheOlderVersionQuestion() {
        QFETCH(qint64, destinationTime);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        Setting s;
        s.write("dist/TAVIQ.TOP", "shipped", 1'700'000'000);
        QVERIFY(QDir(s.path("")).mkdir("Taviq"));
        s.write("Taviq/TAVIQ.TOP", "edited by the user", destinationTime);
        ScriptedPrompts prompts;
        prompts.overwrite = answer;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.TOP"})));
        QVERIFY(!transfer.transferFailed());
        // The folder already exists, so this question comes first in every row, before any about a
        // single file.
        QStringList questions{"exists " + s.path("Taviq")};
        if (asked) {
            questions << "newer " + s.path("Taviq/TAVIQ.TOP");
        }
        QCOMPARE(prompts.asked, questions);
        QCOMPARE(s.read("Taviq/TAVIQ.TOP"), replaced ? QByteArray("shipped") : QByteArray("edited by the user"));
        // A replaced file takes the stamp of its source; a kept one retains its own. The stamp
        // shows that a refusal left the file untouched, not rewritten with the same bytes.
        QCOMPARE(s.status("Taviq/TAVIQ.TOP").st_mtim.tv_sec, replaced ? 1'700'000'000 : destinationTime);
        // The text is blanked even when the user keeps the file.
        QCOMPARE(prompts.shown.last(), TransferringBlank);
    }

    void entriesThatAreNotPlainNames_areRefused_data() {
        QTest::addColumn<QString>("entry");
        QTest::addRow("parent folder") << "../outside.txt";
        // A marker only: the absolute path depends on the temporary folder, which does not exist
        // until the test body runs.
        QTest::addRow("absolute path") << "OUTSIDE";
        QTest::addRow("a file in a subfolder") << "sub/inner.txt";
        QTest::addRow("dot dot") << "..";
        QTest::addRow("dot") << ".";
        QTest::addRow("wildcard star") << "*.PHR";
        QTest::addRow("wildcard question mark") << "TAVIQ.PH?";
    }
    void entriesThatAreNotPlainNames_areRefused() {
        QFETCH(QString, entry);
        Setting s;
        s.write("outside.txt", "secret");
        s.write("dist/TAVIQ.PHR", "phrases");
        // Files with these literal names do exist in the source. A name that is not there would be
        // passed over without an error, so without them the rows could not tell a refusal from a
        // missing file. The subfolder and its file below serve the same purpose.
        s.write("dist/*.PHR", "a star");
        s.write("dist/TAVIQ.PH?", "a question mark");
        QVERIFY(QDir(s.dist()).mkdir("sub"));
        s.write("dist/sub/inner.txt", "inner");
        if (entry == u"OUTSIDE") {
            entry = s.path("outside.txt");
        }
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        // The bad entry comes first, so the second one shows that the transfer goes on after a
        // refusal.
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({entry, "TAVIQ.PHR"})));
        QVERIFY(transfer.transferFailed());
        // The refused entry is never followed; the others are still copied.
        QCOMPARE(QDir(s.path("Taviq")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"TAVIQ.PHR"}));
        // Looks at the level above the destination: nothing new may appear there, which would
        // happen if "../outside.txt" were joined to the folder and written.
        QCOMPARE(QDir(s.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"Taviq", "dist", "outside.txt"}));
        QCOMPARE(s.read("outside.txt"), QByteArray("secret"));
    }

    void programMissingFromTheSource_failsAndCopiesNothing_data() {
        QTest::addColumn<QString>("program");
        // An empty value means that the program is just removed and nothing takes its place.
        QTest::addRow("no program at all") << "";
        QTest::addRow("a folder of its name") << "folder";
        QTest::addRow("a link that leads nowhere") << "dangling";
    }
    void programMissingFromTheSource_failsAndCopiesNothing() {
        QFETCH(QString, program);
        Setting s;
        // The constructor of Setting wrote this file, so it has to go before a folder or link can
        // take its name.
        QVERIFY(QFile::remove(s.path("dist/taviq")));
        if (program == u"folder") {
            QVERIFY(QDir(s.dist()).mkdir("taviq"));
        } else if (program == u"dangling") {
            // The link is present as a directory entry but leads to no file, so finding the name
            // is not enough for the program to count as there.
            QVERIFY(QFile::link(s.path("nowhere"), s.path("dist/taviq")));
        }
        s.write("dist/TAVIQ.PHR", "phrases");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"taviq", "TAVIQ.PHR"})));
        QVERIFY(transfer.transferFailed());
        // The program is looked for before the destination is made, so an incomplete distribution
        // leaves no trace, not even an empty folder.
        QVERIFY(!QFileInfo::exists(s.path("Taviq")));
    }

    // A link in the destination is replaced by the copied file; what it points to, outside
    // the folder, stays as it was (or is never made).
    void linkInTheDestination_isReplaced_andItsTargetLeftAlone_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("targetExists");
        QTest::addRow("a document pointing at a file outside") << "TAVIQ.WRI" << true;
        QTest::addRow("the program pointing where nothing is yet") << "taviq" << false;
    }
    void linkInTheDestination_isReplaced_andItsTargetLeftAlone() {
        QFETCH(QString, entry);
        QFETCH(bool, targetExists);
        Setting s;
        // The link itself is made now: older than the source, younger than its target.
        s.write("dist/" + entry, "shipped", 2'100'000'000);
        QVERIFY(QDir(s.path("")).mkpath("Taviq"));
        QVERIFY(QDir(s.path("")).mkpath("elsewhere"));
        if (targetExists) {
            // The target is newer than the source by 100'000'000 seconds, so a check that followed
            // the link would ask. The value exceeds 2'147'483'647 and needs a time type wider than
            // 32 bits.
            s.write("elsewhere/file", "not ours", 2'200'000'000);
        }
        QVERIFY(QFile::link(s.path("elsewhere/file"), s.path("Taviq/" + entry)));
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({entry})));
        QVERIFY(!transfer.transferFailed());
        // The target is newer than the source, but it is not what is replaced: no question.
        QCOMPARE(prompts.asked, QStringList({"exists " + s.path("Taviq")}));
        // isSymLink looks at the path itself, so this tells a real file from a link that leads to
        // one.
        QVERIFY(!QFileInfo(s.path("Taviq/" + entry)).isSymLink());
        QCOMPARE(s.read("Taviq/" + entry), QByteArray("shipped"));
        // Writing through the link would change the outside file or, in the second row, create it.
        QCOMPARE(s.read("elsewhere/file"), targetExists ? QByteArray("not ours") : QByteArray("<missing>"));
        QCOMPARE(QDir(s.path("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 targetExists ? QStringList({"file"}) : QStringList());
        if (targetExists) {
            QCOMPARE(s.status("elsewhere/file").st_mtim.tv_sec, 2'200'000'000);
        }
    }

    void linkInTheDestination_newerThanTheSource_asksAboutTheLinkItself() {
        Setting s;
        s.write("dist/TAVIQ.TOP", "shipped", 1'700'000'000);
        QVERIFY(QDir(s.path("")).mkpath("Taviq"));
        s.write("outside", "not ours", 1'000'000'000);
        QVERIFY(QFile::link(s.path("outside"), s.path("Taviq/TAVIQ.TOP")));
        // The link gets 1'800'000'000, later than the source's 1'700'000'000, while its target has
        // 1'000'000'000. A question can therefore come only from the link's own stamp.
        const timespec times[2] = {{1'800'000'000, 0}, {1'800'000'000, 0}};
        // The flag stamps the link itself; setModified would follow it and change the target.
        QCOMPARE(
            ::utimensat(AT_FDCWD, QFile::encodeName(s.path("Taviq/TAVIQ.TOP")).constData(), times, AT_SYMLINK_NOFOLLOW),
            0);
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.TOP"})));
        QVERIFY(!transfer.transferFailed());
        QCOMPARE(prompts.asked, QStringList({"exists " + s.path("Taviq"), "newer " + s.path("Taviq/TAVIQ.TOP")}));
        // The default answer is No, so the link stays in place.
        QVERIFY(QFileInfo(s.path("Taviq/TAVIQ.TOP")).isSymLink());
        QCOMPARE(s.read("outside"), QByteArray("not ours"));
    }

    void sourceLink_isCopiedOnlyWhenItStaysInTheSource_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("copied");
        // A link is judged by where it leads, so one that ends inside the source folder is copied
        // as an ordinary file.
        QTest::addRow("to a file of the source folder") << "dist/shipped.txt" << true;
        QTest::addRow("to a file outside it") << "secret.txt" << false;
        // The path begins with the source folder's own, so comparing beginnings before resolving
        // the dots would let it through.
        QTest::addRow("up and back into a sibling folder") << "dist/../other/secret.txt" << false;
    }
    void sourceLink_isCopiedOnlyWhenItStaysInTheSource() {
        QFETCH(QString, target);
        QFETCH(bool, copied);
        Setting s;
        s.write("dist/shipped.txt", "shipped");
        s.write("secret.txt", "secret");
        QVERIFY(QDir(s.path("")).mkpath("other"));
        s.write("other/secret.txt", "secret");
        QVERIFY(QFile::link(s.path(target), s.path("dist/TAVIQ.PHR")));
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.PHR"})));
        // A link that leads outside is an error, not an entry to pass over.
        QCOMPARE(transfer.transferFailed(), !copied);
        QCOMPARE(s.read("Taviq/TAVIQ.PHR"), copied ? QByteArray("shipped") : QByteArray("<missing>"));
    }

    void entryNotInTheSource_isPassedOver() {
        Setting s;
        s.write("dist/TAVIQ.PHR", "phrases");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"README.TXT", "TAVIQ.PHR"})));
        // A listed file that the source lacks is no error, unlike a refused name or the missing
        // program.
        QVERIFY(!transfer.transferFailed());
        // The absent entry leaves no trace in the display either.
        QCOMPARE(prompts.shown, QStringList({"TAVIQ.PHR", TransferringBlank}));
        QCOMPARE(QDir(s.path("Taviq")).entryList(QDir::Files, QDir::Name), QStringList({"TAVIQ.PHR"}));
    }

    void entryIsFoundWhateverItsCase_andKeepsItsNameOnDisk() {
        Setting s;
        s.write("dist/Taviq.qch", "help");
        s.write("dist/.hidden", "hidden");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        // Both names differ in case from the files, and the second also needs hidden files to be
        // searched. The copies take the names on disk, not those listed.
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.QCH", ".HIDDEN"})));
        QVERIFY(!transfer.transferFailed());
        QCOMPARE(QDir(s.path("Taviq")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({".hidden", "Taviq.qch"}));
    }

    void entryThatIsNoPlainFile_failsAndTheRestIsCopied() {
        Setting s;
        QVERIFY(QDir(s.dist()).mkdir("SAMPLES"));
        // Opening a pipe for reading waits until someone writes to it. Nobody does here, so the
        // type has to be checked first or the test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(s.path("dist/PIPE")).constData(), 0644), 0);
        s.write("dist/TAVIQ.PHR", "phrases");
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"SAMPLES", "PIPE", "TAVIQ.PHR"})));
        // An entry that exists but is not a plain file counts as failed, where an absent one would
        // be passed over.
        QVERIFY(transfer.transferFailed());
        QCOMPARE(QDir(s.path("Taviq")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"TAVIQ.PHR"}));
    }

    void failedCopy_keepsTheFileItWouldHaveReplaced() {
        Setting s;
        s.write("dist/TAVIQ.PHR", "phrases");
        s.write("dist/TAVIQ.TOP", "topics");
        QVERIFY(QDir(s.path("")).mkpath("Taviq/TAVIQ.PHR")); // a folder where the file should go
        ScriptedPrompts prompts;
        FileTransfer transfer(prompts);
        QVERIFY(transfer.run(s.dist(), s.path("Taviq"), entries({"TAVIQ.PHR", "TAVIQ.TOP"})));
        QVERIFY(transfer.transferFailed());
        QVERIFY(QFileInfo(s.path("Taviq/TAVIQ.PHR")).isDir());
        QCOMPARE(s.read("Taviq/TAVIQ.TOP"), QByteArray("topics"));
        // The folder and the good copy are all that is left; with hidden names listed, a half-made
        // copy from the failed entry would appear here.
        QCOMPARE(QDir(s.path("Taviq")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"TAVIQ.PHR", "TAVIQ.TOP"}));
    }

    void installDirectory_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        const QString home = QDir::homePath();
        QTest::addRow("an absolute folder stays") << "/opt/Ham Radio/Taviq"
                                                  << "/opt/Ham Radio/Taviq";
        QTest::addRow("one trailing slash goes") << "/opt/Taviq/"
                                                 << "/opt/Taviq";
        // Removing this slash would leave nothing, so the root is exempt from the rule above.
        QTest::addRow("the root stays") << "/"
                                        << "/";
        QTest::addRow("case is kept") << "/home/Ham/TaViQ"
                                      << "/home/Ham/TaViQ";
        QTest::addRow("home folder") << "~/Taviq" << home + "/Taviq";
        QTest::addRow("home folder alone") << "~" << home;
        // The tilde stands for the home folder only at the start of the text.
        QTest::addRow("a tilde inside stays") << "/tmp/~x"
                                              << "/tmp/~x";
        // The expected value is taken from the working folder at run time, so the row holds
        // wherever the test is started.
        QTest::addRow("relative to the working folder") << "Taviq" << QDir::current().filePath("Taviq");
        // Empty text stays empty instead of becoming the working folder. The transfer then fails
        // on it, as the row without a destination shows above.
        QTest::addRow("nothing typed") << ""
                                       << "";
    }
    void installDirectory() {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QCOMPARE(InstallDirectory(typed), folder);
    }
};

// No window system is needed, because ScriptedPrompts answers in place of dialogs.
QTEST_GUILESS_MAIN(TestFileTransfer)
#include "test_file_transfer.moc"
