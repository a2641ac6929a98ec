#include "sender/send_text.h"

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

// The length of the UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

void countUnsendable(std::vector<UnsendableCharacter>& unsendable, std::string name) {
    const auto found = std::find_if(unsendable.begin(), unsendable.end(),
                                    [&name](const UnsendableCharacter& entry) { return entry.Name == name; });
    if (found != unsendable.end()) {
        ++found->Count;
    } else {
        unsendable.push_back({std::move(name), 1});
    }
}

std::string byteName(unsigned char c) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", c);
    return name;
}

} // namespace

std::string ParseSpeeds(std::string_view text, Speeds& speeds) {
    const std::size_t comma = text.find(',');
    const std::optional<int> character = comma == std::string_view::npos ? std::nullopt : number(text.substr(0, comma));
    const std::optional<int> code = character ? number(text.substr(comma + 1)) : std::nullopt;
    if (!code) {
        return "give the character speed and the code speed in words per minute, as in 18,10";
    }
    if (*character < kLowestSpeed || *character > kHighestSpeed || *code < kLowestSpeed || *code > kHighestSpeed) {
        return "speeds go from 5 to 60 words per minute";
    }
    speeds = {*character, std::min(*code, *character)};
    return {};
}

SendText ParseSendText(std::string_view text, Speeds speeds, std::optional<Speeds> fixedSpeeds) {
    SendText result;
    if (fixedSpeeds) {
        speeds = *fixedSpeeds;
    }
    speeds.Code = std::min(speeds.Code, speeds.Character);
    // Ctrl+Z ends a DOS text.
    text = text.substr(0, text.find('\x1A'));
    bool wordSpace = false;
    int lineNumber = 0;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n', lineStart);
        const std::size_t lineEnd = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.front() == '@') {
            const std::string_view body = line.substr(1);
            // Two numbers make a speed line; any other "@" line is a note, not for sending.
            const std::size_t comma = body.find(',');
            if (!fixedSpeeds && comma != std::string_view::npos && number(body.substr(0, comma)) &&
                number(body.substr(comma + 1))) {
                if (std::string error = ParseSpeeds(body, speeds); !error.empty()) {
                    result.Errors.push_back({lineNumber, error + " (" + std::string(trimmed(line)) + ")"});
                }
            }
        } else {
            for (std::size_t i = 0; i < line.size();) {
                const auto c = static_cast<unsigned char>(line[i]);
                if (isBlank(static_cast<char>(c))) {
                    wordSpace = true;
                    ++i;
                    continue;
                }
                if (const std::string_view code = MorseCode(c); !code.empty()) {
                    result.Characters.push_back({lineStart + i, code, speeds, wordSpace && !result.Characters.empty()});
                    wordSpace = false;
                    ++i;
                    continue;
                }
                if (c >= 0x80) {
                    if (const std::size_t length = utf8Length(line.substr(i)); length > 0) {
                        countUnsendable(result.Unsendable, std::string(line.substr(i, length)));
                        i += length;
                        continue;
                    }
                }
                countUnsendable(result.Unsendable, c < 0x21 || c >= 0x7F ? byteName(c) : std::string(1, line[i]));
                ++i;
            }
        }
        wordSpace = true; // the line end
        lineStart = lineEnd + 1;
    }
    return result;
}

std::string DescribeUnsendable(const std::vector<UnsendableCharacter>& unsendable) {
    std::string text;
    for (const UnsendableCharacter& entry : unsendable) {
        if (!text.empty()) {
            text += ", ";
        }
        const bool quoted = entry.Name.size() != 4 || !entry.Name.starts_with("0x");
        text += (quoted ? "\"" + entry.Name + "\"" : entry.Name) + " (" + std::to_string(entry.Count) +
                (entry.Count == 1 ? " time)" : " times)");
    }
    return text;
}

} // namespace taviq::sender
