// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of a student's last scorings: the accuracy of each by its date, one colour of
// point per pair of speeds, so that progress at one speed stands apart from a step up.

#include "copy_check/score_history.h"

#include <QList>

class QChart;

namespace taviq::scoring {

// How many of the last scorings the chart shows.
inline constexpr std::size_t kChartedScorings = 20;

// Fills the chart from the records in the order of their times, whatever their order in the
// history; only the last kChartedScorings are drawn.
void FillAccuracyChart(QChart& chart, const std::vector<copy_check::ScoreRecord>& records);

} // namespace taviq::scoring
