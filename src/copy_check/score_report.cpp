// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_report.h"

#include "copy_check/marked_copy.h"

#include <algorithm>
#include <cstdio>

namespace taviq::copy_check {

namespace {

// Renders a copy check as text for reading and as CSV. ScoreReport joins the summary, the
// character table and the marked copy, and wraps only the last of these at this column. The table
// and the CSV both follow the order of score.Characters and take their rates from ErrorRateText,
// so the two agree. Nothing here changes the score; each function builds and returns a new string.
constexpr std::size_t kWrapColumn = 72;

// %g drops trailing zeros: 20.0 gives "20" and 17.5 gives "17.5".
std::string speedNumber(double speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", speed);
    return text;
}

// A lone quote becomes four: one doubled, inside an enclosing pair. A comma is enclosed so that it
// does not start a new column.
std::string csvCell(char c) {
    if (c == '"') {
        return "\"\"\"\"";
    }
    if (c == ',') {
        return "\",\"";
    }
    return KeyedCharacterText(c);
}

// The characters of UTF-8 text, for lining it up: each byte but a continuation byte.
std::size_t shownWidth(std::string_view text) {
    // A national letter takes two bytes in UTF-8 but counts as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Breaks the text at blanks so no line is longer than the column, where a word allows.
std::string wrapped(const std::string& text) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::size_t wordLength = end - start;
        // The 1 is the blank before the word. On a line of 70, a word of 1 makes 72 and still
        // fits; a word of 2 makes 73 and starts a new line. The first word of a line is never
        // broken off, so one longer than the column gets a line of its own.
        if (out.size() > lineStart && out.size() - lineStart + 1 + wordLength > kWrapColumn) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        out.append(text, start, wordLength);
        start = end + 1;
    }
    return out;
}

// Gives, for example, "S 3 V 1" for a character copied three times as S and once as V, in the
// order of the score's confusions, and an empty text if it has none.
std::string copiedAs(const CopyScore& score, char sent) {
    std::string list;
    for (const Confusion& confusion : score.Confusions) {
        if (confusion.Sent == sent) {
            if (!list.empty()) {
                list += ' ';
            }
            list += KeyedCharacterText(confusion.CopiedAs);
            list += ' ';
            list += std::to_string(confusion.Count);
        }
    }
    return list;
}

// "exercises 1 to 2 of 6", "exercise 1 of 6".
std::string exercisesText(std::size_t scored, std::size_t of) {
    return (scored == 1 ? std::string("exercise 1") : "exercises 1 to " + std::to_string(scored)) + " of " +
           std::to_string(of);
}

} // namespace

// The speeds are compared exactly, so even a small difference shows both.
std::string SpeedsText(double characterSpeed, double codeSpeed) {
    if (characterSpeed == codeSpeed) {
        return speedNumber(characterSpeed) + " wpm";
    }
    return speedNumber(characterSpeed) + "/" + speedNumber(codeSpeed) + " wpm";
}

