// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_reading.h"

#include "common/dos_text.h"
#include "sender/morse_code.h"
#include "sender/morse_timeline.h"

#include <array>

namespace taviq::copy_check {

namespace {

// Samples per second of the timeline the times are read from: fine enough for tenths of a
// second, coarse enough to keep the timeline small.
constexpr int kTimelineRate = 8000;

struct ProsignSpelling {
    std::string_view Spelling;
    std::string_view Character;
};

constexpr std::array<ProsignSpelling, 4> kProsignSpellings{{
    {"<AR>", "+"},
    {"<SK>", "*"},
    {"<BT>", "="},
    {"<KN>", "KN"},
}};

KeyedText keyedText(std::string_view bytes, const sender::SendText& send) {
    KeyedText text;
    text.Characters.reserve(send.Characters.size());
    for (const sender::SentCharacter& c : send.Characters) {
        // A national letter is keyed by its Latin-1 capital, whether written in Latin-1 or UTF-8.
        unsigned char letter = 0;
        if (sender::SendableLength(bytes.substr(c.Offset), letter) == 0) {
            letter = static_cast<unsigned char>(bytes[c.Offset]);
        }
        text.Characters.push_back({static_cast<char>(sender::KeyedLetter(letter)), c.WordSpaceBefore, 0.0, 0.0});
    }
    text.Unsendable = send.Unsendable;
    text.SpeedErrors = send.Errors;
    if (!send.Characters.empty()) {
        text.FirstSpeeds = send.Characters.front().Speed;
    }
    return text;
}

} // namespace

std::string ReplaceProsignSpellings(std::string_view text) {
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool found = false;
        if (text[i] == '<') {
            for (const ProsignSpelling& prosign : kProsignSpellings) {
                const std::string_view candidate = text.substr(i, prosign.Spelling.size());
                std::string upper(candidate);
                common::ToUpperAscii(upper);
                if (upper == prosign.Spelling) {
                    replaced += prosign.Character;
                    i += prosign.Spelling.size();
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            replaced += text[i++];
        }
    }
    return replaced;
}

KeyedText ReadSentText(std::string_view bytes, sender::Speeds defaults) {
    const sender::SendText send = sender::ParseSendText(bytes, defaults);
    KeyedText text = keyedText(bytes, send);
    const sender::MorseTimeline timeline(send, kTimelineRate);
    // Each character from its first tone's start to its last tone's end, counted from the
    // start of the first tone (the lead silence is not part of the text).
    const double lead = text.Characters.empty() ? 0.0 : static_cast<double>(timeline.characterStart(0));
    for (std::size_t i = 0; i < text.Characters.size(); ++i) {
        text.Characters[i].Start = (static_cast<double>(timeline.characterStart(i)) - lead) / kTimelineRate;
    }
    for (const sender::ToneElement& element : timeline.elements()) {
        text.Characters[element.Character].End = (static_cast<double>(element.End) - lead) / kTimelineRate;
    }
    return text;
}

KeyedText ReadCopyText(std::string_view bytes) {
    const std::string copy = ReplaceProsignSpellings(bytes);
    return keyedText(copy, sender::ParseSendText(copy, sender::Speeds{}));
}

} // namespace taviq::copy_check
