// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Copy window: an editor window in which the student types what they hear while the
// code source plays, with a Score button that scores the text against that source.

#include "textfiles/editor_window.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QPushButton;

namespace taviq::listen {
class ListenWindow;
}

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::scoring {

class ScoringJob;

class CopyWindow final : public textfiles::FileEditorWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyWindow)

public:
    CopyWindow(shell::CommandWindow& owner, const QString& sourcePath);

    const QString& sourcePath() const { return m_sourcePath; }

    // Scores the text typed so far in the background; the score window opens when it is
    // done. Score stays disabled until then.
    ScoringJob* score();

    // The Listen window that plays the source: the copy can be scored against what it has
    // played, as long as it is open.
    void setListenWindow(listen::ListenWindow* window);

private:
    shell::CommandWindow& m_owner;
    QPushButton* m_scoreButton = nullptr;
    QString m_sourcePath;
    QPointer<listen::ListenWindow> m_listen;
    QCheckBox* m_playedOnly = nullptr;
    QAction* m_playedOnlyShown = nullptr; // the check box's place in the tool bar
};

// Opens a Copy window for the code source; beside `beside` when given (the Listen window
// that plays it, which it then can score against what was played), else where editor
// windows open.
CopyWindow* OpenCopyWindow(shell::CommandWindow& owner, const QString& sourcePath, QWidget* beside = nullptr);

} // namespace taviq::scoring
