// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Copy window: an editor window in which the student types what they hear while the
// code source plays, with a Score button that scores the text against that source.

#include "textfiles/editor_window.h"

namespace taviq::shell {
class CommandWindow;
}

namespace taviq::scoring {

class ScoreWindow;

class CopyWindow final : public textfiles::FileEditorWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyWindow)

public:
    CopyWindow(shell::CommandWindow& owner, const QString& sourcePath);

    const QString& sourcePath() const { return m_sourcePath; }

    // Scores the text typed so far; the score window, or null when the copy could not be
    // scored (the reason was shown).
    ScoreWindow* score();

private:
    shell::CommandWindow& m_owner;
    QString m_sourcePath;
};

// Opens a Copy window for the code source; beside `beside` when given (the Listen window
// that plays it), else where editor windows open.
CopyWindow* OpenCopyWindow(shell::CommandWindow& owner, const QString& sourcePath, QWidget* beside = nullptr);

} // namespace taviq::scoring
