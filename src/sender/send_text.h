// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a text is sent as: its characters in order, each with the speeds in force and
// whether a word space comes before it. Lines that begin with "@" are never sent; a speed
// line "@C,W" sets the speeds from there on, and an "@" line that begins with a number but is
// not one is an error of its line. A text is read one character at a time from bytes
// that come in pieces, so that a text of any length is sent in the memory of one piece.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
[[nodiscard]] std::string ParseSpeeds(std::string_view text, Speeds& speeds);

struct SentCharacter {
    std::size_t Offset = 0; // of its first byte in the text
    std::string_view Code;  // dots and dashes
    Speeds Speed;
    bool WordSpaceBefore = false;
    bool ExerciseStart = false; // the first character after an empty line: a new exercise (a QSO) begins
    double PauseBefore = 0;     // seconds of silence before its gap, between two exercises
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

// Reads the whole text (UTF-8 or plain bytes, lines ending in LF, CR LF or CR). The speeds before the
// first speed line are `speeds`; `fixedSpeeds`, when given, holds for the whole text instead
// of every speed line, whose errors are then not reported either.
SendText ParseSendText(std::string_view text, Speeds speeds, std::optional<Speeds> fixedSpeeds = std::nullopt);

// Where the text's bytes come from, a piece at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next piece, empty at the end; valid until the next call.
    virtual std::string_view nextPiece() = 0;
};

// The whole text already in memory, as one piece.
class TextBytes final : public ByteSource {
public:
    explicit TextBytes(std::string_view text) : m_text(text) {}
    std::string_view nextPiece() override { return std::exchange(m_text, {}); }

private:
    std::string_view m_text;
};

// The characters of a text in order, one at a time.
class CharacterSource {
public:
    virtual ~CharacterSource() = default;
    // The next character; false after the last.
    virtual bool next(SentCharacter& character) = 0;
};

// The characters of a text already read.
class HeldCharacters final : public CharacterSource {
public:
    // The characters must outlive the source.
    explicit HeldCharacters(const std::vector<SentCharacter>& characters) : m_characters(characters) {}
    bool next(SentCharacter& character) override {
        if (m_next == m_characters.size()) {
            return false;
        }
        character = m_characters[m_next++];
        return true;
    }

private:
    const std::vector<SentCharacter>& m_characters;
    std::size_t m_next = 0;
};

class SendTextReader final : public CharacterSource {
public:
    // An "@" line longer than this is a note whatever it holds: it is not kept to be read.
    static constexpr std::size_t kLongestSpeedLine = 4096;

    SendTextReader(ByteSource& bytes, Speeds speeds, std::optional<Speeds> fixedSpeeds = std::nullopt);

    bool next(SentCharacter& character) override;

    // Told of each speed line in error as it is read; without one they are not kept.
    void onError(std::function<void(SpeedLineError)> report) { m_report = std::move(report); }
    // The unsendable characters of the text read so far.
    const std::vector<UnsendableCharacter>& unsendable() const { return m_unsendable; }
    // Whether a character has been read that is sent.
    bool anySent() const { return m_anySent; }

private:
    // The byte `ahead` past the position, reading on as needed; -1 past the end of the text.
    int peek(std::size_t ahead = 0);
    // Takes the next piece behind what is left of this one; false at the end of the text.
    bool fill();
    void keepNote();
    void endNote();
    void countUnsendable(std::string name);

    ByteSource& m_bytes;
    Speeds m_speeds;
    bool m_fixed;
    std::function<void(SpeedLineError)> m_report;
    std::vector<UnsendableCharacter> m_unsendable;

    std::string_view m_piece;   // the bytes being gone through
    std::string m_joined;       // a piece joined to the end of the one before, when a character spans both
    std::size_t m_position = 0; // in m_piece
    std::uint64_t m_base = 0;   // the text offset of m_piece's first byte
    bool m_ended = false;       // nothing comes after m_piece
    bool m_lineStart = true;    // at the first byte of a line
    bool m_inNote = false;      // inside an "@" line
    bool m_noteTooLong = false; // that line is past kLongestSpeedLine
    std::string m_note;         // the "@" line so far
    bool m_wordSpace = false;
    bool m_lineBlank = true;      // the line so far holds blanks only
    bool m_exerciseBreak = false; // an empty line came after the last character sent
    bool m_anySent = false;
    int m_lineNumber = 0;
};

// "#" (3 times), "0x07" (1 time): the unsendable characters for a message.
std::string DescribeUnsendable(const std::vector<UnsendableCharacter>& unsendable);

} // namespace taviq::sender
