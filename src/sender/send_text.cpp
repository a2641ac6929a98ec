// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/send_text.h"

#include "common/dos_text.h"
#include "sender/morse_code.h"

#include <algorithm>
#include <cstdio>

namespace taviq::sender {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole decimal number of at most six digits.
std::optional<int> number(std::string_view text) {
    text = trimmed(text);
    // Six digits at most keep the value well inside an int. Leading zeros count as digits, and a
    // sign is refused.
    if (text.empty() || text.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string byteName(unsigned char c) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", c);
    return name;
}

} // namespace

std::string ParseSpeeds(std::string_view text, Speeds& speeds) {
    const std::size_t comma = text.find(',');
    // number refuses a comma, so "18,10,5" fails on its second part.
    const std::optional<int> character = comma == std::string_view::npos ? std::nullopt : number(text.substr(0, comma));
    const std::optional<int> code = character ? number(text.substr(comma + 1)) : std::nullopt;
    if (!code) {
        return "give the character speed and the code speed in words per minute, as in 18,10";
    }
    if (*character < kLowestSpeed || *character > kHighestSpeed || *code < kLowestSpeed || *code > kHighestSpeed) {
        return "speeds go from 5 to 60 words per minute";
    }
    // speeds is written only here, so a failed parse leaves the caller's speeds as they were.
    // "10,18" becomes 10/10.
    speeds = {*character, std::min(*code, *character)};
    return {};
}

SendTextReader::SendTextReader(ByteSource& bytes, Speeds speeds, std::optional<Speeds> fixedSpeeds)
    : m_bytes(bytes), m_speeds(fixedSpeeds.value_or(speeds)), m_fixed(fixedSpeeds.has_value()) {
    m_speeds.Code = std::min(m_speeds.Code, m_speeds.Character);
}

// True when bytes were added. It replaces m_piece and sets m_position to 0, so a view into the old
// piece must not be used after it.
bool SendTextReader::fill() {
    if (m_ended) {
        return false;
    }
    // The piece before may go when the next is taken: keep what is left of it.
    std::string rest(m_piece.substr(m_position));
    // m_base + m_position is the same offset in the text before and after a fill.
    m_base += m_position;
    m_position = 0;
    std::string_view piece = m_bytes.nextPiece();
    if (piece.empty()) {
        m_ended = true;
    }
    // Ctrl+Z ends a DOS text.
    if (const std::size_t mark = piece.find(common::kEndOfFileMark); mark != std::string_view::npos) {
        piece = piece.substr(0, mark);
        m_ended = true;
    }
    // With nothing left over, the source's piece is read in place, without a copy.
    if (rest.empty()) {
        m_piece = piece;
    } else {
        // m_piece may itself view m_joined, so the rest had to be copied out before this
        // assignment.
        m_joined = std::move(rest);
        m_joined.append(piece);
        m_piece = m_joined;
    }
    return !piece.empty();
}

int SendTextReader::peek(std::size_t ahead) {
    // A loop, as one piece may be too short to reach the byte asked for. -1 means the text ends
    // before it.
    while (m_position + ahead >= m_piece.size()) {
        if (!fill() && m_position + ahead >= m_piece.size()) {
            return -1;
        }
    }
    return static_cast<unsigned char>(m_piece[m_position + ahead]);
}

void SendTextReader::countUnsendable(std::string name) {
    // Entries stay in the order in which the characters were first met.
    const auto found = std::find_if(m_unsendable.begin(), m_unsendable.end(),
                                    [&name](const UnsendableCharacter& entry) { return entry.Name == name; });
    if (found != m_unsendable.end()) {
        ++found->Count;
    } else {
        m_unsendable.push_back({std::move(name), 1});
    }
}

// Takes the "@" line's bytes up to its end or the end of the piece.
void SendTextReader::keepNote() {
    const std::string_view rest = m_piece.substr(m_position);
    // A CR that is not the line's end comes before its LF and is trimmed away with it.
    const std::size_t lineEnd = std::max<std::size_t>(1, rest.find_first_of("\r\n"));
    // At least one byte is taken, so a CR at the front cannot stall the loop in next. With no line
    // end in the piece, the whole rest is taken.
    const std::string_view part = rest.substr(0, lineEnd);
    if (!m_noteTooLong && !m_fixed) {
        if (m_note.size() + part.size() > kLongestSpeedLine) {
            // The note is given up and its memory released, but its bytes are still stepped over,
            // so a long note costs no memory.
            m_noteTooLong = true;
            std::string().swap(m_note);
        } else {
            m_note.append(part);
        }
    }
    m_position += part.size();
}

// An "@" line that begins with a number is meant as a speed line: one that is not quite right
// is told, not taken as a note. Any other "@" line is a note, not for sending.
void SendTextReader::endNote() {
    m_inNote = false;
    // With fixed speeds or a note too long, m_note may be empty and substr(1) would throw.
    // Otherwise it begins with its "@".
    if (m_fixed || m_noteTooLong) {
        return;
    }
    const std::string_view body = trimmed(std::string_view(m_note).substr(1));
    if (!body.empty() && body.front() >= '0' && body.front() <= '9') {
        // A faulty line leaves the speeds in force unchanged, and is told only when a report
        // function is set.
        if (std::string error = ParseSpeeds(body, m_speeds); !error.empty() && m_report) {
            m_report({m_lineNumber, error + " (" + std::string(trimmed(m_note)) + ")"});
        }
    }
}

bool SendTextReader::next(SentCharacter& character) {
    // Blanks, line ends, notes and characters not sent are consumed until a character can be sent.
    // What they mean for its spacing is kept in m_wordSpace and m_exerciseBreak.
    for (int b = peek(); b >= 0; b = peek()) {
        // Done before the test for a line end, so that empty lines are numbered too.
        if (m_lineStart) {
            m_lineStart = false;
            ++m_lineNumber;
            if (b == '@') {
                m_lineBlank = false;
                m_inNote = true;
                m_noteTooLong = false;
                m_note.clear();
            }
        }
        // A line ends in LF, CR LF or CR alone, as the loaders read it.
        if (b == '\n' || (b == '\r' && peek(1) != '\n')) {
            if (m_inNote) {
                endNote();
            }
            ++m_position;
            m_wordSpace = true; // the line end
            m_lineStart = true;
            // The break is held until a character is sent, so notes after the empty line do not
            // lose it. A note line itself is not blank.
            m_exerciseBreak = m_exerciseBreak || m_lineBlank;
            m_lineBlank = true;
            continue;
        }
        if (m_inNote) {
            keepNote();
            continue;
        }
        const auto c = static_cast<unsigned char>(b);
        if (isBlank(static_cast<char>(c))) {
            m_wordSpace = true;
            ++m_position;
            continue;
        }
        m_lineBlank = false;
        // Most characters are one byte; a national letter in UTF-8 is two, and <CH> four.
        std::string_view code;
        std::size_t sendable = 1;
        // Other ASCII characters need no bytes after them, so the common case does without looking
        // ahead.
        if (c < 0x80 && c != '<') {
            code = MorseCode(c);
        } else {
            char ahead[4];
            std::size_t seen = 0;
            // The bytes are copied one by one, as a peek may replace m_piece. Near the end of the
            // text there may be fewer than four.
            for (int next = b; seen < sizeof ahead && next >= 0; next = peek(++seen)) {
                ahead[seen] = static_cast<char>(next);
            }
            unsigned char letter = 0;
            sendable = SendableLength(std::string_view(ahead, seen), letter);
            code = sendable > 0 ? MorseCode(letter) : std::string_view();
        }
        if (!code.empty()) {
            // Blanks and empty lines before the first character sent give it neither a word space
            // nor a break.
            character = {static_cast<std::size_t>(m_base + m_position), code, m_speeds, m_wordSpace && m_anySent,
                         m_exerciseBreak && m_anySent};
            m_anySent = true;
            // Cleared only by a character that is sent: in "A # B" the B still has a word space
            // before it, in "A#B" it has none.
            m_wordSpace = false;
            m_exerciseBreak = false;
            m_position += sendable;
            return true;
        }
        // A UTF-8 sequence counts as one character; a line end is no continuation byte.
        const std::size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        std::size_t valid = length;
        for (std::size_t i = 1; i < length && valid > 0; ++i) {
            const int next = peek(i);
            // A sequence cut short is not taken as a whole; its first byte alone is then counted
            // below.
            if (next < 0 || (next & 0xC0) != 0x80) {
                valid = 0;
            }
        }
        if (valid > 0) {
            // The peeks above have brought the whole sequence into m_piece. The bytes E2 82 AC
            // count as one "€", not as three characters.
            countUnsendable(std::string(m_piece.substr(m_position, valid)));
            m_position += valid;
            continue;
        }
        // Control characters and bytes from 0x7F up would not print by themselves, so they are
        // named by their value.
        countUnsendable(c < 0x21 || c >= 0x7F ? byteName(c) : std::string(1, static_cast<char>(c)));
        ++m_position;
    }
    // A note on a last line without a line end is still parsed, so its error is told. endNote
    // clears m_inNote, so a further call does not tell it again.
    if (m_inNote) {
        endNote();
    }
    return false;
}

SendText ParseSendText(std::string_view text, Speeds speeds, std::optional<Speeds> fixedSpeeds) {
    SendText result;
    TextBytes bytes(text);
    SendTextReader reader(bytes, speeds, fixedSpeeds);
    reader.onError([&result](SpeedLineError error) { result.Errors.push_back(std::move(error)); });
    SentCharacter character;
    while (reader.next(character)) {
        result.Characters.push_back(character);
    }
    // Read after the loop, as the counts are complete only when the reader has reached the end.
    result.Unsendable = reader.unsendable();
    return result;
}

std::string DescribeUnsendable(const std::vector<UnsendableCharacter>& unsendable) {
    std::string text;
    for (const UnsendableCharacter& entry : unsendable) {
        if (!text.empty()) {
            text += ", ";
        }
        // Four bytes beginning with 0x are a name made by byteName and go without quotes: "#" (3
        // times), 0x07 (1 time).
        const bool quoted = entry.Name.size() != 4 || !entry.Name.starts_with("0x");
        text += (quoted ? "\"" + entry.Name + "\"" : entry.Name) + " (" + std::to_string(entry.Count) +
                (entry.Count == 1 ? " time)" : " times)");
    }
    return text;
}

} // namespace taviq::sender
