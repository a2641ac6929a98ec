// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The material of a lesson made to a length: random code groups and words in the lesson's
// characters, laid out as a code file that starts with its speed line, so that its length
// is the one its audio has.

#include "common/char_set.h"
#include "common/random.h"
#include "sender/send_text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::lesson {

// The seconds the text lasts when sent (its own speed lines in force), counted on the
// samples of the sound file it makes, the silence before and after included.
double TextSeconds(std::string_view text, sender::Speeds speeds, int sampleRate);

// The speed line a lesson file starts with: "@18,5" and its CR LF.
std::string SpeedLineText(sender::Speeds speeds);

// "5:02" for 302 seconds.
std::string MinutesText(double seconds);

// The characters to draw from, each as often as it weighs: the lesson's newest character
// three times, each weak one (a character of the lesson copied wrong before) twice, the
// others once.
std::string WeightedPool(std::string_view lessonCharacters, std::string_view weak);

// One code group of `length` characters drawn from the pool.
std::string CodeGroup(std::string_view pool, int length, common::Random& random);

// The words of the lists that are made of the lesson's characters only, upper-cased, each
// once, in the order first met. A list is one word a line or words between blanks; lines
// beginning with ";" are comments.
std::vector<std::string> LessonWords(const std::vector<std::string_view>& lists, const common::CharSet& allowed);

// Draws a word; those that hold the lesson's newest character come twice as often.
std::string DrawWord(const std::vector<std::string>& words, char newest, common::Random& random);

struct TimedText {
    std::string Text; // the speed line, then lines of up to 60 columns, CR LF
    double Seconds = 0;
    int Units = 0; // groups or words
};

// The speed line and then units from `next` while the whole lasts at most `seconds`; at
// least one unit.
TimedText FillToLength(const std::function<std::string()>& next, double seconds, sender::Speeds speeds, int sampleRate);

} // namespace taviq::lesson
