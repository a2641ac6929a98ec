// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Morse code of each character the sender keys: letters (either case), digits, the
// punctuation of the international code, the program's prosign characters, the letters of
// national alphabets (Ä, Å, Á, À, Æ, Ç, Ð, É, È, Ñ, Ö, Ø, Ó, Ü, Þ, ß), in Latin-1 or UTF-8,
// and CH written as a sign, <CH>.

#include <cstddef>
#include <string_view>

namespace taviq::sender {

// The code of c as dots and dashes (".-" for A), empty when c is not sent.
// The prosign characters share the codes of their marks: + is AR, = is BT, / is DN; * is SK.
// c is a Latin-1 code, or kChSign.
std::string_view MorseCode(unsigned char c);

// The code that stands for the sign CH (----), which Latin-1 has no letter for.
inline constexpr unsigned char kChSign = 0x80;

// The letter as it is keyed and copied: capitals for small letters, Latin-1's included.
unsigned char KeyedLetter(unsigned char c);

// How many bytes at the start of text make one sendable character (1, 2 for a Latin-1
// letter in UTF-8, 4 for <CH>), and that character's Latin-1 code in letter; 0 when they
// make none, as for any other character written in UTF-8.
std::size_t SendableLength(std::string_view text, unsigned char& letter);

} // namespace taviq::sender
