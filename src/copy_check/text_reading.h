// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a code source and a copy as the sender keys them.

#include "copy_check/keyed_text.h"
#include "sender/send_text.h"

#include <string>
#include <string_view>

namespace taviq::copy_check {

// The code source as the sender sends it, timed at its speed lines, else at `defaults`.
KeyedText ReadSentText(std::string_view bytes, sender::Speeds defaults);

// The copy, read by the same rules, with the prosigns also accepted in angle brackets:
// <AR> as +, <SK> as *, <BT> as =, in either case; <KN> is the two letters K and N.
KeyedText ReadCopyText(std::string_view bytes);

// The copy's text with the bracketed prosigns replaced by their characters.
std::string ReplaceProsignSpellings(std::string_view text);

} // namespace taviq::copy_check
