// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_search.h"

#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

namespace taviq::help {

// Holds the lower-case plain text of the help pages in memory and answers a query by counting its
// words in them. Passing each page through QTextDocument drops the markup, so tag names are not
// searched. After construction, find works from m_pages alone.
HelpSearch::HelpSearch(QHelpEngineCore& engine) {
    for (const QString& name : engine.registeredDocumentations()) {
        for (const QUrl& url : engine.files(name, QString(), QStringLiteral("html"))) {
            QTextDocument page;
            page.setHtml(QString::fromUtf8(engine.fileData(url)));
            m_pages.append({page.metaInformation(QTextDocument::DocumentTitle), url, page.toPlainText().toLower()});
        }
    }
}

QList<HelpSearchHit> HelpSearch::find(const QString& query) const {
    static const QRegularExpression separators(QStringLiteral("\\s+"));
    const QStringList words = query.toLower().split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return {};
    }
    struct Ranked {
        qsizetype hits;
        const Page* page;
    };
    QList<Ranked> ranked;
    for (const Page& page : m_pages) {
        qsizetype hits = 0;
        for (const QString& word : words) {
            // This counts substrings, not whole words: "log" is also found in "catalog".
            const qsizetype count = page.text.count(word);
            // Counts of 3 and 2 give 5 hits; 3 and 0 reset the sum, so the page is left out.
            if (count == 0) {
                hits = 0;
                break;
            }
            hits += count;
        }
        if (hits > 0) {
            ranked.append({hits, &page});
        }
    }
    // Equal hits are ordered by title, and equal titles keep the order of m_pages.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.hits != b.hits ? a.hits > b.hits : a.page->title < b.page->title;
    });
    QList<HelpSearchHit> result;
    for (const Ranked& r : ranked) {
        result.append({r.page->title, r.page->url});
    }
    return result;
}

} // namespace taviq::help
