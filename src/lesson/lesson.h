// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lessons of a course: an order of characters, and lesson N teaching the first N + 1 of
// them (lesson 1 the first two). A text or a phrase script is looked at for the characters
// it sends that a lesson has not taught yet.

#include "common/char_set.h"

#include <string>
#include <string_view>
#include <vector>

namespace taviq::lesson {

// Why an order cannot be taught from (fewer than two characters, one that is not sent in
// Morse code, one given twice), empty when it can.
[[nodiscard]] std::string CheckLessonOrder(std::string_view order);

// The number of lessons of a checked order: one less than its characters.
int LessonCount(std::string_view order);

// Why the lesson is not one of the order's, empty when it is.
[[nodiscard]] std::string CheckLessonNumber(std::string_view order, int lesson);

// The characters of the lesson, in the order taught; the last one is the lesson's new one.
std::string LessonCharacters(std::string_view order, int lesson);

// The set of the lesson's characters; blanks and line ends always belong to it.
common::CharSet LessonSet(std::string_view order, int lesson);

// "K M U R" for a message.
std::string SpacedCharacters(std::string_view characters);

// A character of a text that the lesson does not teach, where it is.
struct OutsideCharacter {
    char Character = 0;
    int Line = 0; // from 1
};

// The characters a text sends (lines beginning with "@" are not sent) outside the set, each
// with every line it stands on; letters count whatever their case.
std::vector<OutsideCharacter> OutsideCharacters(std::string_view text, const common::CharSet& allowed);

// The same for a phrase script: comments and section titles send nothing, a reference to a
// topic is the topics file's to check (isTopic tells which names are topics), and a pattern
// counts with every character it can give (a digit d gives 0 to d, a letter x A to x).
std::vector<OutsideCharacter> OutsidePhraseCharacters(std::string_view script, const common::CharSet& allowed,
                                                      bool (*isTopic)(std::string_view name, const void* context),
                                                      const void* context);

} // namespace taviq::lesson
