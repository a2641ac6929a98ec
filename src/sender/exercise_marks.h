// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks that tell students where they are in a file of several exercises (the QSOs of a file,
// each ending at an empty line): each exercise's number sent before it, the sign BT (-...-)
// after each but the last, and a pause of silence between two. The marks are characters and
// pauses put among the text's own, so every timing, sound and display of the sender counts
// them as it counts the text; a mark stands at the text offset of the character it precedes.

#include "sender/send_text.h"

#include <cstddef>
#include <vector>

namespace taviq::sender {

inline constexpr int kLongestExercisePause = 60; // seconds

struct ExerciseMarks {
    bool Numbered = false; // each exercise begins with its number
    bool Sign = false;     // BT ends each exercise but the last
    int PauseSeconds = 0;  // silence between two exercises
    bool isOff() const { return !Numbered && !Sign && PauseSeconds == 0; }
    bool operator==(const ExerciseMarks&) const = default;
};

// The characters of a source with the marks among them, read as the source is.
class MarkedExercises final : public CharacterSource {
public:
    // The source must outlive this one.
    MarkedExercises(CharacterSource& characters, const ExerciseMarks& marks);

    bool next(SentCharacter& character) override;

private:
    CharacterSource& m_characters;
    ExerciseMarks m_marks;
    std::vector<SentCharacter> m_waiting; // marks and the text's character after them, last first
    int m_exercise = 0;
};

// The characters of a whole text with the marks among them.
std::vector<SentCharacter> MarkExercises(const std::vector<SentCharacter>& characters, const ExerciseMarks& marks);

} // namespace taviq::sender
