// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QSOs for a lesson: the scripts' QSOs, each made afresh until it sends only the lesson's
// characters, and, for a set of a given length, until it still ends within the tolerance of
// that length, so that the set is cut at a QSO's end. A QSO that cannot be made says why.

#include "common/char_set.h"
#include "common/random.h"
#include "qso/qso_run_scripts.h"
#include "sender/send_text.h"
#include "settings/settings.h"

#include <string>

namespace taviq::lesson {

inline constexpr int kDefaultAttempts = 50;

struct LessonQsoJob {
    const settings::ProgramSettings& settings; // Phrases, Topics, SampleRate
    int phraseClass = 9;
    common::CharSet allowed;     // the lesson's characters, blanks and line ends
    std::string lessonName;      // "lesson 7 (K M U R E S N A)", for the messages
    int count = 0;               // QSOs wanted when no length is
    double seconds = 0;          // the length wanted, 0 for none
    double toleranceSeconds = 0; // how far the set may end from it
    int attempts = kDefaultAttempts;
    sender::Speeds speeds;
};

struct LessonQsoResult {
    std::string Text; // the speed line and the QSOs, each with its empty line
    int Written = 0;
    double Seconds = 0;
    std::string Error; // empty when the set is complete
};

LessonQsoResult MakeLessonQsos(const LessonQsoJob& job, qso::ScriptFiles& scripts, common::Random& random);

} // namespace taviq::lesson
