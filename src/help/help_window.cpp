// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window.h"

#include "help_browser.h"
#include "help_search.h"
#include "shell/accessibility.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace taviq::help {

namespace {

// Shows the topics of one help file through a QHelpEngine. The constructor opens the file first
// and then builds the panes, keeping a failure in m_fileError, which the public show methods check
// before any lookup. A lookup by identifier or keyword ends either in showTopic, which loads the
// page, or in showReport, which writes a message in its place. The contents tree, the index and
// the search results also lead to showTopic. The browser's sourceChanged signal keeps the window
// title and the marked tree entry in step with the page.
const QString kCaption = QStringLiteral("Taviq Help");

// The help engine keeps what it has read of the help file (contents, index) in a collection
// of its own, in the user's cache: the program's folder need not be writable.
QString collectionFileName() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("Taviq.qhc"));
}

// The layout makes the new page the parent of both widgets, so they are deleted with it.
QWidget* column(QWidget* top, QWidget* fill) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(fill);
    return page;
}

} // namespace

// The path is made absolute because openHelpFile compares it with the path the engine has on
// record for the file.
HelpWindow::HelpWindow(const QString& helpFileName)
    : m_helpFileName(QFileInfo(helpFileName).absoluteFilePath()),
      m_engine(new QHelpEngine(collectionFileName(), this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(kCaption);
    // Open help must not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(980, 660);
    if (!openHelpFile()) {
        m_fileError = QFileInfo::exists(m_helpFileName)
                          ? tr("The help file %1 cannot be read. %2").arg(m_helpFileName, m_engine->error())
                          : tr("The help file %1 cannot be found.").arg(m_helpFileName);
    }
    // The panes are built even after a failure, since showReport needs the browser to display the
    // error.
    buildWindow();
}

// The contents and index widgets use the engine's models: they go before the engine does.
HelpWindow::~HelpWindow() {
    // The engine became a child of the window before this pane did, so leaving both to the
    // automatic deletion of children could remove the engine first. The tabs own the contents and
    // index widgets, which therefore go with the pane.
    delete m_navigation;
}

bool HelpWindow::openHelpFile() {
    // The cache folder may not exist yet, and the collection file cannot be created without it.
    QDir().mkpath(QFileInfo(m_engine->collectionFile()).path());
    // Registering a help file writes to the collection, which a read-only engine does not allow.
    m_engine->setReadOnly(false);
    if (!m_engine->setupData()) {
        return false;
    }
    // The name is read from the help file itself and is empty when the file is missing or not
    // valid. Returning here leaves an earlier registration untouched.
    const QString name = QHelpEngineCore::namespaceName(m_helpFileName);
    if (name.isEmpty()) {
        return false;
    }
    // This also holds when nothing is registered under the name, as with a new collection: the
    // recorded path is then empty. The unregister call has nothing to remove in that case, and its
    // result is ignored.
    if (m_engine->documentationFileName(name) != m_helpFileName) {
        // Another copy of the program registered its own help file under the same name.
        m_engine->unregisterDocumentation(name);
        if (!m_engine->registerDocumentation(m_helpFileName)) {
            return false;
        }
    }
    // Contents and index are made anew from the file just registered.
    return m_engine->setupData();
}

void HelpWindow::buildWindow() {
    m_browser = new HelpBrowser(*m_engine, this);
    m_browser->setAccessibleName(tr("Help topic"));
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? kCaption : kCaption + QStringLiteral(" - ") + title);
    });

    QHelpContentWidget* contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("helpContents"));
    contents->setAccessibleName(tr("Contents"));
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showTopic);
    // The tree, read by the engine in the background, opens fully (it is small) and marks the
    // topic shown.
    const auto markTopic = [contents](const QUrl& url) {
        // A topic that is not in the tree has no valid entry, and the previous mark then stays.
        if (const QModelIndex entry = contents->indexOf(url); entry.isValid()) {
            contents->setCurrentIndex(entry);
        }
    };
    // A topic may be shown before the tree is ready, so the mark is set again here from the
    // browser's current source. Later topics are marked through sourceChanged. Both connections
    // have the tree as their context and end when it is deleted.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents, [this, contents, markTopic] {
        contents->expandAll();
        markTopic(m_browser->source());
    });
    connect(m_browser, &QTextBrowser::sourceChanged, contents, markTopic);

    QHelpIndexWidget* index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("helpIndex"));
    index->setAccessibleName(tr("Index"));
    m_indexFilter = new QLineEdit;
    m_indexFilter->setObjectName(QStringLiteral("helpIndexFilter"));
    m_indexFilter->setAccessibleName(tr("Look up in the index"));
    m_indexFilter->setPlaceholderText(tr("Type a word to look up"));
    connect(m_indexFilter, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    // Return in the filter field opens the current index entry, so the focus need not move to the
    // list.
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document) { showTopic(document.url); });
    // An index entry with several documents arrives through this signal instead of
    // documentActivated; the first document is opened without asking.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents) { showTopic(documents.first().url); });

    m_searchQuery = new QLineEdit;
    m_searchQuery->setObjectName(QStringLiteral("helpSearchQuery"));
    m_searchQuery->setAccessibleName(tr("Search for"));
    m_searchQuery->setPlaceholderText(tr("Words to find, then Enter"));
    m_searchResults = new QListWidget;
    m_searchResults->setObjectName(QStringLiteral("helpSearchResults"));
    m_searchResults->setAccessibleName(tr("Topics found"));
    connect(m_searchQuery, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    connect(m_searchResults, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toUrl()); });

    m_navigation = new QTabWidget;
    m_navigation->setObjectName(QStringLiteral("helpNavigation"));
    shell::SetAccessibleRole(m_navigation, QAccessible::Grouping);
    m_navigation->setAccessibleName(tr("Help navigation"));
    // The order of the tabs matters: the currentChanged handler below knows the index as tab 1 and
    // the search as tab 2.
    m_navigation->addTab(contents, tr("&Contents"));
    m_navigation->addTab(column(m_indexFilter, index), tr("&Index"));
    m_navigation->addTab(column(m_searchQuery, m_searchResults), tr("&Search"));
    connect(m_navigation, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) {
            m_indexFilter->setFocus();
        } else if (tab == 2) {
            m_searchQuery->setFocus();
        }
    });

    auto* splitter = new QSplitter;
    splitter->addWidget(m_navigation);
    splitter->addWidget(m_browser);
    // Extra width goes to the topic pane, widget 1. The starting sizes, 300 and 680, add up to the
    // window width of 980 set in the constructor.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 680});
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar(tr("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* home = bar->addAction(tr("Contents"), this, &HelpWindow::showIndex);
    home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    QAction* back = bar->addAction(tr("Back"), m_browser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // The browser reports only changes in its history, so the button must start disabled to match
    // the empty one. Forward is treated the same way.
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction* forward = bar->addAction(tr("Forward"), m_browser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    // F1 here is help on the help window itself; Escape puts it away.
    QAction* usingHelp = new QAction(this);
    usingHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(usingHelp, &QAction::triggered, this, &HelpWindow::showUsingHelp);
    // The action is in no menu or toolbar; its shortcut works only once it is added to a widget,
    // here the window.
    addAction(usingHelp);
    QAction* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void HelpWindow::showContext(int context) {
    showIdentifier(QStringLiteral("ctx-%1").arg(context), tr("context %1").arg(context));
}

void HelpWindow::showIndex() {
    showIdentifier(QStringLiteral("index"), tr("the index"));
}

void HelpWindow::showUsingHelp() {
    showIdentifier(QStringLiteral("using-help"), tr("using help"));
}

void HelpWindow::showIdentifier(const QString& identifier, const QString& what) {
    // This check comes first so that a file that failed to open is reported as such, not as a file
    // that lacks the topic.
    if (!m_fileError.isEmpty()) {
        showReport(m_fileError);
        return;
    }
    const QList<QHelpLink> documents = m_engine->documentsForIdentifier(identifier);
    if (documents.isEmpty()) {
        showReport(tr("The help file %1 holds no topic for %2.").arg(m_helpFileName, what));
        return;
    }
    showTopic(documents.first().url);
}

void HelpWindow::showKeyword(const QString& keyword) {
    if (!m_fileError.isEmpty()) {
        showReport(m_fileError);
        return;
    }
    const QList<QHelpLink> documents = m_engine->documentsForKeyword(keyword);
    if (documents.isEmpty()) {
        showReport(tr("The help file %1 holds no topic for the keyword \"%2\".").arg(m_helpFileName, keyword));
        return;
    }
    showTopic(documents.first().url);
}

QUrl HelpWindow::currentTopic() const {
    // The browser's source remains the last topic while a report is displayed, so the flag
    // decides.
    return m_showsReport ? QUrl() : m_browser->source();
}

void HelpWindow::showTopic(const QUrl& url) {
    if (url == m_browser->source()) {
        m_browser->reload(); // also brings the page back after a report
    } else {
        m_browser->setSource(url);
    }
    m_showsReport = false;
}

void HelpWindow::showReport(const QString& text) {
    // A report is not a page: the history stays as it was.
    m_browser->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p>").arg(kCaption, text.toHtmlEscaped()));
    m_showsReport = true;
    // setHtml does not change the source, so the sourceChanged handler does not run and the old
    // topic's title would remain.
    setWindowTitle(kCaption);
}

void HelpWindow::runSearch() {
    // Building the search reads every page, a cost paid once and only if the user searches.
    if (!m_search) {
        m_search = std::make_unique<HelpSearch>(*m_engine);
    }
    m_searchResults->clear();
    const QList<HelpSearchHit> hits = m_search->find(m_searchQuery->text());
    for (const HelpSearchHit& hit : hits) {
        // Giving the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(hit.title, m_searchResults);
        item->setData(Qt::UserRole, hit.url);
    }
    // An empty or blank query has no hits either and ends in this same row.
    if (hits.isEmpty()) {
        auto* item = new QListWidgetItem(tr("No topic holds these words."), m_searchResults);
        // Without flags the row cannot be selected or activated, so showTopic is not called for an
        // item that holds no address.
        item->setFlags(Qt::NoItemFlags);
    } else {
        m_searchResults->setCurrentRow(0);
    }
}

} // namespace taviq::help
