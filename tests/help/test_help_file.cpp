// SPDX-License-Identifier: GPL-3.0-or-later
// The help file built beside the program: a topic for every help context, the named pages,
// the keyword "keys", links between pages that all arrive somewhere, and a table of the
// national letters that says what the sender keys.
#include "help/help_contexts.h"
#include "sender/morse_code.h"
#include "test_help_lookup.h"

#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using taviq::test::HelpLookup;

// Reads the compiled help file through one HelpLookup that all cases share and matches text in the
// raw HTML, so nothing is rendered. initTestCase() ends the run when the file did not open, which
// lets the other cases use the engine unchecked. The expected values come from kHelpContexts and
// MorseCode(), so a context or letter added there is tested without a change here. Only the index
// case opens a second engine, on the same collection.
class TestHelpFile : public QObject {
    Q_OBJECT

private:
    HelpLookup m_lookup;

    // Gives no bytes for a URL the help file does not hold, which the cases below use as their
    // test that a page exists.
    QByteArray page(const QUrl& url) { return m_lookup.engine().fileData(url); }

    QList<QUrl> pages() {
        return m_lookup.engine().files(QStringLiteral("taviq.help"), QString(), QStringLiteral("html"));
    }

private slots:
    void initTestCase() { QVERIFY2(m_lookup.isOpen(), qPrintable(m_lookup.engine().error())); }

    void everyContext_hasATitledTopic_data() {
        QTest::addColumn<int>("context");
        for (int context : taviq::help::kHelpContexts) {
            QTest::addRow("%d", context) << context;
        }
    }
    void everyContext_hasATitledTopic() {
        QFETCH(int, context);
        const QList<QHelpLink> links = m_lookup.engine().documentsForIdentifier(QStringLiteral("ctx-%1").arg(context));
        // Exactly one: with none the context has no topic, and with two the answer would depend on
        // their order. A failed QCOMPARE leaves the function, so first() below never meets an
        // empty list.
        QCOMPARE(links.size(), 1);
        QVERIFY(!links.first().title.isEmpty());
        QVERIFY(page(links.first().url).contains("<h1>"));
    }

    // The set folds equal URLs, so two contexts on one topic leave it smaller than the table.
    // Whole URLs are compared: two anchors on the same page count as two topics. Contexts without
    // a topic all give the same empty URL and fold too.
    void contextsOfDifferentThings_haveDifferentTopics() {
        QSet<QUrl> topics;
        for (int context : taviq::help::kHelpContexts) {
            topics.insert(m_lookup.context(context));
        }
        QCOMPARE(topics.size(), qsizetype(std::size(taviq::help::kHelpContexts)));
    }

