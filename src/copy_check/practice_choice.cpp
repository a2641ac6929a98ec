// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_choice.h"

#include <algorithm>
#include <array>
#include <map>

namespace taviq::copy_check {

namespace {

// The sent characters inside runs of kLapseLength or more missed in a row.
std::vector<bool> lapsedCharacters(const CopyScore& score, std::size_t sentCount, int& lapses) {
    // One flag per sent character, at the same index that Edit::Sent uses.
    std::vector<bool> lapsed(sentCount, false);
    std::vector<std::size_t> run;
    const auto endRun = [&] {
        // Eight misses in a row set eight flags and count as one lapse; seven leave the flags and
        // the count alone.
        if (run.size() >= static_cast<std::size_t>(kLapseLength)) {
            ++lapses;
            for (const std::size_t i : run) {
                lapsed[i] = true;
            }
        }
        run.clear();
    };
    for (const Edit& edit : score.Edits) {
        if (edit.Kind == EditKind::Missed) {
            run.push_back(edit.Sent);
        } else {
            // Any other edit breaks the run, an extra character included: seven misses, an extra
            // and seven more misses are no lapse.
            endRun();
        }
    }
    // A copy that stops early ends in misses, with no later edit to close the run.
    endRun();
    return lapsed;
}

} // namespace

// Tallies the edits outside lapses per sent character, sorts the characters that qualify by error
// rate and fills the choice from the top, each with its partner, until it is full.
PracticeChoice ChoosePractice(const CopyScore& score, const KeyedText& sent, const KeyedText& copied,
                              const std::function<bool(char)>& offered) {
    PracticeChoice choice;
    const std::vector<bool> lapsed = lapsedCharacters(score, sent.Characters.size(), choice.Lapses);
    // Indexed by the unsigned code, because a plain char can be negative for national letters.
    std::array<CharacterTally, 256> byCode{};
    std::map<std::pair<char, char>, int> partners; // sent, copied as
    for (const Edit& edit : score.Edits) {
        // Extra is tested first: such an edit belongs to no sent character, so its Sent must not
        // be used as an index.
        if (edit.Kind == EditKind::Extra || lapsed[edit.Sent]) {
            continue;
        }
        const char c = sent.Characters[edit.Sent].Character;
        CharacterTally& tally = byCode[static_cast<unsigned char>(c)];
        tally.Character = c;
        tally.count(edit.Kind);
        if (edit.Kind == EditKind::Wrong) {
            ++partners[{c, copied.Characters[edit.Copied].Character}];
        }
    }
    std::vector<CharacterTally> table;
    std::copy_if(byCode.begin(), byCode.end(), std::back_inserter(table), [&offered](const CharacterTally& tally) {
        // A character met once and missed has a rate of 100 %, but one sample is below the minimum
        // and it is left out.
        return tally.Sent >= kPracticeMinimumSent && tally.errors() > 0 && offered(tally.Character);
    });
    // Worst first, compared as cross products so that 1/3 and 2/6 are equal; then the one
    // with more errors.
    std::stable_sort(table.begin(), table.end(), [](const CharacterTally& x, const CharacterTally& y) {
        // Widened before multiplying so that the products cannot overflow an int. 1 error in 2
        // against 2 in 5 gives 1*5 = 5 and 2*2 = 4, so the first is the worse.
        const long long left = static_cast<long long>(x.errors()) * y.Sent;
        const long long right = static_cast<long long>(y.errors()) * x.Sent;
        return left != right ? left > right : x.errors() > y.errors();
    });
    const auto add = [&choice](char c) {
        // A partner already taken is not added again when its own row comes up, and nothing goes
        // in beyond kPracticeCount.
        if (choice.Characters.size() < static_cast<std::size_t>(kPracticeCount) &&
            choice.Characters.find(c) == std::string::npos) {
            choice.Characters += c;
        }
    };
    for (const CharacterTally& tally : table) {
        add(tally.Character);
        // The character it was most often copied as is the other half of the confusion.
        const std::pair<char, char>* partner = nullptr;
        int most = 0;
        for (const auto& [pair, count] : partners) {
            // The strict comparison keeps the first pair in map order when counts are equal. A
            // partner that is not offered is passed over for the next most frequent one.
            if (pair.first == tally.Character && count > most && offered(pair.second)) {
                // The pointer stays valid after the loop, since it points into the map, which no
                // longer changes.
                partner = &pair;
                most = count;
            }
        }
        if (partner) {
            add(partner->second);
        }
    }
    return choice;
}

std::string StudentPractice(const std::vector<ScoreRecord>& scorings) {
    std::map<char, int> points;
    std::map<char, std::size_t> latest;
    // With five scorings the loop starts at index 2; with three or fewer, at 0.
    const std::size_t first = scorings.size() > kPracticeScorings ? scorings.size() - kPracticeScorings : 0;
    for (std::size_t i = first; i < scorings.size(); ++i) {
        const std::string& chosen = scorings[i].Practise;
        // Later scorings and characters nearer the front of a choice weigh more.
        const int recency = static_cast<int>(i - first + 1);
        for (std::size_t place = 0; place < chosen.size(); ++place) {
            // First place in the latest of three scorings earns 3*5 = 15 points, first place in
            // the oldest 1*5 = 5. The place is capped at 4, so characters further back still count
            // with factor 1 instead of zero or less.
            points[chosen[place]] += recency * (kPracticeCount - static_cast<int>(std::min<std::size_t>(place, 4)));
            // The loop runs from old to new, so the last write leaves the most recent scoring.
            // First place in both older scorings gives 5 + 10 = 15, a tie with first place in the
            // latest alone, and this index then puts the latest first.
            latest[chosen[place]] = i;
        }
    }
    std::vector<char> characters;
    characters.reserve(points.size());
    for (const auto& [c, total] : points) {
        characters.push_back(c);
    }
    std::stable_sort(characters.begin(), characters.end(), [&](char x, char y) {
        return points[x] != points[y] ? points[x] > points[y] : latest[x] > latest[y];
    });
    // Resizing to the bare limit would pad a shorter list with NUL characters.
    characters.resize(std::min(characters.size(), static_cast<std::size_t>(kPracticeCount)));
    return std::string(characters.begin(), characters.end());
}

} // namespace taviq::copy_check
