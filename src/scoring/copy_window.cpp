// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_window.h"

#include "help/help.h"
#include "help/help_contexts.h"
#include "listen/listen_window.h"
#include "score_window.h"
#include "scoring_job.h"
#include "shell/command_window.h"
#include "shell/dialog_buttons.h"
#include "shell/screen_fit.h"
#include "textfiles/help_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

namespace taviq::scoring {

CopyWindow::CopyWindow(shell::CommandWindow& owner, const QString& sourcePath)
    : FileEditorWindow(&owner, QStringLiteral("Copy of %1").arg(QFileInfo(sourcePath).fileName()), QString(),
                       QStringLiteral("*.TXT"), help::HcCopyWindow),
      m_owner(owner), m_sourcePath(sourcePath) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("copyButtons"));
    bar->setMovable(false);
    m_scoreButton = new QPushButton(QStringLiteral("Sc&ore"), bar);
    m_scoreButton->setObjectName(QStringLiteral("score"));
    shell::SetGlyph(m_scoreButton, QStringLiteral("score"));
    m_scoreButton->setToolTip(QStringLiteral("Score the copy against %1").arg(QFileInfo(sourcePath).fileName()));
    connect(m_scoreButton, &QPushButton::clicked, this, [this] { score(); });
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), bar);
    helpButton->setObjectName(QStringLiteral("help"));
    shell::SetGlyph(helpButton, QStyle::SP_DialogHelpButton);
    connect(helpButton, &QPushButton::clicked, this, [this] { help::Help::showContext(this, help::HcCopyWindow); });
    m_playedOnly = new QCheckBox(QStringLiteral("Only what was p&layed"), bar);
    m_playedOnly->setObjectName(QStringLiteral("playedOnly"));
    m_playedOnly->setToolTip(QStringLiteral("Score against the part of the source the Listen window has played"));
    bar->addWidget(m_scoreButton);
    m_playedOnlyShown = bar->addWidget(m_playedOnly);
    m_playedOnlyShown->setVisible(false);
    bar->addWidget(helpButton);
    addToolBar(Qt::BottomToolBarArea, bar);
    resize(560, 320);
}

ScoringJob* CopyWindow::score() {
    const QString name = fileName().isEmpty() ? QStringLiteral("(typed in the Copy window)") : fileName();
    copy_check::ScoredPart part;
    // Nothing played yet: the whole source, as when there is no Listen window.
    if (m_listen && m_playedOnly->isChecked() && m_listen->playedEnd() > 0) {
        part.SourceEnd = static_cast<std::size_t>(m_listen->playedEnd());
    }
    ScoringJob* job = ScoreCopy(m_owner, m_sourcePath, editArea()->toPlainText().toUtf8(), name, part);
    m_scoreButton->setEnabled(false);
    // The job belongs to the main window: this window may close while it runs.
    connect(job, &QObject::destroyed, this, [this] { m_scoreButton->setEnabled(true); });
    return job;
}

void CopyWindow::setListenWindow(listen::ListenWindow* window) {
    m_listen = window;
    m_playedOnly->setChecked(window != nullptr);
    // Shown while there is a Listen window to ask; its closing takes the choice away.
    m_playedOnlyShown->setVisible(window != nullptr);
    if (window) {
        connect(window, &QObject::destroyed, m_playedOnlyShown, [this] { m_playedOnlyShown->setVisible(false); });
    }
}

namespace {

// Beside the Listen window where the screen has room: to its right, left, below or above;
// where the two fit side by side only with the Listen window moved, it moves; else the Copy
// window stands over it, wholly on the screen all the same.
void placeBeside(QWidget& window, QWidget& listen) {
    const QRect frame = listen.frameGeometry();
    const QSize outer = window.size() + (frame.size() - listen.size());
    const QRect screen = listen.screen() ? listen.screen()->availableGeometry() : QRect();
    if (screen.isNull()) {
        window.move(frame.right() + 1, frame.top());
        return;
    }
    const QPoint places[] = {{frame.right() + 1, frame.top()},
                             {frame.left() - outer.width(), frame.top()},
                             {frame.left(), frame.bottom() + 1},
                             {frame.left(), frame.top() - outer.height()}};
    for (const QPoint& place : places) {
        if (screen.contains(QRect(place, outer))) {
            window.move(place);
            return;
        }
    }
    if (frame.width() + outer.width() <= screen.width()) {
        const int left = screen.right() + 1 - frame.width() - outer.width();
        listen.move(listen.pos() + QPoint(left - frame.left(), 0));
        window.move(left + frame.width(), frame.top());
    } else {
        window.move(frame.right() + 1, frame.top());
    }
    shell::FitInto(window, screen);
}

} // namespace

CopyWindow* OpenCopyWindow(shell::CommandWindow& owner, const QString& sourcePath, QWidget* beside) {
    auto* window = new CopyWindow(owner, sourcePath);
    window->setListenWindow(qobject_cast<listen::ListenWindow*>(beside));
    if (beside) {
        placeBeside(*window, *beside);
    }
    window->show();
    window->editArea()->setFocus();
    return window;
}

} // namespace taviq::scoring
