// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_material.h"

#include "sender/morse_timeline.h"

#include <algorithm>
#include <cmath>

namespace taviq::lesson {

namespace {

// Makes random practice text that lasts a wanted time when sent as Morse code. WeightedPool and
// LessonWords prepare what CodeGroup and DrawWord pick from, and FillToLength calls such a picker
// again and again, laying the units out in lines below a speed line. Time is measured by
// TextSeconds, which builds the Morse timeline and counts its samples, so the sample rate has a
// part in the result.
constexpr std::size_t kLineColumns = 60;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string SpeedLineText(sender::Speeds speeds) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on the chain of temporaries.
    std::string line = "@";
    line += std::to_string(speeds.Character);
    line += ',';
    line += std::to_string(speeds.Code);
    line += "\r\n";
    return line;
}

double TextSeconds(std::string_view text, sender::Speeds speeds, int sampleRate) {
    const sender::MorseTimeline timeline(sender::ParseSendText(text, speeds), sampleRate);
    // The cast comes before the division, so parts of a second are kept: 12000 samples at 8000 a
    // second give 1.5.
    return static_cast<double>(timeline.totalSamples()) / sampleRate;
}

std::string MinutesText(double seconds) {
    // Rounded to whole seconds before the split, so 59.6 gives "1:00" and not "0:60".
    const long whole = std::lround(seconds);
    const long rest = whole % 60;
    return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string WeightedPool(std::string_view lessonCharacters, std::string_view weak) {
    std::string pool;
    for (std::size_t i = 0; i < lessonCharacters.size(); ++i) {
        const char c = lessonCharacters[i];
        const bool newest = i + 1 == lessonCharacters.size();
        const bool isWeak = std::any_of(weak.begin(), weak.end(), [c](char w) { return upper(w) == c; });
        // Characters KMU with "m" weak give "KMMUUU", so M has 2 of the 6 places. The newest keeps
        // weight 3 even when it is weak too, and a weak character from outside the lesson adds
        // nothing.
        pool.append(newest ? 3 : isWeak ? 2 : 1, c);
    }
    return pool;
}

std::string CodeGroup(std::string_view pool, int length, common::Random& random) {
    std::string group;
    for (int i = 0; i < length; ++i) {
        // The pool must not be empty, and its size must fit 16 bits.
        group += pool[random(static_cast<std::uint16_t>(pool.size()))];
    }
    return group;
}

std::vector<std::string> LessonWords(const std::vector<std::string_view>& lists, const common::CharSet& allowed) {
    std::vector<std::string> words;
    for (const std::string_view list : lists) {
        std::size_t start = 0;
        bool comment = false;
        bool lineStart = true;
        std::string word;
        auto keep = [&] {
            // One character outside the set drops the whole word. The search through words covers
            // the earlier lists too, so a word found in both is kept once.
            const bool fits =
                !word.empty() && std::all_of(word.begin(), word.end(), [&](char c) { return allowed.contains(c); });
            if (fits && std::find(words.begin(), words.end(), word) == words.end()) {
                words.push_back(word);
            }
            word.clear();
        };
        for (; start < list.size(); ++start) {
            const char c = list[start];
            if (c == '\n' || c == '\r') {
                keep();
                comment = false;
                lineStart = true;
                continue;
            }
            // Only a ";" in the first column starts a comment; after a blank or a letter it is
            // part of a word.
            if (lineStart && c == ';') {
                comment = true;
            }
            lineStart = false;
            if (comment) {
                continue;
            }
            if (c == ' ' || c == '\t') {
                keep();
            } else {
                word += upper(c);
            }
        }
        // Keeps the last word of a list that has no line end after it.
        keep();
    }
    return words;
}

std::string DrawWord(const std::vector<std::string>& words, char newest, common::Random& random) {
    // Two draws, the second taken when the first lacks the newest character: a word with
    // it comes about twice as often, and no list of weights is needed.
    const std::string& first = words[random(static_cast<std::uint16_t>(std::min<std::size_t>(words.size(), 65535)))];
    if (first.find(newest) != std::string::npos) {
        return first;
    }
    const std::string& second = words[random(static_cast<std::uint16_t>(std::min<std::size_t>(words.size(), 65535)))];
    return second.find(newest) != std::string::npos ? second : first;
}

TimedText FillToLength(const std::function<std::string()>& next, double seconds, sender::Speeds speeds,
                       int sampleRate) {
    TimedText result;
    result.Text = SpeedLineText(speeds);
    std::string line;
    std::string done = result.Text; // the finished lines
    // Counting the whole text again for each unit costs its square; far from the end a unit
    // is counted alone (what it adds after a word space), and only the last units of the
    // text are counted on the whole, so that the length reported is the audio's own.
    const std::string lead = SpeedLineText(speeds) + "E";
    // Subtracted from each unit's count below, so the speed line, the E and the silence around
    // them cancel out and only the word space and the unit remain.
    const double leadSeconds = TextSeconds(lead, speeds, sampleRate);
    constexpr double kExactStretch = 30;
    double estimate = TextSeconds(result.Text, speeds, sampleRate);
    for (;;) {
        const std::string unit = next();
        std::string candidateLine = line;
        std::string candidateDone = done;
        // A line of 54 columns takes a group of 5 (54 + 1 + 5 = 60), one of 55 does not. A unit
        // longer than a line gets one to itself, as an empty line is never broken.
        if (!candidateLine.empty() && candidateLine.size() + 1 + unit.size() > kLineColumns) {
            candidateDone += candidateLine + "\r\n";
            candidateLine.clear();
        }
        candidateLine += (candidateLine.empty() ? "" : " ") + unit;
        std::string candidate = candidateDone + candidateLine + "\r\n";
        const double added = TextSeconds(lead + " " + unit, speeds, sampleRate) - leadSeconds;
        // For 300 seconds the cheap sum serves up to 270, then the whole text is counted. That
        // exact length becomes the next estimate, so earlier rounding does not build up.
        const double length =
            estimate + added < seconds - kExactStretch ? estimate + added : TextSeconds(candidate, speeds, sampleRate);
        // The unit that would run over is thrown away and result still holds the text before it.
        // The first unit is kept however long it is.
        if (result.Units > 0 && length > seconds) {
            break;
        }
        line = std::move(candidateLine);
        done = std::move(candidateDone);
        result.Text = std::move(candidate);
        estimate = length;
        ++result.Units;
        if (length >= seconds) {
            break;
        }
    }
    // Counted afresh, because the last length kept may have been an estimate.
    result.Seconds = TextSeconds(result.Text, speeds, sampleRate);
    return result;
}

} // namespace taviq::lesson
