// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_record.h"

#include "common/char_set.h"
#include "copy_check/practice_choice.h"

#include <charconv>

namespace taviq::copy_check {

namespace {

// Builds the history's record from a finished copy check and converts the history's dates to text
// and back. HistoryTimeText writes with this format, while ParseHistoryTime looks for the same
// layout at fixed positions, so the two must be changed together.
constexpr char kTimeFormat[] = "%Y-%m-%d %H:%M";

// `width` digits at `at`, or nothing.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t width) {
    // There is no bounds check here: the caller must make sure that `at` + `width` lies within the
    // text.
    int value = 0;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + width, value);
    // All of `width` must be used up, which refuses "7 " for two digits. from_chars takes a minus
    // sign, so "-7" would otherwise pass.
    if (error != std::errc() || end != first + width || *first == '-' || *first == '+') {
        return std::nullopt;
    }
    return value;
}

} // namespace

ScoreRecord RecordOfScoring(const CopyCheck& check, std::string when, std::string student, std::string source) {
    const CopyScore& score = check.Score;
    // Filled by position, so the order must follow the members of ScoreRecord. Accuracy and
    // seconds come as whole tenths: 875 is stored as 87.5.
    ScoreRecord record{std::move(when),
                       std::move(student),
                       std::move(source),
                       static_cast<double>(check.Sent.FirstSpeeds.Character),
                       static_cast<double>(check.Sent.FirstSpeeds.Code),
                       score.Sent,
                       score.Right,
                       static_cast<double>(PercentTenths(score.Right, score.Sent)) / 10.0,
                       score.Solid.Characters,
                       static_cast<double>(SecondsTenths(score.Solid.Seconds)) / 10.0,
                       {},
                       {}};
    record.Practise = ChoosePractice(score, check.Sent, check.Copied, common::IsCheckableCharacter).Characters;
    return record;
}

std::string HistoryTimeText(std::time_t when) {
    std::tm local{};
    // Fills the local variable, not the static buffer that localtime shares between callers.
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, kTimeFormat, &local);
    return text;
}

std::optional<HistoryTime> ParseHistoryTime(std::string_view text) {
    // The exact length also keeps each digits() call below inside the text.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    // The missing values are tested first, because the comparisons after them dereference the
    // optionals.
    if (!year || !month || !day || !hour || !minute || *month < 1 || *month > 12 || *day < 1 || *day > 31 ||
        *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    return HistoryTime{*year, *month, *day, *hour, *minute};
}

} // namespace taviq::copy_check
