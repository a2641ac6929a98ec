// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Listen window and `taviq audio` say about a text they send, worded in one place:
// each note is a clause that the front end puts in its own frame (a line of the window's
// message, or "FILE:LINE: " on standard error).

#include "sender/send_text.h"

#include <string>

namespace taviq::sender {

// "speeds go from 5 to 60 words per minute (@61,20); line skipped"
std::string SkippedLineNote(const SpeedLineError& error);

// "not sent: "#" (3 times)", or empty when every character is sent.
std::string NotSentNote(const std::vector<UnsendableCharacter>& unsendable);

// Why the sound would be silence: no character to send, or no volume. Empty otherwise.
std::string NothingToSendNote(bool anyCharacterSent, int volume);

} // namespace taviq::sender
