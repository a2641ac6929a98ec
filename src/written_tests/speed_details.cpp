// SPDX-License-Identifier: GPL-3.0-or-later
#include "speed_details.h"

#include "sender/morse_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taviq::written_tests {

namespace {
// Works out the figures that close an answer sheet and formats them as text. WriteSpeedDetails
// combines the weighted count of the code text with the time CodeTextSeconds gets by running the
// same text through the sender's parser and timing. The two functions on SpeedPair stand apart
// from this: they take a pair by value and return it with the code speed no higher than the
// character speed.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTwoPointCharacters = "\"'()*+,-./:;=?";
} // namespace

int CodeCharacterWeight(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || c == '$') {
        return 1;
    }
    if ((c >= '0' && c <= '9') || kTwoPointCharacters.find(static_cast<char>(c)) != std::string_view::npos) {
        return 2;
    }
    return 0;
}

// "CQ 73?" counts 1 + 1 + 0 + 2 + 2 + 2 = 8, so the figure printed as characters is a weighted sum
// and not the length of the text.
std::uint64_t CountCodeCharacters(std::string_view codeText) {
    std::uint64_t count = 0;
    for (const char c : codeText) {
        count += static_cast<std::uint64_t>(CodeCharacterWeight(static_cast<unsigned char>(c)));
    }
    return count;
}

std::string EstimatedTransmissionTime(double seconds) {
    // Rounding comes before the split into minutes: 59.6 seconds becomes 60 and prints as 1 minute
    // 0 seconds, never as 60 seconds. Negative times count as 0.
    const long long whole = std::llround(std::max(seconds, 0.0));
    const long long minutes = whole / 60;
    char secondsText[24];
    std::snprintf(secondsText, sizeof secondsText, "%2lld", whole % 60);
    return std::to_string(minutes) + (minutes == 1 ? " minute " : " minutes ") + secondsText + " seconds";
}

sender::ExerciseMarks ExerciseMarksOf(const settings::ProgramSettings& settings) {
    return {settings.NumberExercises != 0, settings.ExerciseSign != 0, settings.ExercisePause};
}

double CodeTextSeconds(std::string_view codeText, int codeSpeed, int characterSpeed,
                       const sender::ExerciseMarks& marks) {
    // The speeds are passed character speed first, the reverse of this function's own parameter
    // order.
    const sender::SendText text = sender::ParseSendText(codeText, {characterSpeed, codeSpeed});
    if (text.Characters.empty()) {
        return 0;
    }
    sender::HeldCharacters held(text.Characters);
    sender::MarkedExercises characters(held, marks);
    return sender::SendingSeconds(characters);
}

void WriteSpeedDetails(std::string& answerSheet, const std::string* codeText, int codeSpeed, int characterSpeed,
                       const sender::ExerciseMarks& marks) {
    const std::uint64_t count = codeText ? CountCodeCharacters(*codeText) : 0;
    auto line = [&answerSheet](std::string_view a, std::string_view b = {}) {
        answerSheet.append(a);
        answerSheet.append(b);
        answerSheet.append(kLineEnd);
    };
    line("");
    line("Zembrit speed details:");
    line("");
    line("Code speed\t", std::to_string(codeSpeed) + " wpm");
    line("Character speed\t", std::to_string(characterSpeed) + " wpm");
    line("Characters in code file\t", std::to_string(count));
    const double seconds = codeText ? CodeTextSeconds(*codeText, codeSpeed, characterSpeed, marks) : 0.0;
    line("Estimated transmission time\t", EstimatedTransmissionTime(seconds));
}

// From 13/15 (code/character), moving the code speed to 20 gives 20/20, while moving it to 10
// gives 10/15: the character speed is not pulled down.
SpeedPair CodeSpeedMoved(SpeedPair speeds, int codeSpeed) {
    speeds.Code = codeSpeed;
    speeds.Character = std::max(speeds.Character, codeSpeed);
    return speeds;
}

// From 13/15, moving the character speed to 10 gives 10/10; moving it to 20 gives 13/20.
SpeedPair CharacterSpeedMoved(SpeedPair speeds, int characterSpeed) {
    speeds.Character = characterSpeed;
    speeds.Code = std::min(speeds.Code, characterSpeed);
    return speeds;
}

} // namespace taviq::written_tests
