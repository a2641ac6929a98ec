// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/morse_code.h"

#include <array>
#include <utility>

namespace taviq::sender {

namespace {

constexpr std::array<std::string_view, 256> makeTable() {
    std::array<std::string_view, 256> table{};
    constexpr std::string_view letters[26] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                              ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                              "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = letters[i];
        table['a' + i] = letters[i];
    }
    constexpr std::string_view digits[10] = {"-----", ".----", "..---", "...--", "....-",
                                             ".....", "-....", "--...", "---..", "----."};
    for (int i = 0; i < 10; ++i) {
        table['0' + i] = digits[i];
    }
    table['.'] = ".-.-.-";
    table[','] = "--..--";
    table['?'] = "..--..";
    table['/'] = "-..-.";
    table['='] = "-...-";
    table['+'] = ".-.-.";
    table['-'] = "-....-";
    table['('] = "-.--.";
    table[')'] = "-.--.-";
    table['"'] = ".-..-.";
    table['\''] = ".----.";
    table[':'] = "---...";
    table[';'] = "-.-.-.";
    table['@'] = ".--.-.";
    table['*'] = "...-.-";
    table['$'] = "...-..-";
    // The letters national alphabets add, by their Latin-1 codes, capital and small: É of
    // the international code, and the common extensions of German, Scandinavian, French and
    // Spanish courses (letters that share a sign share its code).
    constexpr std::pair<unsigned char, std::string_view> national[] = {
        {0xC4, ".-.-"},  {0xC6, ".-.-"},  {0xC1, ".--.-"}, {0xC0, ".--.-"}, {0xC5, ".--.-"},
        {0xC7, "-.-.."}, {0xD0, "..--."}, {0xC9, "..-.."}, {0xC8, ".-..-"}, {0xD1, "--.--"},
        {0xD6, "---."},  {0xD8, "---."},  {0xD3, "---."},  {0xDC, "..--"},  {0xDE, ".--.."}};
    for (const auto& [capital, code] : national) {
        table[capital] = code;
        table[capital + 0x20] = code;
    }
    table[0xDF] = "...--.."; // ß
    table[kChSign] = "----";
    return table;
}

constexpr std::array<std::string_view, 256> kTable = makeTable();

} // namespace

std::string_view MorseCode(unsigned char c) {
    return kTable[c];
}

unsigned char KeyedLetter(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 'a' + 'A');
    }
    // Latin-1's small letters lie 0x20 above their capitals; ß and ÿ have none there.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<unsigned char>(c - 0x20);
    }
    return c;
}

std::size_t SendableLength(std::string_view text, unsigned char& letter) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first == '<' && text.size() >= 4 && (text[1] == 'C' || text[1] == 'c') && (text[2] == 'H' || text[2] == 'h') &&
        text[3] == '>') {
        letter = kChSign;
        return 4;
    }
    // A letter of Latin-1 written in UTF-8 (U+00C0 to U+00FF), or a Latin-1 byte of its own.
    if (first == 0xC3 && text.size() >= 2 && (static_cast<unsigned char>(text[1]) & 0xC0) == 0x80) {
        letter = static_cast<unsigned char>(0xC0 + (static_cast<unsigned char>(text[1]) & 0x3F));
        return MorseCode(letter).empty() ? 0 : 2;
    }
    // Any other whole UTF-8 sequence is a character beyond Latin-1 (Ł, Ĝ, a Cyrillic letter),
    // not sent, although its first byte alone would read as a Latin-1 letter (Å, Ä, Ð).
    const std::size_t length = first >= 0xC2 && first < 0xE0   ? 2
                               : first >= 0xE0 && first < 0xF0 ? 3
                               : first >= 0xF0 && first < 0xF5 ? 4
                                                               : 1;
    std::size_t continued = 1;
    while (continued < length && continued < text.size() &&
           (static_cast<unsigned char>(text[continued]) & 0xC0) == 0x80) {
        ++continued;
    }
    if (length > 1 && continued == length) {
        letter = 0;
        return 0;
    }
    letter = first;
    return MorseCode(letter).empty() ? 0 : 1;
}

} // namespace taviq::sender
