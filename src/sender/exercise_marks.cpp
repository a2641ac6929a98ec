// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/exercise_marks.h"

#include "sender/morse_code.h"

#include <algorithm>

namespace taviq::sender {

// Passes characters through from a source and slips the marks in where an exercise begins. At such
// a place the marks and the text's character are built as one batch, kept in m_waiting, and handed
// out one a call before the source is read again. With no marks set, characters go through
// untouched and uncounted.
MarkedExercises::MarkedExercises(CharacterSource& characters, const ExerciseMarks& marks)
    : m_characters(characters), m_marks(marks) {}

bool MarkedExercises::next(SentCharacter& character) {
    if (!m_waiting.empty()) {
        character = m_waiting.back();
        m_waiting.pop_back();
        return true;
    }
    SentCharacter text;
    if (!m_characters.next(text)) {
        return false;
    }
    // The text's first character opens exercise 1 even when it isn't flagged as a start.
    const bool first = m_exercise == 0;
    if (m_marks.isOff() || (!first && !text.ExerciseStart)) {
        character = text;
        return true;
    }
    ++m_exercise;
    // Put in sending order, then turned round to be taken from the back.
    std::vector<SentCharacter> marks;
    const auto mark = [&](std::string_view code, bool wordSpace) {
        marks.push_back({text.Offset, code, text.Speed, wordSpace, false, 0});
    };
    if (!first && m_marks.Sign) {
        mark(MorseCode('='), true);
    }
    if (m_marks.Numbered) {
        const std::string number = std::to_string(m_exercise);
        for (std::size_t i = 0; i < number.size(); ++i) {
            // Only the first digit may take a word space, so 12 is keyed as one word; the text's
            // character then gets its own space after it.
            mark(MorseCode(static_cast<unsigned char>(number[i])), i == 0 && text.WordSpaceBefore);
        }
        text.WordSpaceBefore = true;
    }
    marks.push_back(text);
    // With both marks and a pause of 5, exercise 2 goes out as BT, then 2 with the 5 seconds
    // before it, then the text.
    if (!first) {
        // The pause follows the sign, so that BT closes the exercise that ends.
        marks[m_marks.Sign ? 1 : 0].PauseBefore = m_marks.PauseSeconds;
    }
    std::reverse(marks.begin(), marks.end());
    m_waiting = std::move(marks);
    character = m_waiting.back();
    m_waiting.pop_back();
    return true;
}

std::vector<SentCharacter> MarkExercises(const std::vector<SentCharacter>& characters, const ExerciseMarks& marks) {
    HeldCharacters held(characters);
    MarkedExercises marked(held, marks);
    std::vector<SentCharacter> result;
    result.reserve(characters.size());
    for (SentCharacter character; marked.next(character);) {
        result.push_back(character);
    }
    return result;
}

} // namespace taviq::sender
