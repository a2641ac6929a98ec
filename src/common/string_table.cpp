// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_table.h"

#include <algorithm>
#include <array>

namespace taviq::common {
namespace {

// Finds a fixed program text by its number in a table that is built into the program and sorted by
// id. The lookup by id is a binary search, and the overload that takes a room calls it and then
// cuts a copy of the text to that length. The two static assertions check at compile time the
// order and the uniqueness of ids that the search needs. Nothing is changed while the program
// runs, so calls share no mutable state and may come in any order.
struct Entry {
    int id;
    // Views a string literal, which lives as long as the program, so a view handed out by the
    // lookup stays valid without anyone owning it.
    std::string_view text;
};

// Sorted by id; the lookup relies on it.
constexpr std::array kStrings{
    // Menu hints: command id + 128.
    Entry{129, "Choose templates for generated test and answer sheets."},
    Entry{130, "Choose destination file for generated QSO's."},
    Entry{131, "Choose script files for QSO and test generation."},
    Entry{226, "Set up details for application to shell to."},
    Entry{229, "Generate one or more QSO's, write them to selected QSO file."},
    Entry{230, "View and edit the currently selected QSO file."},
    Entry{231, "Edit the currently selected script topics file."},
    Entry{232, "Edit the currently selected script phrase file."},
    Entry{233, "Check the currently selected script file for errors."},
    Entry{234, "Check the currently selected phrase file for errors."},
    Entry{235, "Select and view a generated code test question sheet."},
    Entry{236, "Select and view a generated code test answer sheet."},
    Entry{237, "Select and view a generated code test source file."},
    Entry{238, "Generate up to 26 code test sets."},
    Entry{239, "Multiple file print and delete."},
    Entry{240, "Choose the format of generated tests."},
    Entry{241, "Embed characters in code source file to control Zembrit output speed."},
    Entry{242, "Play the QSO file as Morse code, or export it as audio."},
    Entry{243, "Play a code source file as Morse code, or export it as audio."},
    Entry{248, "Score a student's copy against the code source it was copied from."},
    Entry{249, "Write code groups, words or QSOs in the characters of a lesson."},
    Entry{250, "Show the last scorings of each student of the class, with the pass rule."},
    Entry{329, "Edit the currently selected test sheet template."},
    Entry{330, "Edit the currently selected answer sheet template."},
    Entry{449, "Select action to be taken if required characters are missing from code source"},
    Entry{450, "Choose which characters must be present in code source files."},
    Entry{1029, "Display the help topic index."},
    Entry{1030, "Display help on keyboard operations."},
    Entry{1032, "Display help on operating procedures."},
    Entry{1033, "Help on how to use the help system."},
    Entry{1127, "About this program."},
    Entry{24468, "Exit from this application, with optional save of program settings."},
    // Topics file checker: 24999 + error number. 25004 and 25006 are reported by no rule.
    Entry{25000, "Maximum line length is 40 characters."},
    Entry{25001, "'[' must be at start of section header."},
    Entry{25002, "No topics in previous section."},
    Entry{25003, "Section header must start with 'A' to 'Z'."},
    Entry{25004, "Missing ']'."},
    Entry{25005, "Spaces not allowed in section headers."},
    Entry{25006, "Badly formed cross reference."},
    Entry{25007, "Cross reference needs at least 2 characters."},
    Entry{25008, "Invalid cross reference."},
    Entry{25009, "No section headers found."},
    Entry{25010, "Section header needs at least 2 characters."},
    Entry{25011, "Section header expected."},
    Entry{25012, "Duplicate section header."},
    Entry{25013, "Section header must end with ']'."},
    Entry{25014, "'#' is not allowed in topic section headers."},
    // Phrase file checker: 25999 + error number. 26009 is reported by no rule.
    Entry{26000, "Maximum line length is 80 characters."},
    Entry{26001, "Phrase section header expected."},
    Entry{26002, "'[' must be at start of section header."},
    Entry{26003, "Sequence number 1-99 expected."},
    Entry{26004, "':' expected."},
    Entry{26005, "Phrase class number 1-9 expected."},
    Entry{26006, "Space missing before header title."},
    Entry{26007, "Section title must begin with 'A' to 'Z'."},
    Entry{26008, "Missing ']'."},
    Entry{26009, "Spaces are not allowed in header title."},
    Entry{26010, "No phrases in previous section."},
    Entry{26011, "Misplaced ','."},
    Entry{26012, "Bad character in topic reference."},
    Entry{26013, "Can't find topic reference."},
    // Default phrase file, one string per line.
    Entry{27000, "[1:1 PHRASE SECTION 1]"},
    Entry{27001, " PHRASE 1A >TOPIC1"},
    Entry{27002, " PHRASE 1B >TOPIC1"},
    Entry{27003, " PHRASE 1C >TOPIC1"},
    Entry{27004, "[5:1 PHRASE SECTION 2]"},
    Entry{27005, " PHRASE 2A >TOPIC2"},
    Entry{27006, " PHRASE 2B >TOPIC2"},
    Entry{27007, " PHRASE 2C >TOPIC2"},
    Entry{27008, "[90:1 PHRASE SECTION 3]"},
    Entry{27009, " PHRASE 3A >TOPIC3"},
    Entry{27010, " PHRASE 3B >TOPIC3"},
    Entry{27011, " PHRASE 3C >TOPIC3"},
    // Default topics file, one string per line.
    Entry{28000, "[TOPIC1]"},
    Entry{28001, "TOPIC 1A"},
    Entry{28002, "TOPIC 1B"},
    Entry{28003, "TOPIC 1C"},
    Entry{28004, "[TOPIC2]"},
    Entry{28005, "TOPIC 2A"},
    Entry{28006, "TOPIC 2B"},
    Entry{28007, "TOPIC 2C"},
    Entry{28008, "[TOPIC3]"},
    Entry{28009, "TOPIC 3A"},
    Entry{28010, "TOPIC 3B"},
    Entry{28011, "TOPIC 3C"},
};

// An entry put in the wrong place stops the build here instead of making the binary search miss
// ids at run time. This check lets equal neighbours pass, since neither is less than the other;
// the next assertion catches those.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));
// Comparing neighbours is enough to find every duplicate, because equal ids stand side by side in
// a sorted table. With a duplicate the lookup would return the first entry and never reach the
// second.
static_assert(std::adjacent_find(kStrings.begin(), kStrings.end(),
                                 [](const Entry& a, const Entry& b) { return a.id == b.id; }) == kStrings.end());

} // namespace

// Gaps between the number ranges are normal, so a number without an entry is an ordinary result
// that the caller must check for, not an error.
std::optional<std::string_view> LoadString(int id) {
    // Gives the first entry whose id is not less than the wanted one, which need not be a match:
    // 132 lands on the entry for 226, the next id in the table.
    const auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                                     [](const Entry& entry, int wanted) { return entry.id < wanted; });
    // The end must be tested before the id is read. A number above the last id, such as 30000,
    // gives the end, where there is no entry to look at; 132 is turned away by the comparison with
    // 226.
    if (it == kStrings.end() || it->id != id) {
        return std::nullopt;
    }
    return it->text;
}

// Returns a copy that the caller owns, unlike the other overload, which returns a view of the
// table.
std::optional<std::string> LoadString(int id, std::size_t room) {
    const auto text = LoadString(id);
    if (!text) {
        return std::nullopt;
    }
    // A room larger than the text gives the whole text, as substr stops at the end. For 238 a room
    // of 8 gives "Generate"; a room of 0 gives an empty string, which is still a found string and
    // differs from none.
    return std::string(text->substr(0, room));
}

} // namespace taviq::common
