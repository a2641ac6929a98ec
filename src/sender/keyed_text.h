// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters of a text and its overs by their numbers, as a keyer walks them: in order,
// and from the start again when it starts again. A text in memory answers any number at
// once; a text read as it is sent (FileText) keeps only the piece being keyed.

#include "sender/over_rule.h"
#include "sender/send_text.h"

#include <cstddef>
#include <vector>

namespace taviq::sender {

class KeyedText {
public:
    virtual ~KeyedText() = default;
    // The character of that number, none past the text's last; valid until the next call.
    virtual const SentCharacter* character(std::size_t index) = 0;
    // The over of that number, none past the last; valid until over() is asked for one
    // two or more further on.
    virtual const Over* over(std::size_t index) = 0;
};

// A text and its overs in memory.
class HeldText final : public KeyedText {
public:
    // Both must outlive it.
    HeldText(const SendText& text, const std::vector<Over>& overs) : m_text(text), m_overs(overs) {}
    const SentCharacter* character(std::size_t index) override {
        return index < m_text.Characters.size() ? &m_text.Characters[index] : nullptr;
    }
    const Over* over(std::size_t index) override { return index < m_overs.size() ? &m_overs[index] : nullptr; }

private:
    const SendText& m_text;
    const std::vector<Over>& m_overs;
};

} // namespace taviq::sender
