// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: one per program, the topic of a context, of a keyword, the index and the
// page on help; reports of a missing file or topic in the window itself; history, contents,
// index and search; it closes with the main window and never keeps the program running.
#include "help/help.h"
#include "help/help_search.h"
#include "help/help_window.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "test_help_lookup.h"

#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace taviq::help;
using taviq::test::HelpLookup;

namespace {

// Sends requests through the static Help calls, works the window's own widgets with key presses,
// and compares the topic shown with what a separate HelpLookup finds. The window outlives a single
// request, so cleanup() destroys it and puts the file name back before the next case. Panes are
// found by object name: renaming one in the window breaks the cases that use it. Contents and
// index fill in the background, so cases wait for rows before they use them.
HelpWindow* helpWindow() {
    return help_testing::window();
}

// Call it only after a Help request has made the window, since helpWindow() is null before that
// and after Help::quit().
QTextBrowser* topicPane() {
    return helpWindow()->findChild<QTextBrowser*>(QStringLiteral("helpTopic"));
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private:
    HelpLookup m_lookup;
    // Holds the broken and the copied help files that some cases point Help at.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_lookup.isOpen());
        QVERIFY(m_dir.isValid());
    }

    // Runs after every case and every data row. Quitting drops the window, so the next request
    // starts with a new one on the restored file.
    void cleanup() {
        Help::quit();
        Help::setHelpFileName(taviq::test::binPath(QStringLiteral("Taviq.qch")));
    }

    // Has to stay the first case: cleanup() sets the file name after each one, and from then on
    // this would test that setting and not the program's own default. Comparing QFileInfo objects
    // compares the files, not the spelling of the paths.
    void helpFile_isBesideTheProgram() {
        QCOMPARE(QFileInfo(Help::helpFileName()), QFileInfo(taviq::test::binPath(QStringLiteral("Taviq.qch"))));
    }

