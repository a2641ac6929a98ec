// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full-text search over the pages of the help file: a page is found when it holds every
// word of the query, whatever their case; pages with more hits come first.

#include <QList>
#include <QString>
#include <QUrl>

class QHelpEngineCore;

namespace taviq::help {

struct HelpSearchHit {
    QString title;
    QUrl url;
};

class HelpSearch {
public:
    // Reads the text of every page of the help file once.
    explicit HelpSearch(QHelpEngineCore& engine);

    QList<HelpSearchHit> find(const QString& query) const;

private:
    struct Page {
        QString title;
        QUrl url;
        QString text; // lower case
    };
    QList<Page> m_pages;
};

} // namespace taviq::help
