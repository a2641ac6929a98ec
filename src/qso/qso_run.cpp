// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso_run.h"

#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/file_save.h"
#include "qso/qso_expander.h"
#include "script/script_model.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace taviq::qso {

namespace {

// What became of the QSO file when nothing took its place: "the QSO file X was kept", or,
// when there is none, "no QSO file was written to X"; capitalised to begin a sentence.
std::string QsoFileFate(const std::filesystem::path& qsoFile, bool sentence) {
    // The link itself is looked at, so a QSO file that is a dangling link still counts as there.
    // With the error code passed in, nothing is thrown; a status that fails for a reason other
    // than a missing path is not not_found, and so also counts as there.
    std::error_code error;
    const bool there = std::filesystem::symlink_status(common::FindFileAnyCase(qsoFile), error).type() !=
                       std::filesystem::file_type::not_found;
    if (there) {
        return std::string(sentence ? "The" : "the") + " QSO file " + qsoFile.string() + " was kept";
    }
    return std::string(sentence ? "No" : "no") + " QSO file was written to " + qsoFile.string();
}

} // namespace

std::string MissingPromptText(const std::string& numberText, const common::CharSet& missingSet) {
    std::string text = "Characters missing from QSO number " + numberText.substr(0, 4) + ":";
    // Characters outside the range from '!' to '_' are not asked for, so a space or a lower-case
    // letter would not be named.
    for (char c : missingSet.members('!', '_')) {
        text += "  ";
        text += c;
    }
    return text;
}

namespace {

// One attempt's QSO, drawn from the scripts and expanded into the attempt model; `missing`
// starts as the characters to check for and ends as those the QSO lacks.
void DrawAttempt(const QsoJob& job, const script::PhraseScript& phrases, const script::TopicsScript& topics,
                 ScriptFiles& scripts, bool textOnly, common::CharSet& missing, common::Random& random) {
    // The model belongs to the scripts object. What is drawn here stays in it for WriteAttempt,
    // until the next attempt draws into the same model.
    AttemptModel& model = scripts.model();
    if (textOnly) {
        // Both branches draw the sections first, then the topics, and expand last. The order of
        // the Random calls decides the text, so moving one of them would change the QSO a given
        // seed leads to.
        phrases.drawOrder(job.phraseClass, random, model.order);
        topics.drawValues(random, model.topics);
        ExpandQsoText(model.order, phrases, topics, model.topics, scripts.lines(), missing, random, model.text);
    } else {
        phrases.drawSections(job.phraseClass, random, model.sections, model.parsed);
        topics.draw(random, model.topics);
        ExpandQso(model.sections, model.parsed, phrases, topics, model.topics, scripts.lines(), job.testLetter,
                  job.testFiles != nullptr, missing, random);
    }
}

// Writes an attempt's QSO: its text alone, or its sections with their test objects.
void WriteAttempt(const QsoJob& job, const AttemptModel& model, bool textOnly, OutputWriter& out) {
    // textOnly must be the value DrawAttempt was given: each branch there fills a different part
    // of the model, model.text or model.sections, and the other part does not hold this attempt.
    if (textOnly) {
        WriteQsoText(model.text, out);
    } else {
        WriteQso(model.sections, out, job.testFiles);
    }
}

// The phrase and topics files of an attempt; false, with the user told why, when one of them
// cannot be read.
bool OpenScripts(ScriptFiles& scripts, const settings::ProgramSettings& s, const QsoRunUi& ui,
                 const script::PhraseScript*& phrases, const script::TopicsScript*& topics) {
    scripts.look();
    phrases = scripts.phrases(s.Phrases);
    // The first failure ends the opening, so the user gets one message even when both files are
    // unreadable. Callers must not use either pointer after false, as phrases may already be set
    // when topics is null.
    if (!phrases) {
        ui.owner.showError(ScriptFailureText(kCouldNotOpenPhrases, scripts.failure()));
        return false;
    }
    topics = scripts.topics(s.Topics);
    if (!topics) {
        ui.owner.showError(ScriptFailureText(kCouldNotOpenTopics, scripts.failure()));
        return false;
    }
    return true;
}

// What the user chose when told which characters an attempt lacks.
struct MissingChoice {
    // With all three left false, nothing is written and no new attempt is made. That is the result
    // of a closed prompt, and also of Abort, which is told apart by state.AbortRun.
    bool write = false;
    bool retry = false;
    bool ignore = false;
};

// Retry and Ignore concern this QSO alone and go into the returned choice. Abort goes into the
// state instead, because RunQsoGeneration must see it to stop the remaining QSOs.
MissingChoice AskAboutMissing(const std::string& numberText, const common::CharSet& missing, const QsoRunUi& ui,
                              QsoState& state) {
    MissingChoice choice;
    switch (ui.prompt.ask(MissingPromptText(numberText, missing))) {
    case MissingPrompt::Abort:
        state.AbortRun = true;
        break;
    case MissingPrompt::Retry:
        choice.retry = true;
        break;
    case MissingPrompt::Ignore:
        choice.write = true;
        choice.ignore = true;
        break;
    default:
        break;
    }
    return choice;
}

} // namespace

