// SPDX-License-Identifier: GPL-3.0-or-later
#include "accuracy_chart.h"

#include "copy_check/score_record.h"
#include "copy_check/score_report.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMap>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

namespace taviq::scoring {

namespace {

struct ChartedScoring {
    QDateTime When;
    const copy_check::ScoreRecord* Record;
};

// The scorings by their time, oldest first, whatever the order of the file; the last
// kChartedScorings of them.
std::vector<ChartedScoring> chartedScorings(const std::vector<copy_check::ScoreRecord>& records) {
    std::vector<ChartedScoring> scorings;
    for (const copy_check::ScoreRecord& r : records) {
        const std::optional<copy_check::HistoryTime> time = copy_check::ParseHistoryTime(r.When);
        const QDateTime when =
            time ? QDateTime(QDate(time->Year, time->Month, time->Day), QTime(time->Hour, time->Minute)) : QDateTime();
        if (when.isValid()) {
            scorings.push_back({when, &r});
        }
    }
    std::stable_sort(scorings.begin(), scorings.end(),
                     [](const ChartedScoring& a, const ChartedScoring& b) { return a.When < b.When; });
    if (scorings.size() > kChartedScorings) {
        scorings.erase(scorings.begin(), scorings.end() - kChartedScorings);
    }
    return scorings;
}

} // namespace

void FillAccuracyChart(QChart& chart, const std::vector<copy_check::ScoreRecord>& records) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    const std::vector<ChartedScoring> scorings = chartedScorings(records);
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Accuracy"));
    QMap<QString, QScatterSeries*> bySpeeds;
    for (const ChartedScoring& scoring : scorings) {
        const copy_check::ScoreRecord& r = *scoring.Record;
        const QPointF point(static_cast<qreal>(scoring.When.toMSecsSinceEpoch()), r.Accuracy);
        line->append(point);
        const QString speeds = QString::fromStdString(copy_check::SpeedsText(r.CharacterSpeed, r.CodeSpeed));
        QScatterSeries*& scatter = bySpeeds[speeds];
        if (!scatter) {
            scatter = new QScatterSeries;
            scatter->setName(speeds);
            scatter->setMarkerSize(10);
        }
        scatter->append(point);
    }
    chart.addSeries(line);
    for (QScatterSeries* scatter : bySpeeds) {
        chart.addSeries(scatter);
    }
    auto* x = new QDateTimeAxis;
    x->setTitleText(QStringLiteral("Date"));
    x->setTickCount(4);
    x->setFormat(QStringLiteral("d MMM"));
    if (!scorings.empty()) {
        const QDateTime earliest = scorings.front().When;
        const QDateTime latest = scorings.back().When;
        // A twentieth of the span on each side, an hour at least, keeps the first and the
        // last point's markers whole inside the plot.
        const qint64 pad = std::max<qint64>(3600, earliest.secsTo(latest) / 20);
        const QDateTime from = earliest.addSecs(-pad);
        const QDateTime to = latest.addSecs(pad);
        x->setRange(from, to);
        // Ticks within a few days of each other would all read the same date: they show the time.
        if (from.secsTo(to) < 3 * 24 * 3600) {
            x->setFormat(QStringLiteral("d MMM HH:mm"));
        }
    }
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d %%"));
    y->setTitleText(QStringLiteral("Accuracy"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart.legend()->setAlignment(Qt::AlignRight);
    // The line only joins the points, whose entries name the speeds; an entry of its own
    // would show a line where the chart shows points.
    for (QLegendMarker* marker : chart.legend()->markers(line)) {
        marker->setVisible(false);
    }
}

} // namespace taviq::scoring
