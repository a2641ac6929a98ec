// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_reading.h"

#include "accuracy_chart.h"
#include "copy_check/score_report.h"

namespace taviq::scoring {

// Puts the results of scoring into words: a character's tallies as one sentence, the marked cells
// as running text, and the charted scorings as lines. The functions keep no state, and ScoreWindow
// sets their results as accessible texts.
QString CharacterRowSentence(const copy_check::CharacterTally& tally) {
    return QStringLiteral("%1: sent %2, right %3, wrong %4, missed %5")
        .arg(QString::fromStdString(copy_check::KeyedCharacterText(tally.Character)))
        .arg(tally.Sent)
        .arg(tally.Right)
        .arg(tally.Wrong)
        .arg(tally.Missed);
}

QString MarkedCopyText(const QList<MarkedCell>& cells) {
    QString text;
    // The word space comes before the cell's own text, so a bracket that begins a word stands
    // after the blank.
    for (const MarkedCell& cell : cells) {
        if (cell.WordSpaceBefore) {
            text += QLatin1Char(' ');
        }
        switch (cell.Kind) {
        case copy_check::EditKind::Right:
            text += cell.Copied;
            break;
        case copy_check::EditKind::Wrong:
            text += QStringLiteral("[sent %1, copied %2]").arg(cell.Sent, cell.Copied);
            break;
        case copy_check::EditKind::Missed:
            text += QStringLiteral("[sent %1, missed]").arg(cell.Sent);
            break;
        case copy_check::EditKind::Extra:
            text += QStringLiteral("[extra %1]").arg(cell.Copied);
            break;
        }
    }
    return text;
}

QStringList ChartedScoringLines(const std::vector<copy_check::ScoreRecord>& records) {
    QStringList lines;
    // With three records more than kChartedScorings, first is 3 and the three oldest are left out.
    // The comparison comes first because the unsigned subtraction would wrap with fewer records.
    const std::size_t first = records.size() > kChartedScorings ? records.size() - kChartedScorings : 0;
    // i stands one past the record it reads, so the countdown can end at 0 without an unsigned
    // index going below it.
    for (std::size_t i = records.size(); i > first; --i) {
        const copy_check::ScoreRecord& r = records[i - 1];
        lines << QStringLiteral("%1, %2, %3 %")
                     .arg(QString::fromStdString(r.When),
                          QString::fromStdString(copy_check::SpeedsText(r.CharacterSpeed, r.CodeSpeed)),
                          QString::number(r.Accuracy, 'f', 1));
    }
    return lines;
}

} // namespace taviq::scoring
