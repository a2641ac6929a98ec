// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speed details that end every answer sheet while speed codes are embedded: both
// speeds, the weighted character count of the code text and the estimated time it takes
// to send, plus the coupling of the two speeds that the Speed dialog keeps.

#include "sender/exercise_marks.h"
#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace taviq::written_tests {

// The weight of one byte of code text: 1 for A to Z and $, 2 for the digits and
// " ' ( ) * + , - . / : ; = ?, and 0 for everything else (blanks, lower case, line ends...).
int CodeCharacterWeight(unsigned char c);

// The sum of the weights of every byte of the code text, read as bytes to its end.
std::uint64_t CountCodeCharacters(std::string_view codeText);

// A sending time rounded to whole seconds, as minutes and seconds: "2 minutes 30 seconds",
// "1 minute  6 seconds".
std::string EstimatedTransmissionTime(double seconds);

// The exercise marks the settings send.
sender::ExerciseMarks ExerciseMarksOf(const settings::ProgramSettings& settings);

// The seconds the code text takes to send with the marks, its speed lines obeyed from these
// speeds on: the sender's own timing, so that the estimate is the length of its audio.
double CodeTextSeconds(std::string_view codeText, int codeSpeed, int characterSpeed,
                       const sender::ExerciseMarks& marks = {});

// Appends the speed details block, CR LF line ends, for the bytes of the code text (none
// when it could not be opened: the count and the time are then 0).
void WriteSpeedDetails(std::string& answerSheet, const std::string* codeText, int codeSpeed, int characterSpeed,
                       const sender::ExerciseMarks& marks = {});

// The two speeds of the Speed dialog, in words per minute. The code speed is the overall
// speed and never exceeds the character speed.
struct SpeedPair {
    int Code = 5;
    int Character = 5;
    bool operator==(const SpeedPair&) const = default;
};

// The code speed slider moved: a character speed below it is raised to it.
SpeedPair CodeSpeedMoved(SpeedPair speeds, int codeSpeed);

// The character speed slider moved: a code speed above it is lowered to it.
SpeedPair CharacterSpeedMoved(SpeedPair speeds, int characterSpeed);

} // namespace taviq::written_tests