bool AttemptsUsedUp(const QsoState& state, const settings::ProgramSettings& settings) {
    // With 11 attempts allowed, the tenth failure still leaves one attempt and the eleventh uses
    // them up.
    return state.FailedAttempts >= settings.QsoAttempts;
}

std::string CouldNotGenerateText(const std::string& which, const QsoState& state) {
    // A character that every attempt lacked is the most telling cause, so those are named alone
    // when there are some. Otherwise no single character explains the failures, and all that were
    // lacking at least once are listed.
    const bool every = !state.MissingEvery.empty();
    std::string text = kCouldNotGenerate + which + ": " + (every ? "none of its " : "each of its ") +
                       std::to_string(state.FailedAttempts) + (every ? " attempts held" : " attempts lacked some of");
    for (const char c : (every ? state.MissingEvery : state.MissingSome).members('!', '_')) {
        text += ' ';
        text += c;
    }
    return text + ", which Character Checking requires of every QSO.";
}

QsoOutcome ProduceQso(const QsoJob& job, QsoState& state, OutputWriter& out, const QsoRunUi& ui,
                      common::Random& random) {
    const settings::ProgramSettings& s = job.settings;
    const bool replace = s.MissingReplaceQso != 0;
    const bool showMessage = s.MissingShowMessage != 0;
    const bool insertWarning = s.MissingInsertWarning != 0;
    // Having none of the actions set must count as taking no action. FailedAttempts rises under
    // replace alone, so a QSO with characters lacking would otherwise meet no condition that ends
    // the loop.
    const bool noAction = s.MissingNoAction != 0 || !(replace || showMessage || insertWarning);

    std::string numberText = job.number;
    bool written = false;
    for (;;) {
        MissingChoice choice;
        state.AbortRun = false;
        random.seed();

        // Without the run's scripts, each attempt reads and parses the files afresh.
        std::optional<ScriptFiles> ownScripts;
        // ownScripts lasts for one pass of the loop. The script pointers and the model reached
        // through it must not be kept for the next pass.
        ScriptFiles& scripts = job.scripts ? *job.scripts : ownScripts.emplace();
        const script::PhraseScript* phraseFile = nullptr;
        const script::TopicsScript* topicsFile = nullptr;
        if (!OpenScripts(scripts, s, ui, phraseFile, topicsFile)) {
            return QsoOutcome::ScriptNotOpened;
        }
        // A QSO of which only the text is written needs no objects for its sections.
        const bool textOnly = !job.testLetter && !job.testFiles;
        // A fresh copy for each attempt, since the expansion takes characters out of it. With no
        // required characters it is empty from the start, and the first attempt counts as
        // complete.
        common::CharSet missing = s.CheckCharacters;
        DrawAttempt(job, *phraseFile, *topicsFile, scripts, textOnly, missing, random);
        // The end of the QSO is kept apart from its text so that the warning about missing
        // characters can be put between the two.
        auto writeQso = [&] { WriteAttempt(job, scripts.model(), textOnly, out); };
        auto writeQsoWithEnd = [&] {
            writeQso();
            WriteQsoEnd(out);
        };

        if (replace) {
            if (missing.empty()) {
                writeQsoWithEnd();
                written = true;
                // Earlier failures may have left an attempt suffix, so the plain number is
                // restored for the display.
                numberText = job.number;
            } else {
                ++state.FailedAttempts;
                // The first failure overwrites both sets. The state is shared by the QSOs of a run
                // and only FailedAttempts is reset between them, so the sets may still hold
                // characters of an earlier QSO.
                if (state.FailedAttempts == 1) {
                    state.MissingEvery = missing;
                    state.MissingSome = missing;
                } else {
                    // MissingEvery becomes its intersection with missing, by way of the characters
                    // this attempt did hold. If the first attempt lacked K and Q and the second
                    // lacks Q and Z, held is K, MissingEvery shrinks to Q and MissingSome grows to
                    // K, Q and Z.
                    common::CharSet held = state.MissingEvery;
                    held.eraseAll(missing);
                    state.MissingEvery.eraseAll(held);
                    state.MissingSome.insertAll(missing.members());
                }
                // After the second failure of QSO 3 the display shows "3[2]".
                numberText = job.number + "[" + std::to_string(state.FailedAttempts) + "]";
            }
            ui.display.showNumber(numberText);
        }
        if (showMessage) {
            // A complete QSO is written without asking. Its retry stays false, which also ends the
            // loop below.
            choice = missing.empty() ? MissingChoice{.write = true} : AskAboutMissing(numberText, missing, ui, state);
            if (choice.write) {
                writeQsoWithEnd();
                written = true;
            }
        }
        if (noAction) {
            writeQsoWithEnd();
            written = true;
        }
        if (insertWarning) {
            writeQso();
            if (!missing.empty()) {
                WriteMissingWarning(missing, out);
            }
            WriteQsoEnd(out);
            written = true;
        }

        if (showMessage) {
            // Retry is the one answer that leads to another attempt. The limit on failed attempts
            // is not consulted here, so the user may retry as often as wanted.
            if (state.AbortRun || choice.ignore || !choice.retry) {
                break;
            }
        } else if (insertWarning || noAction || AttemptsUsedUp(state, s) || missing.empty()) {
            // Another attempt follows only when replacing, with characters still lacking and
            // attempts left.
            break;
        }
    }
    // This tells that the QSO was handed to out, not that the output took it. A failed write is
    // found by the caller through out.failed().
    return written ? QsoOutcome::Written : QsoOutcome::NotWritten;
}

