#include "sender/morse_code.h"

#include <array>

namespace taviq::sender {

namespace {

constexpr std::array<std::string_view, 128> makeTable() {
    std::array<std::string_view, 128> table{};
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
    return table;
}

constexpr std::array<std::string_view, 128> kTable = makeTable();

} // namespace

std::string_view MorseCode(unsigned char c) {
    return c < kTable.size() ? kTable[c] : std::string_view();
}

} // namespace taviq::sender
