// SPDX-License-Identifier: GPL-3.0-or-later
#include "marked_copy.h"

namespace taviq::copy_check {

// Walks the edits of a score in order and writes the copy as one line of text, with brackets
// around the errors. An edit points into the sent characters, the copied ones or both, and its
// word space comes from the copied character when there is one. At least one of the two indexes
// must therefore be valid.
bool WordSpaceBefore(const KeyedText& sent, const KeyedText& copied, const Edit& edit) {
    return edit.Copied != kNone ? copied.Characters[edit.Copied].WordSpaceBefore
                                : sent.Characters[edit.Sent].WordSpaceBefore;
}

std::string MarkedCopy(const KeyedText& sent, const KeyedText& copied, const CopyScore& score) {
    std::string text;
    // The kind of the bracket still open: Missed or Extra; Right when none is.
    EditKind open = EditKind::Right;
    const auto closeBracket = [&] {
        if (open != EditKind::Right) {
            text += ']';
            open = EditKind::Right;
        }
    };
    for (const Edit& edit : score.Edits) {
        // The text never starts with a blank, even if the first character has a word space before
        // it.
        const bool space = !text.empty() && WordSpaceBefore(sent, copied, edit);
        // A word space also ends a run, so misses across a word break read [-AB] [-C] and no
        // bracket holds a blank.
        if (space || edit.Kind != open) {
            closeBracket();
        }
        if (space && text.back() != ' ') {
            text += ' ';
        }
        switch (edit.Kind) {
        case EditKind::Right:
            text += KeyedCharacterText(copied.Characters[edit.Copied].Character);
            break;
        // `open` is never Wrong, so any earlier bracket is closed by now; each wrong character
        // gets a bracket of its own.
        case EditKind::Wrong:
            text += '[';
            text += KeyedCharacterText(copied.Characters[edit.Copied].Character);
            text += '>';
            text += KeyedCharacterText(sent.Characters[edit.Sent].Character);
            text += ']';
            break;
        case EditKind::Missed:
        case EditKind::Extra:
            if (open != edit.Kind) {
                text += edit.Kind == EditKind::Missed ? "[-" : "[+";
                open = edit.Kind;
            }
            text += KeyedCharacterText(edit.Kind == EditKind::Missed ? sent.Characters[edit.Sent].Character
                                                                     : copied.Characters[edit.Copied].Character);
            break;
        }
    }
    // Misses or extras at the very end have no later edit to close their bracket.
    closeBracket();
    return text;
}

} // namespace taviq::copy_check