QsoRunResult RunQsoGeneration(const settings::ProgramSettings& settings, int count, int phraseClass, OutputWriter& out,
                              const QsoRunUi& ui, QsoCounter& counter, common::Random& random) {
    QsoRunResult result;
    if (settings.EmbedSpeedCodes == 1) {
        WriteSpeedLine(out, settings);
    }
    QsoState state;
    // Kept outside the loop and passed in each job, so that ProduceQso does not make its own
    // scripts for every attempt.
    ScriptFiles scripts;
    for (int i = 1; i <= count; ++i) {
        counter.moveTo(i);
        const QsoJob job{settings, phraseClass, std::to_string(i), std::nullopt, nullptr, &scripts};
        ui.display.showNumber(job.number);
        // The limit applies to each QSO by itself. Without this reset, failures of earlier QSOs
        // would add up and end the run too soon.
        state.FailedAttempts = 0;
        switch (ProduceQso(job, state, out, ui, random)) {
        case QsoOutcome::Written:
            ++result.written;
            break;
        case QsoOutcome::ScriptNotOpened:
            result.scriptMissing = true;
            break;
        case QsoOutcome::NotWritten:
            break;
        }
        // Under replacement, a QSO that succeeds after ten failures leaves the count at 10 of 11
        // and the run goes on; reaching the limit means that it was not written.
        if (AttemptsUsedUp(state, settings) || state.AbortRun || out.failed()) {
            if (AttemptsUsedUp(state, settings)) {
                ui.owner.showError(CouldNotGenerateText("number " + job.number, state));
            }
            break;
        }
    }
    result.failed = AttemptsUsedUp(state, settings);
    result.aborted = state.AbortRun;
    return result;
}

