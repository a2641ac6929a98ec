// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score of a copy: the summary, the copy with its errors in place, the table per
// character, and the chart of the student's last scorings; Practise these, Print and Save
// as text. The scoring goes into the history once, dated when it was made, under the student
// name (and label) typed here, when the window closes.

#include "copy_check/copy_check.h"
#include "copy_check/score_history.h"

#include <QMainWindow>
#include <ctime>
#include <filesystem>

class QChart;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::scoring {

class MarkedCopyView;

class ScoreWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoreWindow)

public:
    // sourceName and copyName are shown as given; the record is dated `when` and appended
    // to historyFile.
    ScoreWindow(shell::CommandWindow& owner, copy_check::CopyCheck check, const QString& sourceName,
                const QString& copyName, std::filesystem::path historyFile, std::time_t when);
    ~ScoreWindow() override;

    const copy_check::CopyCheck& check() const { return m_check; }
    QChart* chart() const { return m_chart; }

    // Appends the scoring to the history once, under the student's name; later calls, and
    // calls with no name typed, do nothing. An error text, empty when it was written.
    [[nodiscard]] QString recordScore();

    // The buttons' work.
    void practiseThese();
    void saveAsText();
    void print();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTable();
    void refreshChart();
    copy_check::ScoreRecord record() const;
    QString reportText() const;

    shell::CommandWindow& m_owner;
    copy_check::CopyCheck m_check;
    QString m_sourceName;
    QString m_copyName;
    std::filesystem::path m_historyFile;
    std::time_t m_when;
    bool m_recorded = false;
    int m_damagedHistoryLines = 0;

    QLineEdit* m_student = nullptr;
    QLineEdit* m_label = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_historyNote = nullptr;
    MarkedCopyView* m_copyView = nullptr;
    QTableWidget* m_table = nullptr;
    QChart* m_chart = nullptr;
};

class ScoringJob;

// Scores the copy against the source file in the background, then opens the score window
// beside the owner; a file that cannot be read or compared is reported in a message box
// instead. The job runs until then, or until the owner goes.
ScoringJob* ScoreCopy(shell::CommandWindow& owner, const QString& sourcePath, const QByteArray& copy,
                      const QString& copyName, const copy_check::ScoredPart& part = {});

namespace score_window_testing {
// Where ScoreCopy's windows keep their history (empty: $XDG_DATA_HOME/taviq/scores.csv).
void setHistoryFile(const std::filesystem::path& file);
} // namespace score_window_testing

} // namespace taviq::scoring
