// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modeless "Generating tests." window (template STATUS) of the merge phase of test
// generation, made at the first run and kept by the main window for later ones. Cancel,
// Escape and the close box only clear the running flag: the window stays until the run
// ends it, after the set being merged. step() lets every pending event through, so that
// Cancel works and the other windows of the program stay usable during the merge.

#include "written_tests/set_generation_ui.h"

#include <QDialog>

class QLabel;
class QScrollBar;

namespace taviq::dialogs {

class ProgressDialog final : public QDialog, public written_tests::TestProgress {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressDialog)

public:
    explicit ProgressDialog(QWidget* mainWindow);

    // The one kept by the main window, made now if there is none yet.
    static ProgressDialog& of(QWidget* mainWindow);

    void start(int low, int high) override;
    void step(int k) override;
    bool isRunning() const override { return m_running; }
    void finish() override;

    // Between start and finish.
    bool isMerging() const { return m_merging; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintNow();

    QScrollBar* m_bar = nullptr;
    QLabel* m_number = nullptr;
    bool m_running = false;
    bool m_merging = false;
};

} // namespace taviq::dialogs