QsoRunResult RunQsoGeneration(const settings::ProgramSettings& settings, int count, int phraseClass,
                              const std::filesystem::path& tempFile, const QsoRunUi& ui, QsoCounter& counter,
                              common::Random& random) {
    // The QSO file is what the user knows: every error says what became of it.
    const std::string kept = ". " + QsoFileFate(settings.QSOFilename, true) + ".";
    FileWriter out;
    if (std::string error = out.create(common::FindFileAnyCase(tempFile)); !error.empty()) {
        // The run writes to the temporary file alone, so the fate of the QSO file worked out
        // beforehand still holds in both error messages.
        ui.owner.showError(error + kept);
        QsoRunResult result;
        result.outputError = error;
        return result;
    }
    QsoRunResult result = RunQsoGeneration(settings, count, phraseClass, out, ui, counter, random);
    // Closing is checked even after a run that stopped early. The error goes into outputError,
    // which makes canCommit false and keeps an incomplete file from replacing the QSO file.
    if (std::string error = out.close(true); !error.empty()) {
        result.outputError = error;
        ui.owner.showError(error + kept);
    }
    return result;
}

std::string CommitQsoFile(const std::filesystem::path& temporaryFile, const std::filesystem::path& qsoFile) {
    const std::filesystem::path tempFile = common::FindFileAnyCase(temporaryFile);
    // Added where saving the QSO file fails, so that the user knows the new QSOs can still be
    // found. When the temporary file itself cannot be read, the message tells the fate of the QSO
    // file instead.
    const std::string keptIn = ". The new QSOs are kept in " + tempFile.string() + ".";
    common::FileSave save(common::FindFileAnyCase(qsoFile), "QSO file", common::LinkPolicy::WriteTarget,
                          common::SpecialFiles::WriteThroughWithoutWaiting);
    if (std::string error = save.open(); !error.empty()) {
        return error + keptIn;
    }
    // O_NOFOLLOW makes the open fail if the temporary file's name is a link, so the QSOs are not
    // taken from some other file.
    const int fd = ::open(tempFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        save.cancel();
        return "Could not read " + tempFile.string() + ": " + std::strerror(errno) + ". " + QsoFileFate(qsoFile, true) +
               ".";
    }
    // On one file system the finished file itself is renamed into place; elsewhere, or into
    // a device, its bytes are copied through the save.
    if (save.adopt(fd, tempFile)) {
        ::close(fd);
        // No commit or deletion follows: the temporary file has itself become the QSO file, and
        // its old name is gone.
        return {};
    }
    std::string readError;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any bytes arrived; this is no failure, and the same
        // read is made again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // The text is taken at once because later calls, such as close, may change errno.
            readError = std::strerror(errno);
        }
        // The test for n <= 0 comes first, so a negative n is not turned into a huge length. A
        // failed write sets no text here; the result then rests on what commit returns.
        if (n <= 0 || !save.write(std::string_view(buffer, static_cast<std::size_t>(n)))) {
            break;
        }
    }
    ::close(fd);
    // This must come before the commit, or a partly copied file could take the place of the old
    // QSO file.
    if (!readError.empty()) {
        save.cancel();
        return "Could not read " + tempFile.string() + ": " + readError + ". " + QsoFileFate(qsoFile, true) + ".";
    }
    if (std::string error = save.commit(); !error.empty()) {
        return error + keptIn;
    }
    // Deleted only once the commit has succeeded, as until then this may be the sole complete copy
    // of the new QSOs.
    common::DeleteFile(tempFile);
    return {};
}

std::string QsoFileKeptText(const std::filesystem::path& qsoFile) {
    return "No QSO was generated; " + QsoFileFate(qsoFile, false) + ".";
}

} // namespace taviq::qso
