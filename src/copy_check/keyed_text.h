// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text as the sender keys it, the form in which a copy is compared with what was sent:
// the sendable characters in order, each with whether a word space comes before it and,
// for the sent text, when it starts and ends at the speeds in force.

#include "sender/send_text.h"

#include <string>
#include <vector>

namespace taviq::copy_check {

struct KeyedCharacter {
    char Character = 0;           // as keyed: capitals, digits, punctuation, prosign characters
    bool WordSpaceBefore = false; // a word space separates it from the character before
    double Start = 0.0;           // seconds from the start of the first character; 0 in a copy
    double End = 0.0;
};

struct KeyedText {
    std::vector<KeyedCharacter> Characters;
    std::vector<sender::UnsendableCharacter> Unsendable;
    std::vector<sender::SpeedLineError> SpeedErrors;
    sender::Speeds FirstSpeeds; // those of the first character

    // The characters alone, without word spaces.
    std::string characters() const;
};

// A keyed character as the reports show it, in UTF-8: a national letter as itself (the
// keyed character is its Latin-1 code), the sign CH as <CH>, as it is written in a text.
std::string KeyedCharacterText(char keyed);

} // namespace taviq::copy_check
