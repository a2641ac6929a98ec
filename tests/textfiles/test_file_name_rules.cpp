// SPDX-License-Identifier: GPL-3.0-or-later
// Patterns as the users of the file name dialog know them from DOS.
#include "textfiles/file_name_rules.h"

#include <QTest>

using namespace taviq::textfiles;

// Both tests are tables of plain strings put through free functions. No file or folder named in
// them has to exist, so there is no init() or cleanup() and no state shared between rows.
class TestFileNameRules : public QObject {
    Q_OBJECT

private slots:
    void matchesPattern_followsDosWildcards_data();
    void matchesPattern_followsDosWildcards();
    void pathParts_data();
    void pathParts();
};

// The name comes first and the pattern second, as in the call to MatchesPattern(). Rows come
// mostly in pairs, one that must match beside a near miss that must not.
void TestFileNameRules::matchesPattern_followsDosWildcards_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::addRow("extension in other case") << "templata.qst"
                                             << "*.QST" << true;
    QTest::addRow("other extension") << "templata.tst"
                                     << "*.QST" << false;
    // Under ordinary wildcard rules "*.*" would ask for a full stop and refuse "README"; here it
    // means any name.
    QTest::addRow("star dot star takes a name without extension") << "README"
                                                                  << "*.*" << true;
    QTest::addRow("star dot star takes any name") << "a.b.c"
                                                  << "*.*" << true;
    // The same leniency with a name in front: ".*" may stand for no extension at all, so the full
    // stop in the pattern need not be in the name.
    QTest::addRow("NAME.* takes NAME") << "TAVIQ"
                                       << "taviq.*" << true;
    QTest::addRow("NAME.* takes NAME.ext") << "TAVIQ.INI"
                                           << "taviq.*" << true;
    QTest::addRow("question mark is one character") << "A.TMP"
                                                    << "?.TMP" << true;
    QTest::addRow("question mark is not two") << "AB.TMP"
                                              << "?.TMP" << false;
    // The first star cannot stop at the first "a", in "templa", because "t" follows it and not
    // ".qst". It has to move on to the "a" before ".qst"; the second star then takes ".bak." and
    // "qst" ends the name.
    QTest::addRow("star in the middle backtracks") << "templata.qst.bak.qst"
                                                   << "t*a.qst*qst" << true;
    QTest::addRow("plain name, other case") << "Taviq.PHR"
                                            << "taviq.phr" << true;
    // The pattern has to cover the whole name: the "2" left over at the end makes it fail.
    QTest::addRow("plain name is whole") << "taviq.phr2"
                                         << "taviq.phr" << false;
    // A semicolon separates patterns, and one match is enough. The next row fails both.
    QTest::addRow("either of two patterns: the second") << "taviq.qso"
                                                        << "*.QST;*.QSO" << true;
    QTest::addRow("either of two patterns: neither") << "copy.txt"
                                                     << "*.QST;*.QSO" << false;
}

void TestFileNameRules::matchesPattern_followsDosWildcards() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(MatchesPattern(name, pattern), matches);
}

// The directory keeps its slash at the end, so directory and name put together give the path again
// in each row. The extension includes its full stop and is empty when there is none.
void TestFileNameRules::pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addRow("pattern") << "*.QST"
                             << ""
                             << "*.QST"
                             << ".QST";
    QTest::addRow("full path") << "/home/ham/TAVIQ.QSO"
                               << "/home/ham/"
                               << "TAVIQ.QSO"
                               << ".QSO";
    // QFileInfo::suffix() would give "c" here. ExtensionOf() begins at the first full stop of the
    // name instead, and returns ".b.c".
    QTest::addRow("first full stop starts the extension") << "sub/a.b.c"
                                                          << "sub/"
                                                          << "a.b.c"
                                                          << ".b.c";
    QTest::addRow("no extension") << "/tmp/x"
                                  << "/tmp/"
                                  << "x"
                                  << "";
    // A path that ends in a slash is all directory: name and extension are empty, not "tmp".
    QTest::addRow("folder") << "/tmp/"
                            << "/tmp/"
                            << ""
                            << "";
}

void TestFileNameRules::pathParts() {
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(DirectoryPart(path), directory);
    QCOMPARE(NamePart(path), name);
    QCOMPARE(ExtensionOf(path), extension);
}

// String rules need no windows, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestFileNameRules)
#include "test_file_name_rules.moc"
