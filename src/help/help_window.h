// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's help window, its "help program": contents, index and full-text search on the
// left, the topic on the right, with back and forward. It reads one help file (a Qt compressed
// help file) whose topics are found by identifier or by keyword, and reports in the topic pane
// itself when the file or a topic is missing.

#include <QMainWindow>
#include <memory>

class QHelpEngine;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace taviq::help {

class HelpBrowser;
class HelpSearch;

class HelpWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)

public:
    explicit HelpWindow(const QString& helpFileName);
    ~HelpWindow() override;

    const QString& helpFileName() const { return m_helpFileName; }

    // Topics are found by identifier ("ctx-" and the context number, "index", "using-help")
    // or by keyword.
    void showContext(int context);
    void showIndex();
    void showUsingHelp();
    void showKeyword(const QString& keyword);

    // The page shown, empty while a report is shown instead of a topic.
    QUrl currentTopic() const;

private:
    bool openHelpFile();
    void buildWindow();
    // `what` names the topic in the report when the file has no such identifier.
    void showIdentifier(const QString& identifier, const QString& what);
    void showTopic(const QUrl& url);
    void showReport(const QString& text);
    void runSearch();

    QString m_helpFileName;
    QString m_fileError; // why the help file could not be opened; empty when it is open
    QHelpEngine* m_engine = nullptr;
    bool m_showsReport = false;
    HelpBrowser* m_browser = nullptr;
    QTabWidget* m_navigation = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QLineEdit* m_searchQuery = nullptr;
    QListWidget* m_searchResults = nullptr;
    std::unique_ptr<HelpSearch> m_search; // made at the first search
};

} // namespace taviq::help
