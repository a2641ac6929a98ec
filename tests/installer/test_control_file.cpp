// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/control_file.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace taviq::installer;

// Feeds control-file bytes to ReadControlFile and compares the destination and the ordered entries
// that come back. The table rows each state one parsing rule, and writeFile puts their text into a
// temporary folder so that the reader works from a real file. Further cases take a stored fixture,
// a line of ten megabytes and paths that cannot be read as a file, and the last one looks the file
// up with FindControlFile. The metatype lets a list of entries be a table column, and the toString
// specialization prints such a list when a comparison fails.
Q_DECLARE_METATYPE(QList<InstallEntry>)

namespace {

QList<InstallEntry> entries(const QStringList& names) {
    QList<InstallEntry> list;
    for (const QString& name : names) {
        list.append(InstallEntry{name});
    }
    return list;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    taviq::test::writeBytes(path, bytes);
    return path;
}

} // namespace

namespace QTest {
// QTest releases the returned text with delete[], which is why it comes from qstrdup. The
// specialization has to stand before the first QCOMPARE of such lists. Entries A and B print as
// [A|B].
template <> char* toString(const QList<InstallEntry>& list) {
    QStringList names;
    for (const InstallEntry& entry : list) {
        names << entry.name;
    }
    return qstrdup(qPrintable(QStringLiteral("[") + names.join(u'|') + QStringLiteral("]")));
}
} // namespace QTest

class TestControlFile : public QObject {
    Q_OBJECT

private slots:
    void readControlFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QList<InstallEntry>>("entries");

        const QByteArray name100 = QByteArray("N").repeated(100);
        const QByteArray path100 = "+/" + QByteArray("p").repeated(99);

        QTest::addRow("a plus line gives the destination") << QByteArray("+/home/ham/Taviq\r\ntaviq\r\nTAVIQ.WRI\r\n")
                                                           << "/home/ham/Taviq" << entries({"taviq", "TAVIQ.WRI"});
        QTest::addRow("without a plus line the destination is empty")
            << QByteArray("taviq\r\n") << "" << entries({"taviq"});
        QTest::addRow("the last plus line counts")
            << QByteArray("+/first\r\nA\r\n+/second\r\nB\r\n") << "/second" << entries({"A", "B"});
        // The later, empty plus line replaces /first instead of being skipped.
        QTest::addRow("a plus line alone gives an empty destination")
            << QByteArray("+/first\r\n+\r\n") << "" << entries({});
        // The first character decides: a space or tab before the plus sign, or before a name,
        // drops the whole line.
        QTest::addRow("blank, tab and control-character lines are ignored")
            << QByteArray(" +/blank\r\n\t+/tab\r\n\x01X\r\n\x1f Y\r\n taviq\r\nTAVIQ.PHR\r\n") << ""
            << entries({"TAVIQ.PHR"});
        QTest::addRow("empty lines are ignored") << QByteArray("\r\n\r\nA\r\n\r\n\nB\r\n") << "" << entries({"A", "B"});
        QTest::addRow("a 100-character line gives its first 80 characters")
            << QByteArray(name100 + "\r\n") << "" << entries({QString(80, u'N')});
        // The line has 101 characters. The cut counts the plus sign, so 80 remain, and without the
        // plus the destination is a slash and 78 letters.
        QTest::addRow("a long plus line is cut too")
            << QByteArray(path100 + "\r\nA\r\n") << QString(QStringLiteral("/") + QString(78, u'p')) << entries({"A"});
        // The letter takes two bytes in UTF-8, so the line holds 180 bytes. A cut at 80 bytes
        // would leave 40 letters.
        QTest::addRow("80 characters are counted, not bytes")
            << QByteArray(QString(90, QChar(0xe9)).toUtf8() + "\r\n") << "" << entries({QString(80, QChar(0xe9))});
        QTest::addRow("bare line feeds end lines") << QByteArray("+/dest\nA\nB\n") << "/dest" << entries({"A", "B"});
        QTest::addRow("a carriage return alone ends a line")
            << QByteArray("A\rB\r\nC") << "" << entries({"A", "B", "C"});
        QTest::addRow("the last line needs no line end") << QByteArray("A\r\nB") << "" << entries({"A", "B"});
        // B shares its line with the Ctrl+Z and still counts; C comes after it and does not.
        QTest::addRow("Ctrl+Z ends the file") << QByteArray("A\r\nB\x1a\r\nC\r\n") << "" << entries({"A", "B"});
        QTest::addRow("entries keep the order of the file")
            << QByteArray("Z\r\nA\r\nM\r\nA\r\n") << "" << entries({"Z", "A", "M", "A"});
        QTest::addRow("an empty file") << QByteArray() << "" << entries({});
    }

    void readControlFile() {
        QFETCH(QByteArray, text);
        QFETCH(QString, destination);
        QFETCH(QList<InstallEntry>, entries);
        QTemporaryDir dir;
        const std::optional<InstallControl> control = ReadControlFile(writeFile(dir, "TCONTROL.TXT", text));
        // A failed QVERIFY leaves the function, so an empty optional is not dereferenced below.
        QVERIFY(control);
        QCOMPARE(control->defaultDestination, destination);
        QCOMPARE(control->entries, entries);
    }

    void readControlFile_aFileAsShipped() {
        const std::optional<InstallControl> control =
            ReadControlFile(taviq::test::fixturePath("installer/TCONTROL.TXT"));
        QVERIFY(control);
        // The tilde comes back as written; the reader does not expand it.
        QCOMPARE(control->defaultDestination, QStringLiteral("~/Taviq"));
        QCOMPARE(control->entries, entries({"taviq", "libtaviq_gui.so", "Taviq.qch", "TAVIQ.WRI", "TAVIQ.PHR",
                                            "TAVIQ.TOP", "TEMPLATE.TPL", "TEMPLATE.TPA"}));
    }

    void readControlFile_aTenMegabyteLine_givesOneEntry() {
        QTemporaryDir dir;
        const QByteArray text = QByteArray("A").repeated(10 * 1024 * 1024) + "\r\nB\r\n";
        const std::optional<InstallControl> control = ReadControlFile(writeFile(dir, "TCONTROL.TXT", text));
        QVERIFY(control);
        // B must be the second entry: the rest of the long line is skipped up to its end, not
        // split into more entries.
        QCOMPARE(control->entries, entries({QString(80, u'A'), "B"}));
    }

    void readControlFile_unreadable_givesNothing() {
        QTemporaryDir dir;
        QVERIFY(!ReadControlFile(dir.filePath("TCONTROL.TXT")));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(!ReadControlFile(dir.filePath("folder")));
        // Neither waits for a writer nor reads without end.
        QVERIFY(taviq::test::makeFifo(QFile::encodeName(dir.filePath("fifo")).toStdString()));
        QVERIFY(!ReadControlFile(dir.filePath("fifo")));
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero")));
        QVERIFY(!ReadControlFile(dir.filePath("zero")));
    }

    void findControlFile_findsItWhateverItsCase() {
        QTemporaryDir dir;
        QVERIFY(FindControlFile(dir.path()).isEmpty());
        writeFile(dir, "tcontrol.txt", "A\r\n");
        // The result carries the name as it is on disk, in lower case.
        QCOMPARE(FindControlFile(dir.path()), dir.filePath("tcontrol.txt"));
    }
};

QTEST_GUILESS_MAIN(TestControlFile)
#include "test_control_file.moc"
