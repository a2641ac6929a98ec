// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score window as a screen reader reads it: each row of the table as one sentence, the
// marked copy as text that says each error, and the chart as the list of scorings it draws.

#include "copy_check/copy_score.h"
#include "copy_check/score_history.h"
#include "marked_copy_view.h"

#include <QString>
#include <vector>

namespace taviq::scoring {

// "H: sent 12, right 9, wrong 2, missed 1".
QString CharacterRowSentence(const copy_check::CharacterTally& tally);

// The copy as written, each error in brackets where it stands: "HELO[sent L, missed]
// W[sent O, copied Q]RLD 73 [extra K]".
QString MarkedCopyText(const QList<MarkedCell>& cells);

// The scorings the chart draws, newest first: "2026-12-18 19:50, 20/15 wpm, 83.3 %".
QStringList ChartedScoringLines(const std::vector<copy_check::ScoreRecord>& records);

} // namespace taviq::scoring
