// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score of a copy: how many sent characters were copied right, wrong, missed, how many
// extra ones the copy holds, the longest run of solid copy, and a tally per character.

#include "copy_check/alignment.h"
#include "copy_check/keyed_text.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace taviq::copy_check {

struct CharacterTally {
    char Character = 0;
    int Sent = 0;
    int Right = 0;
    int Wrong = 0;
    int Missed = 0;
    // One sent character of this kind, as the alignment placed it (never an extra one).
    void count(EditKind kind) {
        ++Sent;
        if (kind == EditKind::Right) {
            ++Right;
        } else if (kind == EditKind::Wrong) {
            ++Wrong;
        } else {
            ++Missed;
        }
    }
    int errors() const { return Wrong + Missed; }
    // Wrong and missed as a share of sent, 0 to 1.
    double errorRate() const { return Sent == 0 ? 0.0 : static_cast<double>(errors()) / Sent; }
};

// A sent character and what it was copied as, with how often.
struct Confusion {
    char Sent = 0;
    char CopiedAs = 0;
    int Count = 0;
};

// The longest run of sent characters copied right in a row, across word spaces; an extra
// character ends a run as a wrong or missed one does.
struct SolidRun {
    std::size_t First = 0; // index of its first sent character
    int Characters = 0;
    double Seconds = 0.0;       // from the start of its first character to the end of its last
    std::uint64_t Weighted = 0; // letters 1, digits and punctuation 2, as on the answer sheet
    bool reachesOneMinute() const { return Seconds >= 60.0; }
};

struct CopyScore {
    std::vector<Edit> Edits;
    int Sent = 0;
    int Right = 0;
    int Wrong = 0;
    int Missed = 0;
    int Extra = 0;
    std::uint64_t WeightedText = 0; // of the whole code text, as the answer sheet counts it
    SolidRun Solid;
    std::vector<CharacterTally> Characters; // highest error rate first
    std::vector<Confusion> Confusions;      // most frequent first

    // The copy holds enough characters to judge, few of them line up with the source, and
    // those that do stand mostly alone: what a copy of another text or random letters
    // gives, not a poor copy of this one.
    bool LooksUnrelated = false;

    // Right as a percentage of sent.
    double accuracy() const { return Sent == 0 ? 0.0 : 100.0 * Right / Sent; }
};

// Scores the copy against the sent text. `weightedText` is the weighted count of the code
// file's bytes, which the answer sheet states. A score asked to `stop` ends early and is no score.
CopyScore ScoreCopy(const KeyedText& sent, const KeyedText& copied, std::uint64_t weightedText,
                    const std::stop_token& stop = {});

// Every figure with a decimal is cut off after it, never rounded, wherever it is shown or
// stored: only a perfect copy shows 100.0, and a run just short of a minute never reads as
// one. The report, the window, the chart and the history agree to the tenth.

// `part` of `whole` in tenths of a percent, cut off: 13,076 of 13,077 is 999.
[[nodiscard]] long long PercentTenths(long long part, long long whole);

// Seconds in tenths, cut off: 84.28 is 842.
[[nodiscard]] long long SecondsTenths(double seconds);

// Right as a percentage of sent with one decimal: "92.9".
std::string AccuracyText(int right, int sent);

} // namespace taviq::copy_check
