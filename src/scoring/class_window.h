// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Written Tests > Class scores...: the class at a glance from the history of scorings, each
// student's last scorings with date, source, speeds, accuracy, solid copy and whether the pass
// rule (seconds of solid copy, set here) was met. Save as CSV gives the table as taviq scores
// --class --format csv does; Save as PDF and Print give the one-page score sheet (a line per
// student, as taviq scores --class --format sheet).

#include "copy_check/score_history.h"
#include "course/class_overview.h"

#include <QMainWindow>
#include <filesystem>

class QLabel;
class QSpinBox;
class QTableWidget;

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::scoring {

class ClassWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassWindow)

public:
    ClassWindow(shell::CommandWindow& owner, std::filesystem::path historyFile);

    // Reads the history again and fills the table.
    void refresh();

    QTableWidget* table() const { return m_table; }
    QString noteText() const;

    // The buttons' work.
    void saveAsCsv();
    void saveAsPdf();
    void print();

private:
    void fill();
    QStringList sheetLines() const;

    shell::CommandWindow& m_owner;
    std::filesystem::path m_historyFile;
    std::vector<course::StudentScorings> m_students;
    QSpinBox* m_passSeconds = nullptr;
    QSpinBox* m_last = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_note = nullptr;
};

// Opens the window on the history, or raises the one open.
ClassWindow* ShowClassScores(shell::CommandWindow& owner);

namespace class_window_testing {
// Where the window reads the history (empty: $XDG_DATA_HOME/taviq/scores.csv).
void setHistoryFile(const std::filesystem::path& file);
} // namespace class_window_testing

} // namespace taviq::scoring
