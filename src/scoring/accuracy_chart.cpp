// SPDX-License-Identifier: GPL-3.0-or-later
#include "accuracy_chart.h"

#include "copy_check/score_record.h"
#include "copy_check/score_report.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QMap>
#include <QScatterSeries>
#include <QValueAxis>

namespace taviq::scoring {

void FillAccuracyChart(QChart& chart, const std::vector<copy_check::ScoreRecord>& records) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    const std::size_t first = records.size() > kChartedScorings ? records.size() - kChartedScorings : 0;
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Accuracy"));
    QMap<QString, QScatterSeries*> bySpeeds;
    QDateTime earliest;
    QDateTime latest;
    for (std::size_t i = first; i < records.size(); ++i) {
        const copy_check::ScoreRecord& r = records[i];
        const std::optional<copy_check::HistoryTime> time = copy_check::ParseHistoryTime(r.When);
        const QDateTime when =
            time ? QDateTime(QDate(time->Year, time->Month, time->Day), QTime(time->Hour, time->Minute)) : QDateTime();
        if (!when.isValid()) {
            continue;
        }
        earliest = earliest.isValid() ? std::min(earliest, when) : when;
        latest = latest.isValid() ? std::max(latest, when) : when;
        const QPointF point(static_cast<qreal>(when.toMSecsSinceEpoch()), r.Accuracy);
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
    x->setFormat(QStringLiteral("d MMM"));
    x->setTickCount(4);
    x->setTitleText(QStringLiteral("Date"));
    // One scoring, or several in a minute, still get an axis of some width.
    if (earliest.isValid()) {
        x->setRange(earliest.addSecs(-3600), std::max(latest, earliest.addSecs(3600)).addSecs(3600));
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
}

} // namespace taviq::scoring
