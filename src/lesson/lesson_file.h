// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lesson's file made whole: code groups, words or QSOs in the characters of the lesson,
// lasting the minutes asked for, with a summary for the user or the reason it could not be
// made. The command line and the desktop program both make their lesson files here.

#include "common/random.h"
#include "settings/settings.h"

#include <string>

namespace taviq::lesson {

enum class LessonKind { Groups, Words, Qsos };

inline constexpr std::string_view kWordListFile = "TAVIQ.WRD";

struct LessonRequest {
    int Lesson = 1;
    LessonKind Kind = LessonKind::Groups;
    double Minutes = 5;  // QSOs: 0 for a number of QSOs instead
    int QsoCount = 0;    // QSOs when Minutes is 0
    int GroupLength = 5; // characters of a code group
    std::string Weak;    // characters copied wrong before, drawn more often
    std::string WordList = std::string(kWordListFile);
    double ToleranceSeconds = 15; // QSOs: how far the set may end from its length
    int Attempts = 50;            // QSOs: how often each one is made afresh at most
    int PhraseClass = 9;
};

struct LessonFile {
    std::string Text;    // the file's bytes, CR LF
    std::string Summary; // "lesson 7 (K M U R E S N A): 48 code groups, 5:00 at 18/5 wpm"
    std::string Error;   // why no file was made; empty when it was
};

// The speeds are the settings' CharacterSpeed and CodeSpeed, the order their LessonOrder;
// the word list and the topics file are found whatever the case of their names.
LessonFile MakeLessonFile(const LessonRequest& request, const settings::ProgramSettings& settings,
                          common::Random& random);

// "lesson 7 (K M U R E S N A)".
std::string LessonName(std::string_view order, int lesson);

} // namespace taviq::lesson
