// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_qsos.h"

#include "lesson.h"
#include "lesson_material.h"
#include "qso/output_writer.h"
#include "qso/qso_run.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace taviq::lesson {

namespace {

// The run's user side when nobody is asked: errors are kept for the result.
class QuietUi final : public qso::MessageOwner, public qso::MissingPrompt, public qso::NumberDisplay {
public:
    void showError(const std::string& text) override { error = text; }
    int ask(const std::string&) override { return Ignore; }
    void showNumber(const std::string&) override {}

    std::string error;
};

} // namespace

LessonQsoResult MakeLessonQsos(const LessonQsoJob& job, qso::ScriptFiles& scripts, common::Random& random) {
    // The lesson decides what a QSO may hold; the characters a QSO must hold do not apply.
    settings::ProgramSettings settings = job.settings;
    settings.MissingNoAction = 1;
    settings.MissingReplaceQso = settings.MissingShowMessage = settings.MissingInsertWarning = 0;

    LessonQsoResult result;
    result.Text = SpeedLineText(job.speeds);
    const int sampleRate = job.settings.SampleRate;
    const bool timed = job.seconds > 0;
    const double latest = job.seconds + job.toleranceSeconds;
    QuietUi ui;
    const qso::QsoRunUi runUi{ui, ui, ui};
    // The shortest QSO met so far: a QSO is taken only when it ends the set within the
    // tolerance or leaves room for one more, so that the set is not left short for good.
    double shortest = latest;
    common::CharSet outside;
    std::string scriptError;
    auto attempt = [&](const std::string& number) -> std::optional<std::string> {
        qso::StringWriter out;
        qso::QsoState state;
        const qso::QsoJob qsoJob{settings, job.phraseClass, number, std::nullopt, nullptr, &scripts};
        if (qso::ProduceQso(qsoJob, state, out, runUi, random) == qso::QsoOutcome::ScriptNotOpened) {
            scriptError = ui.error;
            return std::nullopt;
        }
        const std::vector<OutsideCharacter> found = OutsideCharacters(out.bytes(), job.allowed);
        for (const OutsideCharacter& o : found) {
            outside.insert(o.Character);
        }
        if (!found.empty()) {
            return std::nullopt;
        }
        return out.bytes();
    };

    // The set before each QSO taken, so that a set that cannot be ended gives back its last
    // QSO and tries another in its place, as often as a QSO may be attempted.
    std::vector<std::pair<std::string, double>> before;
    int stepsBack = 0;
    for (int number = 1;; ++number) {
        if (timed ? result.Seconds >= job.seconds - job.toleranceSeconds : result.Written >= job.count) {
            break;
        }
        outside.clear();
        int tooLong = 0;
        bool made = false;
        for (int tries = 0; tries < job.attempts && !made; ++tries) {
            const std::optional<std::string> qso = attempt(std::to_string(number));
            if (!scriptError.empty()) {
                result.Error = scriptError;
                return result;
            }
            if (!qso) {
                continue;
            }
            const std::string text = result.Text + *qso;
            const double seconds = TextSeconds(text, job.speeds, sampleRate);
            if (timed) {
                const double before =
                    result.Written == 0 ? TextSeconds(result.Text, job.speeds, sampleRate) : result.Seconds;
                shortest = std::min(shortest, seconds - before);
                const bool ends = seconds >= job.seconds - job.toleranceSeconds;
                if (seconds > latest || (!ends && seconds + shortest > latest)) {
                    ++tooLong;
                    continue;
                }
            }
            before.emplace_back(result.Text, result.Seconds);
            result.Text = text;
            result.Seconds = seconds;
            ++result.Written;
            made = true;
        }
        if (!made && tooLong > 0 && !before.empty() && stepsBack < job.attempts) {
            ++stepsBack;
            std::tie(result.Text, result.Seconds) = before.back();
            before.pop_back();
            --result.Written;
            number -= 2;
            continue;
        }
        if (!made) {
            std::string why = "QSO " + std::to_string(number) + " could not be made in the characters of " +
                              job.lessonName + " in " + std::to_string(job.attempts) + " attempts";
            if (!outside.empty()) {
                why += ": " + std::to_string(job.attempts - tooLong) + " held characters outside the lesson (" +
                       SpacedCharacters(outside.members()) + ")";
            }
            if (tooLong > 0) {
                why += std::string(outside.empty() ? ": " : "; ") + std::to_string(tooLong) +
                       " would not let the set end within " + MinutesText(job.toleranceSeconds) + " of " +
                       MinutesText(job.seconds) + " (it lasts " + MinutesText(result.Seconds) + " before it)";
            }
            result.Error = why;
            return result;
        }
    }
    return result;
}

} // namespace taviq::lesson