std::string DurationText(double seconds) {
    const long long tenths = SecondsTenths(seconds);
    char text[32];
    // Worked out in whole tenths: 623 gives 623/600 = 1 minute, 62 % 60 = 2 seconds and 623 % 10 =
    // 3, so "1:02.3". There is no hour part; an hour reads "60:00.0".
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

std::string ErrorRateText(const CharacterTally& tally) {
    // Whole tenths of a percent, split by integer division: 250 gives "25" and "0".
    const long long tenths = PercentTenths(tally.errors(), tally.Sent);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The lines for source, copy, counts, accuracy and solid copy are always there; the others appear
// only when their condition holds.
std::string ScoreSummary(const CopyCheck& check, std::string_view sourceName, std::string_view copyName) {
    const CopyScore& s = check.Score;
    std::string text;
    text += "Code source:  " + std::string(sourceName) + " at " +
            SpeedsText(check.Sent.FirstSpeeds.Character, check.Sent.FirstSpeeds.Code) + "\n";
    text += "Copy:         " + std::string(copyName) + "\n";
    // What was played takes precedence over what the copy tried, so at most one "Scored" line
    // appears, and none when every exercise of a full sending was scored.
    if (check.PlayedOnly) {
        text += "Scored:       what was played, " + exercisesText(check.ExercisesScored, check.Exercises) + "\n";
    } else if (check.ExercisesScored < check.Exercises) {
        text += "Scored:       " + exercisesText(check.ExercisesScored, check.Exercises) +
                ", those the copy tried: the rest was not scored\n";
    }
    text += "Sent:         " + std::to_string(s.Sent) + " characters (weighted " + std::to_string(s.WeightedText) +
            ", as on the answer sheet: the whole file with its speed line)\n";
    text += "Right:        " + std::to_string(s.Right) + "\n";
    text += "Wrong:        " + std::to_string(s.Wrong) + "\n";
    text += "Missed:       " + std::to_string(s.Missed) + "\n";
    text += "Extra:        " + std::to_string(s.Extra) + "\n";
    text += "Accuracy:     " + AccuracyText(s.Right, s.Sent) + " %";
    // Extras do not lower the first figure. With 90 right of 100 sent and 20 extra, the second is
    // worked out from 90 of 120.
    if (s.Extra > 0) {
        text += " (" + AccuracyText(s.Right, s.Sent + s.Extra) + " % with the " + std::to_string(s.Extra) +
                (s.Extra == 1 ? " extra character" : " extra characters") + " counted as errors)";
    }
    text += "\n";
    if (s.LooksUnrelated) {
        text += "This copy does not look like a copy of " + std::string(sourceName) + ".\n";
    }
    text += "Solid copy:   " + std::to_string(s.Solid.Characters) + " characters (weighted " +
            std::to_string(s.Solid.Weighted) + ", these characters alone) in " + DurationText(s.Solid.Seconds) + "\n";
    text += std::string("One minute of solid copy: ") + (s.Solid.reachesOneMinute() ? "yes" : "no") + "\n";
    // Zero means that no Ctrl+Z cut the copy short.
    if (check.CopyCutAtLine > 0) {
        text += "The copy ends at a Ctrl+Z on line " + std::to_string(check.CopyCutAtLine) +
                ": what follows it was not scored.\n";
    }
    if (!check.Copied.Unsendable.empty()) {
        text += "Left out of the copy, not Morse: " + sender::DescribeUnsendable(check.Copied.Unsendable) + "\n";
    }
    return text;
}

std::string CharacterTable(const CopyScore& score) {
    std::string text = "Character  Sent  Right  Wrong  Missed  Error rate\n";
    for (const CharacterTally& t : score.Characters) {
        const std::string character = KeyedCharacterText(t.Character);
        char figures[96];
        // Each width plus the blanks before it equals the width of its title in the header line;
        // change the two together.
        std::snprintf(figures, sizeof figures, " %5d  %5d  %5d  %6d  %8s %%\n", t.Sent, t.Right, t.Wrong, t.Missed,
                      ErrorRateText(t).c_str());
        // Padded by hand because printf counts bytes, which would shift rows with national
        // letters. <CH> is 4 wide and gets 5 blanks. The min keeps the unsigned subtraction from
        // wrapping round on anything wider than 9.
        text += character + std::string(9 - std::min<std::size_t>(9, shownWidth(character)), ' ') + figures;
    }
    if (!score.Confusions.empty()) {
        text += "\n";
        for (const Confusion& c : score.Confusions) {
            text += KeyedCharacterText(c.Sent) + " copied as " + KeyedCharacterText(c.CopiedAs) + ": " +
                    std::to_string(c.Count) + "\n";
        }
    }
    return text;
}

// Wrapping cannot split a bracket, since MarkedCopy puts no blank inside one.
std::string ScoreReport(const CopyCheck& check, std::string_view sourceName, std::string_view copyName) {
    return ScoreSummary(check, sourceName, copyName) + "\n" + CharacterTable(check.Score) +
           "\nThe copy ([S>H] H copied as S, [-H] H missed, [+X] X extra):\n" +
           wrapped(MarkedCopy(check.Sent, check.Copied, check.Score)) + "\n";
}

std::string ScoreCsv(const CopyScore& score) {
    std::string text = "Character,Sent,Right,Wrong,Missed,Error rate,Copied as\n";
    for (const CharacterTally& t : score.Characters) {
        std::string copied = copiedAs(score, t.Character);
        // The list holds raw characters, so a confusion with a comma or a quote needs quoting as a
        // whole: , 2 becomes ", 2" and " 1 becomes """ 1".
        if (copied.find_first_of(",\"") != std::string::npos) {
            std::string quoted = "\"";
            for (const char c : copied) {
                quoted += c;
                if (c == '"') {
                    quoted += '"';
                }
            }
            copied = quoted + "\"";
        }
        // The values follow the order of the header line above. Only the first and last columns
        // can hold a comma or a quote, and both are already quoted where needed.
        text += csvCell(t.Character) + ',' + std::to_string(t.Sent) + ',' + std::to_string(t.Right) + ',' +
                std::to_string(t.Wrong) + ',' + std::to_string(t.Missed) + ',' + ErrorRateText(t) + ',' + copied + "\n";
    }
    return text;
}

} // namespace taviq::copy_check
