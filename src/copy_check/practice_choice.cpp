// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_choice.h"

namespace taviq::copy_check {

std::string ChoosePracticeCharacters(const std::vector<CharacterTally>& table,
                                     const std::function<bool(char)>& offered) {
    std::string chosen;
    // The table is ordered worst first.
    for (const CharacterTally& tally : table) {
        if (chosen.size() == static_cast<std::size_t>(kPracticeCount)) {
            break;
        }
        if (tally.Sent >= kPracticeMinimumSent && tally.errors() > 0 && offered(tally.Character)) {
            chosen += tally.Character;
        }
    }
    return chosen;
}

} // namespace taviq::copy_check