    void context_showsItsTopic_data() {
        QTest::addColumn<int>("context");
        for (int context : kHelpContexts) {
            QTest::addRow("%d", context) << context;
        }
    }
    void context_showsItsTopic() {
        QFETCH(int, context);
        Help::showContext(nullptr, HelpContext(context));
        QVERIFY(helpWindow() && helpWindow()->isVisible());
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(context));
        // The title is read from the help file, so the window's caption is checked against an
        // independent source.
        const QString title =
            m_lookup.engine().documentsForIdentifier(QStringLiteral("ctx-%1").arg(context)).first().title;
        QCOMPARE(helpWindow()->windowTitle(), QStringLiteral("Taviq Help - ") + title);
    }

    // The number picks the call in the switch: 0 the index, 1 the keyword, anything else the page
    // on help.
    void namedRequests_showTheirPages_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QUrl>("expected");
        QTest::addRow("index") << 0 << m_lookup.identifier(QStringLiteral("index"));
        QTest::addRow("keyword keys") << 1 << m_lookup.keyword(QStringLiteral("keys"));
        QTest::addRow("using help") << 2 << m_lookup.identifier(QStringLiteral("using-help"));
    }
    void namedRequests_showTheirPages() {
        QFETCH(int, request);
        QFETCH(QUrl, expected);
        switch (request) {
        case 0:
            Help::showIndex(nullptr);
            break;
        case 1:
            Help::showKeyword(nullptr, QStringLiteral("keys"));
            break;
        default:
            Help::showUsingHelp(nullptr);
        }
        QCOMPARE(helpWindow()->currentTopic(), expected);
    }

    void everyRequest_goesToTheOneWindow() {
        Help::showContext(nullptr, HcGenerateQso);
        HelpWindow* first = helpWindow();
        // A closed window must come back as the same object; a request that built a new one would
        // fail the pointer comparison below.
        first->close();
        Help::showKeyword(nullptr, QStringLiteral("keys"));
        QCOMPARE(helpWindow(), first);
        QVERIFY(first->isVisible());
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The comparison adds 0 or 1. Hidden top-level widgets are in the list too, so a
            // forgotten second window would be counted.
            windows += qobject_cast<HelpWindow*>(w) != nullptr;
        }
        QCOMPARE(windows, 1);
    }

    void missingOrBrokenHelpFile_isReportedInTheWindow_data() {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<QString>("report");
        QTest::addRow("missing") << QByteArray() << QStringLiteral("cannot be found");
        QTest::addRow("not a help file") << QByteArray("[Taviq]\r\nCheckFlags=1\r\n")
                                         << QStringLiteral("cannot be read");
    }
    void missingOrBrokenHelpFile_isReportedInTheWindow() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, report);
        // Each row has a folder named after its tag, such as "missing/Taviq.qch", so the rows
        // cannot see each other's file. For the missing row neither folder nor file is made.
        const QString file = m_dir.filePath(QStringLiteral("%1/Taviq.qch").arg(QTest::currentDataTag()));
        if (!contents.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            taviq::test::writeBytes(file, contents);
        }
        // No window exists yet at this point, so the one made by the next request meets the bad
        // file from the start.
        Help::setHelpFileName(file);
        Help::showContext(nullptr, HcGenerateQso);
        QVERIFY(helpWindow()->isVisible());
        QVERIFY(helpWindow()->currentTopic().isEmpty());
        // The report must name the full path, so a user can see which file was tried.
        QVERIFY(topicPane()->toPlainText().contains(file));
        QVERIFY(topicPane()->toPlainText().contains(report));
        Help::showKeyword(nullptr, QStringLiteral("keys")); // every request gets the report
        QVERIFY(topicPane()->toPlainText().contains(report));
    }

    void missingTopic_isReportedInTheWindow_andTheNextTopicShows() {
        Help::showContext(nullptr, HcGenerateQso);
        // The cast lets through a number that the help file has no topic for.
        Help::showContext(nullptr, HelpContext(4711));
        QVERIFY(helpWindow()->currentTopic().isEmpty());
        QVERIFY(topicPane()->toPlainText().contains(QStringLiteral("context 4711")));
        // Without a topic the caption is the bare name, with no dash and title after it.
        QCOMPARE(helpWindow()->windowTitle(), QStringLiteral("Taviq Help"));
        Help::showContext(nullptr, HcGenerateQso);
        // The number is written out instead of the constant, so giving HcGenerateQso another value
        // than 5 shows up here. The same holds for 75 and 10 in the cases below.
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(5));
        QVERIFY(!topicPane()->toPlainText().contains(QStringLiteral("4711")));
    }

    // Paths of any length: a folder name of 150 characters holds the help file.
    void helpFileInALongPath_isFound() {
        QDir dir(m_dir.path());
        const QString folder = QString(150, QLatin1Char('x'));
        QVERIFY(dir.mkpath(folder));
        const QString copy = dir.filePath(folder + QStringLiteral("/Taviq.qch"));
        // Holds wherever the temporary folder lies, as the folder name alone has 150 characters.
        QVERIFY(copy.size() > 115);
        QVERIFY(QFile::copy(taviq::test::binPath(QStringLiteral("Taviq.qch")), copy));
        Help::setHelpFileName(copy);
        Help::showContext(nullptr, HcSpeed);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(75));
    }

    void backAndForward_retraceTheTopics() {
        Help::showContext(nullptr, HcGenerateQso);
        Help::showContext(nullptr, HcQsoEditor);
        // Two topics are in the history, 5 and then 10: Alt+Left must return to 5 and Alt+Right go
        // on to 10.
        QTest::keyClick(topicPane(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(5));
        QTest::keyClick(topicPane(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(10));
    }

    void linkInATopic_opensItsPage() {
        Help::showIndex(nullptr);
        QTextBrowser* pane = topicPane();
        pane->setFocus();
        // Depends on the order of links on the index page; a link put before Procedures would open
        // another topic and fail the comparison.
        QTest::keyClick(pane, Qt::Key_Tab); // the first link of the index: Procedures
        QTest::keyClick(pane, Qt::Key_Return);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(904));
    }

    void f1InTheHelpWindow_showsUsingHelp() {
        Help::showContext(nullptr, HcGenerateQso);
        // Shortcuts work only in the active window, and activation comes from the window system
        // some time after show, so the key has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(helpWindow()));
        QTest::keyClick(topicPane(), Qt::Key_F1);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.identifier(QStringLiteral("using-help")));
    }

    void contentsEntry_showsItsTopic() {
        Help::showIndex(nullptr);
        auto* contents = helpWindow()->findChild<QHelpContentWidget*>(QStringLiteral("helpContents"));
        // The model is filled in the background; QTRY_VERIFY runs the event loop until the rows
        // are there or its time is up.
        QTRY_VERIFY(contents->model()->rowCount() > 0);
        const QModelIndex root = contents->model()->index(0, 0);
        // The first level holds one entry for the whole help file, and the topics are its
        // children, so these are waited for as well.
        QTRY_VERIFY(contents->model()->rowCount(root) > 5);
        const QModelIndex procedures = contents->model()->index(0, 0, root);
        QCOMPARE(procedures.data().toString(), QStringLiteral("Procedures"));
        contents->setCurrentIndex(procedures);
        QTest::keyClick(contents, Qt::Key_Return);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(904));
    }

    void contentsTree_marksTheTopicShown() {
        Help::showContext(nullptr, HcSpeed);
        auto* contents = helpWindow()->findChild<QHelpContentWidget*>(QStringLiteral("helpContents"));
        // The first mark can come only when the tree has been filled, so this one is waited for.
        // For the second topic the tree is ready, and the mark must move within the call.
        QTRY_COMPARE(contents->currentIndex().data().toString(), QStringLiteral("Speed..."));
        Help::showContext(nullptr, HcPrintDelete);
        QCOMPARE(contents->currentIndex().data().toString(), QStringLiteral("Print/Delete..."));
    }

    void indexEntry_typedAndEntered_showsItsTopic() {
        Help::showIndex(nullptr);
        auto* index = helpWindow()->findChild<QHelpIndexWidget*>(QStringLiteral("helpIndex"));
        QTRY_VERIFY(index->model()->rowCount() > 50);
        auto* filter = helpWindow()->findChild<QLineEdit*>(QStringLiteral("helpIndexFilter"));
        // Four letters in lower case must be enough to make "Zembrit" the current entry, before
        // Enter is pressed.
        QTest::keyClicks(filter, QStringLiteral("zemb"));
        QCOMPARE(index->currentIndex().data().toString(), QStringLiteral("Zembrit"));
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.keyword(QStringLiteral("Zembrit")));
    }

    void searchTab_listsTheTopicsHoldingTheWords_andEnterShowsOne() {
        Help::showIndex(nullptr);
        auto* query = helpWindow()->findChild<QLineEdit*>(QStringLiteral("helpSearchQuery"));
        auto* results = helpWindow()->findChild<QListWidget*>(QStringLiteral("helpSearchResults"));
        QTest::keyClicks(query, QStringLiteral("Farnsworth"));
        QTest::keyClick(query, Qt::Key_Return);
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->item(0)->text(), QStringLiteral("Speed codes"));
        // No row is chosen first: Enter on a fresh result list has to open the hit.
        QTest::keyClick(results, Qt::Key_Return);
        QCOMPARE(helpWindow()->currentTopic(), m_lookup.context(75));

        query->clear();
        // The first word alone has a hit, as shown above, so the empty result comes from the
        // second.
        QTest::keyClicks(query, QStringLiteral("farnsworth xyzzy"));
        QTest::keyClick(query, Qt::Key_Return);
        QCOMPARE(results->count(), 1);
        // The count is 1 here as well as after a real hit, so the flag is what tells them apart. A
        // disabled line cannot be chosen as a topic.
        QVERIFY(!(results->item(0)->flags() & Qt::ItemIsEnabled)); // the "nothing found" line
    }

    void search_needsEveryWordInAnyCase_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::addRow("one word") << "farnsworth" << QStringList{"Speed codes"};
        QTest::addRow("case does not matter") << "FARNSWORTH" << QStringList{"Speed codes"};
        // "farnsworth" alone finds a topic, so an empty list shows that a second word narrows the
        // search and does not widen it.
        QTest::addRow("every word must be there") << "farnsworth prosigns" << QStringList{};
        // Blanks hold no word to look for; the result must be nothing, not every topic.
        QTest::addRow("blanks only") << "   " << QStringList{};
    }
    void search_needsEveryWordInAnyCase() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        // Works on the lookup's engine directly, so the search rules are tested without a window.
        HelpSearch search(m_lookup.engine());
        QStringList found;
        for (const HelpSearchHit& hit : search.find(query)) {
            found << hit.title;
        }
        // Compares the whole list, so an extra, missing or repeated title fails.
        QCOMPARE(found, titles);
    }

    void search_putsTopicsWithMoreHitsFirst() {
        HelpSearch search(m_lookup.engine());
        const QList<HelpSearchHit> hits = search.find(QStringLiteral("prosign"));
        // The order means nothing with fewer than two hits, and first() needs at least one.
        QVERIFY(hits.size() >= 2);
        QCOMPARE(hits.first().url, m_lookup.context(65)); // the required characters, where they are listed
    }

    void quit_closesTheWindow() {
        Help::showContext(nullptr, HcGenerateQso);
        // QPointer turns null when its object is destroyed, so this tells a deleted window from a
        // hidden one. No event loop runs before the check, so the window must be gone by the time
        // quit() returns.
        QPointer<HelpWindow> window = helpWindow();
        Help::quit();
        QVERIFY(window.isNull());
        QVERIFY(helpWindow() == nullptr);
    }

    // Closing the last program window ends the program even while help is open. (Last, as
    // it ends the application's event loop.)
    void openHelp_doesNotKeepTheProgramRunning() {
        QWidget program;
        program.show();
        Help::showContext(&program, HcGenerateQso);
        // A zero timer fires only once exec() is running, so the close happens inside the event
        // loop, where closing the last window can end it.
        QTimer::singleShot(0, &program, &QWidget::close);
        // If the open help window keeps the loop alive, this ends it after five seconds with 1,
        // and the comparison with 0 fails instead of the test hanging.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

// These cases show widgets, so they need the full QApplication that QTEST_MAIN makes.
QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
