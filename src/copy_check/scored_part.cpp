// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/scored_part.h"

#include <algorithm>

namespace taviq::copy_check {

// Cuts the sent characters into exercises by their first indexes, then uses a score's edits to
// find the last exercise the copy reaches and its totals to rate the fit.
std::vector<std::size_t> ExerciseStarts(const std::vector<sender::SentCharacter>& characters) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == 0 || characters[i].ExerciseStart) {
            starts.push_back(i);
        }
    }
    return starts;
}

std::size_t TriedExercises(const std::vector<std::size_t>& starts, std::size_t sent, const CopyScore& score) {
    std::vector<std::size_t> right(starts.size(), 0);
    for (const Edit& edit : score.Edits) {
        if (edit.Kind == EditKind::Right) {
            // The exercise holding a character is the one before the first start beyond it: with
            // starts 0 and 40, Sent 40 counts for the second. This needs starts to begin with 0.
            const auto after = std::upper_bound(starts.begin(), starts.end(), edit.Sent);
            ++right[static_cast<std::size_t>(after - starts.begin()) - 1];
        }
    }
    for (std::size_t k = starts.size(); k > 0; --k) {
        const std::size_t length = (k < starts.size() ? starts[k] : sent) - starts[k - 1];
        if (right[k - 1] > 0 && right[k - 1] * kTriedShareDivisor >= length) {
            return k;
        }
    }
    return 0;
}

long long FitOfCopy(const CopyScore& score) {
    return static_cast<long long>(score.Right) - score.Wrong - score.Missed - score.Extra;
}

} // namespace taviq::copy_check
