// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_score.h"

#include "written_tests/speed_details.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace taviq::copy_check {

namespace {

SolidRun longestSolidRun(const KeyedText& sent, const std::vector<Edit>& edits) {
    SolidRun best;
    std::size_t first = 0;
    int length = 0;
    const auto close = [&] {
        if (length > best.Characters) {
            best.First = first;
            best.Characters = length;
        }
        length = 0;
    };
    for (const Edit& edit : edits) {
        if (edit.Kind != EditKind::Right) {
            close();
            continue;
        }
        if (length == 0) {
            first = edit.Sent;
        }
        ++length;
    }
    close();
    if (best.Characters > 0) {
        const std::size_t last = best.First + static_cast<std::size_t>(best.Characters) - 1;
        best.Seconds = sent.Characters[last].End - sent.Characters[best.First].Start;
        for (std::size_t i = best.First; i <= last; ++i) {
            best.Weighted += static_cast<std::uint64_t>(
                written_tests::CodeCharacterWeight(static_cast<unsigned char>(sent.Characters[i].Character)));
        }
    }
    return best;
}

std::vector<CharacterTally> tallies(const KeyedText& sent, const std::vector<Edit>& edits) {
    std::array<CharacterTally, 256> byCode{};
    for (const Edit& edit : edits) {
        if (edit.Kind == EditKind::Extra) {
            continue;
        }
        const char c = sent.Characters[edit.Sent].Character;
        CharacterTally& tally = byCode[static_cast<unsigned char>(c)];
        tally.Character = c;
        tally.count(edit.Kind);
    }
    std::vector<CharacterTally> table;
    std::copy_if(byCode.begin(), byCode.end(), std::back_inserter(table),
                 [](const CharacterTally& tally) { return tally.Sent > 0; });
    // Worst first; among equal rates the character with more errors, then the one sent more.
    std::stable_sort(table.begin(), table.end(), [](const CharacterTally& x, const CharacterTally& y) {
        // Compared as cross products, so that 1/3 and 2/6 are equal.
        const long long left = static_cast<long long>(x.errors()) * y.Sent;
        const long long right = static_cast<long long>(y.errors()) * x.Sent;
        if (left != right) {
            return left > right;
        }
        if (x.errors() != y.errors()) {
            return x.errors() > y.errors();
        }
        return x.Sent > y.Sent;
    });
    return table;
}

std::vector<Confusion> confusions(const KeyedText& sent, const KeyedText& copied, const std::vector<Edit>& edits) {
    std::map<std::pair<char, char>, int> counts;
    for (const Edit& edit : edits) {
        if (edit.Kind == EditKind::Wrong) {
            ++counts[{sent.Characters[edit.Sent].Character, copied.Characters[edit.Copied].Character}];
        }
    }
    std::vector<Confusion> list;
    list.reserve(counts.size());
    for (const auto& [pair, count] : counts) {
        list.push_back({pair.first, pair.second, count});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Confusion& x, const Confusion& y) { return x.Count > y.Count; });
    return list;
}

// Measured on generated test sets: copies of the source with up to 40 % of their characters
// wrong and 80 % left out have 63 % or more of what they hold right; another set of the same
// template copied in its place has 48 %, random letters 25 %, with fewer than half of those
// right in runs of four or more.
constexpr int kFewestJudgedCharacters = 20;
constexpr int kRunThatFollows = 4;

bool looksUnrelated(const CopyScore& score) {
    const int copied = score.Right + score.Wrong + score.Extra;
    if (copied < kFewestJudgedCharacters) {
        return false;
    }
    int inRuns = 0;
    int run = 0;
    const auto close = [&] {
        if (run >= kRunThatFollows) {
            inRuns += run;
        }
        run = 0;
    };
    for (const Edit& edit : score.Edits) {
        if (edit.Kind == EditKind::Right) {
            ++run;
        } else {
            close();
        }
    }
    close();
    // Fewer than three in five, in both.
    return 5 * score.Right < 3 * copied && 5 * inRuns < 3 * score.Right;
}

} // namespace

CopyScore ScoreCopy(const KeyedText& sent, const KeyedText& copied, std::uint64_t weightedText,
                    const std::stop_token& stop) {
    CopyScore score;
    score.Edits = AlignCopy(sent.characters(), copied.characters(), stop);
    score.WeightedText = weightedText;
    for (const Edit& edit : score.Edits) {
        switch (edit.Kind) {
        case EditKind::Right:
            ++score.Right;
            break;
        case EditKind::Wrong:
            ++score.Wrong;
            break;
        case EditKind::Missed:
            ++score.Missed;
            break;
        case EditKind::Extra:
            ++score.Extra;
            break;
        }
    }
    score.Sent = score.Right + score.Wrong + score.Missed;
    score.Solid = longestSolidRun(sent, score.Edits);
    score.Characters = tallies(sent, score.Edits);
    score.Confusions = confusions(sent, copied, score.Edits);
    score.LooksUnrelated = looksUnrelated(score);
    return score;
}

long long PercentTenths(long long part, long long whole) {
    return whole <= 0 ? 0 : 1000LL * part / whole;
}

long long SecondsTenths(double seconds) {
    // Times are read from a timeline of whole samples (8,000 a second), so a run of 11 s can
    // end a sample short of it: a time less than two samples short of a tenth reaches it.
    constexpr double kSampleMargin = 2.0 / 8000.0;
    return static_cast<long long>(std::floor((seconds + kSampleMargin) * 10.0));
}

std::string AccuracyText(int right, int sent) {
    const long long tenths = PercentTenths(right, sent);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace taviq::copy_check