    void namedPages_andTheKeyboardKeyword_exist_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("page");
        QTest::addRow("index") << m_lookup.identifier(QStringLiteral("index")) << QStringLiteral("index.html");
        QTest::addRow("using help") << m_lookup.identifier(QStringLiteral("using-help"))
                                    << QStringLiteral("using_help.html");
        QTest::addRow("keyword keys") << m_lookup.keyword(QStringLiteral("keys")) << QStringLiteral("keyboard.html");
    }
    void namedPages_andTheKeyboardKeyword_exist() {
        QFETCH(QUrl, url);
        QFETCH(QString, page);
        // An identifier or keyword that is not found gives an empty URL, whose file name is empty,
        // so the case fails here.
        QCOMPARE(url.fileName(), page);
        // The fetched column named page hides the method, hence this->.
        QVERIFY(!this->page(url).isEmpty());
    }

    void sharedSections_areWrittenIntoThePages() {
        for (const QUrl& url : pages()) {
            QVERIFY2(!page(url).contains("<!-- include:"), qPrintable(url.toString()));
        }
        // A marker could vanish without its text being put in, so two pages are also checked for
        // words of the shared sections.
        QVERIFY(page(m_lookup.context(taviq::help::HcPhraseEditor)).contains("Search menu"));
        QVERIFY(page(m_lookup.context(taviq::help::HcChooseTemplates)).contains("The file name dialog"));
    }

    // Every entry of the index leads to a page, and to an anchor that the page holds.
    void everyIndexEntry_arrivesAtAPageAndAnchor() {
        // The index model belongs to QHelpEngine, which HelpLookup's QHelpEngineCore lacks. The
        // collection already has the help file registered, so setupData() is enough.
        QHelpEngine engine(m_lookup.engine().collectionFile());
        // The index is built in the background after setupData(), so the spy must be listening
        // before that call.
        QSignalSpy created(engine.indexModel(), &QHelpIndexModel::indexCreated);
        QVERIFY(engine.setupData());
        QVERIFY(created.wait());
        const QStringList entries = engine.indexModel()->stringList();
        QVERIFY(entries.contains(QStringLiteral("Zembrit")));
        for (const QString& entry : entries) {
            QVERIFY2(!entry.isEmpty(), "an index entry without a name");
            for (const QHelpLink& link : engine.documentsForKeyword(entry)) {
                QUrl file = link.url;
                // Page and anchor are checked apart, so that a failure on the first line means a
                // missing page and on the second a missing anchor.
                file.setFragment(QString());
                const QByteArray target = page(file);
                QVERIFY2(!target.isEmpty(), qPrintable(entry));
                if (link.url.hasFragment()) {
                    // Looks for the exact text name="...", so an anchor written as an id attribute
                    // does not count.
                    QVERIFY2(target.contains(QStringLiteral("name=\"%1\"").arg(link.url.fragment()).toUtf8()),
                             qPrintable(entry));
                }
            }
        }
    }

    // Every link of every page leads to a page of the file, and to an anchor that page holds.
    void everyLink_arrivesAtAPageAndAnchor() {
        // Takes every double-quoted href, also one on a link element in the page head, so a style
        // sheet named that way must be in the help file too.
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        const QList<QUrl> all = pages();
        // With an empty list the loop would check nothing and the case would pass.
        QVERIFY(all.size() > 30);
        for (const QUrl& from : all) {
            const QString text = QString::fromUtf8(page(from));
            for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
                // Resolved against the page it stands on: "#codes" leads back to the same page
                // with that anchor, "keyboard.html" to its neighbour in the folder. An address
                // outside the help file has no data here and fails.
                const QUrl to = from.resolved(QUrl(m.captured(1)));
                const QString where = from.fileName() + QStringLiteral(" -> ") + m.captured(1);
                QUrl file = to;
                file.setFragment(QString());
                const QByteArray target = page(file);
                QVERIFY2(!target.isEmpty(), qPrintable(where));
                if (to.hasFragment()) {
                    QVERIFY2(target.contains(QStringLiteral("name=\"%1\"").arg(to.fragment()).toUtf8()),
                             qPrintable(where));
                }
            }
        }
    }

    // Each letter the table lists is keyed with the code beside it, and every national
    // letter the sender keys is listed, so the page cannot drift from the sender.
    void nationalLetters_areListedWithTheCodesTheSenderKeys() {
        const QString text = QString::fromUtf8(page(m_lookup.keyword(QStringLiteral("Listen window"))));
        // Matches a plain cell followed by a cell with only dots and dashes in a code element.
        const QRegularExpression cell(QStringLiteral("<td>([^<]+)</td><td><code>([.-]+)</code></td>"));
        QSet<uint> listed;
        for (const QRegularExpressionMatch& match : cell.globalMatch(text)) {
            const QString code = match.captured(2);
            // One cell may hold several letters parted by blanks; all of them must have the code
            // beside them.
            for (const QString& letter : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // The text is raw HTML, so a letter written as an entity, or as a base letter with
                // a combining accent, is longer than one and fails.
                QCOMPARE(letter.size(), 1);
                const uint latin1 = letter.front().unicode();
                // The range also keeps the casts to unsigned char below from losing bits.
                QVERIFY2(latin1 >= 0xC0 && latin1 <= 0xFF, qPrintable(letter));
                QCOMPARE(QString::fromLatin1(taviq::sender::MorseCode(static_cast<unsigned char>(latin1))), code);
                listed.insert(latin1);
            }
        }
        // Only 0xC0 to 0xDF must be complete; codes from 0xE0 up may be listed but are not asked
        // for. An empty code means the sender does not key the character.
        for (uint c = 0xC0; c <= 0xDF; ++c) {
            if (!taviq::sender::MorseCode(static_cast<unsigned char>(c)).empty()) {
                QVERIFY2(listed.contains(c),
                         qPrintable(QString(QChar(c)) + QStringLiteral(" is keyed but not listed")));
            }
        }
        // This row has its first cell in a code element, which the pattern above does not match,
        // so it is checked by itself.
        QVERIFY(text.contains(QStringLiteral("<code>&lt;CH&gt;</code></td><td><code>----</code>")));
    }
};

// A QCoreApplication is enough: it supplies the event loop for created.wait(), and no case makes a
// widget.
QTEST_GUILESS_MAIN(TestHelpFile)
#include "test_help_file.moc"
