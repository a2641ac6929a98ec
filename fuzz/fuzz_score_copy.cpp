// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring a copy against a code source, and reading the history file.
// Input: one byte that says where the source ends (as a share of the rest), the source, the
// copy. The whole input is also read as a history file.

#include "copy_check/copy_check.h"
#include "copy_check/marked_copy.h"
#include "copy_check/practice_choice.h"
#include "copy_check/score_history.h"
#include "copy_check/score_report.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace taviq::copy_check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = rest.size() * data[0] / 256;
    const CopyCheck check = CheckCopy(rest.substr(0, split), rest.substr(split), {20, 15});
    if (check.Error == CopyCheckError::None) {
        const CopyScore& score = check.Score;
        // Every sent character is right, wrong or missed; every copied one right, wrong or extra.
        if (score.Sent != static_cast<int>(check.Sent.Characters.size()) ||
            score.Right + score.Wrong + score.Extra != static_cast<int>(check.Copied.Characters.size()) ||
            score.Solid.Characters > score.Right || score.Solid.Seconds < 0.0) {
            std::abort();
        }
        const std::string report = ScoreReport(check, "S.QST", "C.TXT") + ScoreCsv(score);
        if (report.empty() ||
            ChoosePractice(score, check.Sent, check.Copied, [](char) { return true; }).Characters.size() > 5) {
            std::abort();
        }
    }
    const History history = ReadHistory({reinterpret_cast<const char*>(data), size});
    for (const ScoreRecord& record : history.Records) {
        if (record.Right > record.Sent || record.Accuracy > 100.0) {
            std::abort();
        }
    }
    return 0;
}
