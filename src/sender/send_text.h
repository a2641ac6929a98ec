#pragma once
// What a text is sent as: its characters in order, each with the speeds in force and
// whether a word space comes before it. Lines that begin with "@" are never sent; a speed
// line "@C,W" sets the speeds from there on.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::sender {

inline constexpr int kLowestSpeed = 5;
inline constexpr int kHighestSpeed = 60;

// Words per minute. Code is the overall speed; above Character it counts as Character.
struct Speeds {
    int Character = 20;
    int Code = 20;
    bool operator==(const Speeds&) const = default;
};

// Reads "C,W" (blanks around the numbers allowed). Returns an error text, empty when the
// speeds are two numbers from 5 to 60; a code speed above the character speed is lowered.
std::string ParseSpeeds(std::string_view text, Speeds& speeds);

struct SentCharacter {
    std::size_t Offset = 0; // of its first byte in the text
    std::string_view Code;  // dots and dashes
    Speeds Speed;
    bool WordSpaceBefore = false;
};

struct SpeedLineError {
    int LineNumber = 0; // from 1
    std::string Message;
};

// A character that is not sent and how often it occurs, in the order of first occurrence.
struct UnsendableCharacter {
    std::string Name; // the character itself, or "0xNN" for a control or stray byte
    std::size_t Count = 0;
};

struct SendText {
    std::vector<SentCharacter> Characters;
    std::vector<SpeedLineError> Errors;
    std::vector<UnsendableCharacter> Unsendable;
};

// Parses the text (UTF-8 or plain bytes, lines ending in LF or CR LF). The speeds before the
// first speed line are `speeds`; `fixedSpeeds`, when given, holds for the whole text instead
// of every speed line, whose errors are then not reported either.
SendText ParseSendText(std::string_view text, Speeds speeds, std::optional<Speeds> fixedSpeeds = std::nullopt);

// "#" (3 times), "0x07" (1 time): the unsendable characters for a message.
std::string DescribeUnsendable(const std::vector<UnsendableCharacter>& unsendable);

} // namespace taviq::sender
