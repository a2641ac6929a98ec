#pragma once
// The Morse code of each character the sender keys: letters (either case), digits, the
// punctuation of the international code, and the program's prosign characters.

#include <string_view>

namespace taviq::sender {

// The code of c as dots and dashes (".-" for A), empty when c is not sent.
// The prosign characters share the codes of their marks: + is AR, = is BT, / is DN; * is SK.
std::string_view MorseCode(unsigned char c);

} // namespace taviq::sender
