// SPDX-License-Identifier: GPL-3.0-or-later
#include "speed_details.h"

#include <algorithm>
#include <cstdio>

namespace taviq::written_tests {

namespace {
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

std::uint64_t CountCodeCharacters(std::string_view codeText) {
    std::uint64_t count = 0;
    for (const char c : codeText) {
        count += static_cast<std::uint64_t>(CodeCharacterWeight(static_cast<unsigned char>(c)));
    }
    return count;
}

std::string EstimatedTransmissionTime(std::uint64_t count, int codeSpeed) {
    // The settings keep the code speed at 5 or more; a smaller value must not divide by zero.
    const std::uint64_t speed = static_cast<std::uint64_t>(std::max(codeSpeed, 1));
    // t = count / (5 * speed) minutes. The seconds are rounded only after the whole minutes
    // are cut off, so 1.999 minutes give "1 minute 60 seconds". Whole numbers keep a half
    // second exact: s = round(12 * rest / speed), halves away from zero.
    const std::uint64_t minutes = count / (5 * speed);
    const std::uint64_t rest = count % (5 * speed);
    const std::uint64_t seconds = (24 * rest + speed) / (2 * speed);
    char secondsText[24];
    std::snprintf(secondsText, sizeof secondsText, "%2llu", static_cast<unsigned long long>(seconds));
    return std::to_string(minutes) + (minutes == 1 ? " minute " : " minutes ") + secondsText + " seconds";
}

void WriteSpeedDetails(std::string& answerSheet, const std::string* codeText, int codeSpeed, int characterSpeed) {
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
    line("Estimated transmission time\t", EstimatedTransmissionTime(count, codeSpeed));
}

SpeedPair CodeSpeedMoved(SpeedPair speeds, int codeSpeed) {
    speeds.Code = codeSpeed;
    speeds.Character = std::max(speeds.Character, codeSpeed);
    return speeds;
}

SpeedPair CharacterSpeedMoved(SpeedPair speeds, int characterSpeed) {
    speeds.Character = characterSpeed;
    speeds.Code = std::min(speeds.Code, characterSpeed);
    return speeds;
}

} // namespace taviq::written_tests
