// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_file.h"

#include "common/bounded_read.h"
#include "common/file_ops.h"
#include "lesson.h"
#include "lesson_material.h"
#include "lesson_qsos.h"
#include "qso/qso_run.h"
#include "qso/qso_run_scripts.h"
#include "script/topics_script.h"

#include <cmath>

namespace taviq::lesson {

namespace {

// Turns a request and the program settings into the finished lesson file, or into a message saying
// why there is none. MakeLessonFile checks the order and the lesson number, works out the lesson's
// characters, set, name and length once, and then branches on the kind of material. Groups and
// words are drawn one at a time by a function handed to FillToLength, while QSOs are left to
// MakeLessonQsos. Each failure fills only Error and returns at once, so Text and Summary stay
// empty.
std::string speedsText(sender::Speeds speeds) {
    return std::to_string(speeds.Character) + "/" + std::to_string(speeds.Code) + " wpm";
}

// Each topic line of the topics file, as words to draw from.
std::string topicWords(const script::TopicsScript& topics) {
    std::string words;
    for (std::size_t topic = 0; topic < topics.size(); ++topic) {
        for (std::int32_t slot = 0; slot < topics.lineCount(topic); ++slot) {
            words += topics.line(topic, slot);
            // The line end keeps the last word of one topic line apart from the first word of the
            // next when LessonWords splits the text.
            words += '\n';
        }
    }
    return words;
}

} // namespace

std::string LessonName(std::string_view order, int lesson) {
    return "lesson " + std::to_string(lesson) + " (" + SpacedCharacters(LessonCharacters(order, lesson)) + ")";
}

LessonFile MakeLessonFile(const LessonRequest& request, const settings::ProgramSettings& settings,
                          common::Random& random) {
    LessonFile file;
    const std::string& order = settings.LessonOrder;
    // The order is checked before the number, because the range of lessons is worked out from the
    // order's length.
    if (std::string error = CheckLessonOrder(order); !error.empty()) {
        file.Error = "The lesson order " + order + " cannot be taught: " + error + ".";
        return file;
    }
    if (std::string error = CheckLessonNumber(order, request.Lesson); !error.empty()) {
        file.Error = "There is no lesson " + std::to_string(request.Lesson) + ": " + error + ".";
        return file;
    }
    const sender::Speeds speeds{settings.CharacterSpeed.Position, settings.CodeSpeed.Position};
    const std::string characters = LessonCharacters(order, request.Lesson);
    const common::CharSet allowed = LessonSet(order, request.Lesson);
    const std::string name = LessonName(order, request.Lesson);
    // 5 minutes become 300 seconds; for QSOs, 0 stays 0 and the count in the request applies.
    const double seconds = request.Minutes * 60;
    const std::string at = " at " + speedsText(speeds);
    random.seed();

    switch (request.Kind) {
    case LessonKind::Groups: {
        const std::string pool = WeightedPool(characters, request.Weak);
        const TimedText text = FillToLength([&] { return CodeGroup(pool, request.GroupLength, random); }, seconds,
                                            speeds, settings.SampleRate);
        file.Text = text.Text;
        file.Summary = name + ": " + std::to_string(text.Units) + " code groups, " + MinutesText(text.Seconds) + at;
        return file;
    }
    case LessonKind::Words: {
        const common::BoundedRead list =
            common::ReadBoundedFile(common::FindFileAnyCase(request.WordList), common::kTextFileLimit);
        // An unreadable word list ends the job, even if the topics file could have supplied words.
        if (!list.bytes) {
            file.Error = "Could not open the word list " + request.WordList + ": " + list.error;
            return file;
        }
        qso::ScriptFiles scripts;
        const script::TopicsScript* topics = scripts.topics(settings.Topics);
        // Topics that cannot be had are no error: the words then come from the word list alone.
        const std::string fromTopics = topics ? topicWords(*topics) : std::string();
        // LessonWords gets views into list and fromTopics, so both must live until it returns; the
        // words it gives back are strings of their own.
        const std::vector<std::string> words = LessonWords({*list.bytes, fromTopics}, allowed);
        // DrawWord indexes the list without looking at its size, so an empty one must be turned
        // away here.
        if (words.empty()) {
            file.Error = "No word of the word list " + request.WordList + " or the topics file " + settings.Topics +
                         " is made of the characters of " + name + " alone.";
            return file;
        }
        // The last character is the lesson's newest; the checks above guarantee at least two
        // characters, so back() is valid.
        const TimedText text = FillToLength([&] { return DrawWord(words, characters.back(), random); }, seconds, speeds,
                                            settings.SampleRate);
        file.Text = text.Text;
        // Units counts the words written, repeats included, while words.size() counts the
        // different words there were to draw from.
        file.Summary = name + ": " + std::to_string(text.Units) + " words (drawn from " + std::to_string(words.size()) +
                       "), " + MinutesText(text.Seconds) + at;
        return file;
    }
    case LessonKind::Qsos: {
        qso::ScriptFiles scripts;
        // The values are passed by position, so their order must stay that of LessonQsoJob.
        const LessonQsoJob job{settings, request.PhraseClass,      allowed,          name,  request.QsoCount,
                               seconds,  request.ToleranceSeconds, request.Attempts, speeds};
        const LessonQsoResult result = MakeLessonQsos(job, scripts, random);
        if (!result.Error.empty()) {
            file.Error = result.Error + ".";
            return file;
        }
        file.Text = result.Text;
        file.Summary = name + ": " + std::to_string(result.Written) + " QSOs, " + MinutesText(result.Seconds) + at;
        return file;
    }
    }
    return file;
}

} // namespace taviq::lesson
