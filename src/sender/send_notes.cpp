// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/send_notes.h"

namespace taviq::sender {

std::string SkippedLineNote(const SpeedLineError& error) {
    // The front end adds the line number, which is not in this text.
    return error.Message + "; line skipped";
}

std::string NotSentNote(const std::vector<UnsendableCharacter>& unsendable) {
    return unsendable.empty() ? std::string() : "not sent: " + DescribeUnsendable(unsendable);
}

std::string NothingToSendNote(bool anyCharacterSent, int volume) {
    // Tested before the volume, so a text with nothing to send is named as the cause even when the
    // volume is 0 too.
    if (!anyCharacterSent) {
        return "nothing to send: the text has no character that is sent";
    }
    if (volume <= 0) {
        return "nothing to send: the volume is 0";
    }
    return {};
}

} // namespace taviq::sender
