#include "score_record.h"

namespace taviq::copy_check {

ScoreRecord RecordOfScoring(const CopyCheck& check, std::string when, std::string student, std::string source) {
    const CopyScore& score = check.Score;
    return {std::move(when),
            std::move(student),
            std::move(source),
            static_cast<double>(check.Sent.FirstSpeeds.Character),
            static_cast<double>(check.Sent.FirstSpeeds.Code),
            score.Sent,
            score.Right,
            static_cast<double>(PercentTenths(score.Right, score.Sent)) / 10.0,
            score.Solid.Characters,
            static_cast<double>(SecondsTenths(score.Solid.Seconds)) / 10.0};
}

} // namespace taviq::copy_check
