#include "qso_run.h"

#include "common/dos_text.h"
#include "common/file_ops.h"
#include "qso/qso_expander.h"
#include "script/script_model.h"

namespace taviq::qso {

namespace {

void writeQsoWithEnd(const QsoJob& job, const script::PhraseList& sections, OutputWriter& out) {
    WriteQso(sections, out, job.testFiles);
    WriteQsoEnd(out);
}

} // namespace

std::string MissingPromptText(const std::string& numberText, const common::CharSet& missingSet) {
    std::string text = "Characters missing from QSO number " + numberText.substr(0, 4) + ":";
    for (char c : missingSet.members('!', '_')) {
        text += "  ";
        text += c;
    }
    return text;
}

QsoOutcome ProduceQso(const QsoJob& job, QsoState& state, OutputWriter& out, const QsoRunUi& ui,
                      common::Random& random) {
    const settings::ProgramSettings& s = job.settings;
    const bool replace = s.MissingReplaceQso != 0;
    const bool showMessage = s.MissingShowMessage != 0;
    const bool insertWarning = s.MissingInsertWarning != 0;
    const bool noAction = s.MissingNoAction != 0 || !(replace || showMessage || insertWarning);

    ScriptFiles ownScripts;
    ScriptFiles& scripts = job.scripts ? *job.scripts : ownScripts;
    std::string numberText = job.number;
    bool written = false;
    for (;;) {
        bool retryChosen = false;
        bool ignoreChosen = false;
        state.AbortRun = false;
        random.seed();

        auto phraseFile = scripts.open(s.Phrases);
        if (!phraseFile) {
            ui.owner.showError(kCouldNotOpenPhrases);
            return QsoOutcome::ScriptNotOpened;
        }
        auto topicsFile = scripts.open(s.Topics);
        if (!topicsFile) {
            ui.owner.showError(kCouldNotOpenTopics);
            return QsoOutcome::ScriptNotOpened;
        }
        script::PhraseList sections = script::LoadPhraseSections(*phraseFile, job.phraseClass, random);
        const script::TopicList topics = script::LoadTopics(*topicsFile, random);
        common::CharSet missing = s.CheckCharacters;
        ExpandQso(sections, topics, *phraseFile, job.testLetter, missing, random);

        if (replace) {
            if (missing.empty()) {
                writeQsoWithEnd(job, sections, out);
                written = true;
                numberText = job.number;
            } else {
                ++state.FailedAttempts;
                numberText = job.number + "[" + static_cast<char>('0' + state.FailedAttempts) + "]";
            }
            ui.display.showNumber(numberText);
        }
        if (showMessage) {
            if (missing.empty()) {
                writeQsoWithEnd(job, sections, out);
                written = true;
            } else {
                switch (ui.prompt.ask(MissingPromptText(numberText, missing))) {
                case MissingPrompt::Abort:
                    state.AbortRun = true;
                    break;
                case MissingPrompt::Retry:
                    retryChosen = true;
                    break;
                case MissingPrompt::Ignore:
                    writeQsoWithEnd(job, sections, out);
                    written = true;
                    ignoreChosen = true;
                    break;
                default:
                    break;
                }
            }
        }
        if (noAction) {
            writeQsoWithEnd(job, sections, out);
            written = true;
        }
        if (insertWarning) {
            WriteQso(sections, out, job.testFiles);
            if (!missing.empty()) {
                WriteMissingWarning(missing, out);
            }
            WriteQsoEnd(out);
            written = true;
        }

        if (showMessage) {
            if (state.AbortRun || ignoreChosen || !retryChosen) {
                break;
            }
        } else if (insertWarning || noAction) {
            break;
        } else if (state.FailedAttempts > kMaxFailedAttempts || missing.empty()) {
            break;
        }
    }
    return written ? QsoOutcome::Written : QsoOutcome::NotWritten;
}

QsoRunResult RunQsoGeneration(const settings::ProgramSettings& settings, int count, int phraseClass, OutputWriter& out,
                              const QsoRunUi& ui, QsoCounter& counter, common::Random& random) {
    QsoRunResult result;
    if (settings.EmbedSpeedCodes == 1) {
        WriteSpeedLine(out, settings);
    }
    QsoState state;
    ScriptFiles scripts;
    for (int i = 1; i <= count; ++i) {
        counter.moveTo(i);
        const QsoJob job{settings, phraseClass, std::to_string(i), std::nullopt, nullptr, &scripts};
        ui.display.showNumber(job.number);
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
        if (state.FailedAttempts > kMaxFailedAttempts || state.AbortRun) {
            break;
        }
    }
    result.failed = state.FailedAttempts > kMaxFailedAttempts;
    result.aborted = state.AbortRun;
    if (result.failed) {
        ui.owner.showError(kCouldNotGenerate);
    }
    return result;
}

QsoRunResult RunQsoGeneration(const settings::ProgramSettings& settings, int count, int phraseClass,
                              const std::filesystem::path& tempFile, const QsoRunUi& ui, QsoCounter& counter,
                              common::Random& random) {
    FileWriter out;
    if (std::string error = out.create(common::FindFileAnyCase(tempFile)); !error.empty()) {
        ui.owner.showError(error);
        QsoRunResult result;
        result.outputError = error;
        return result;
    }
    QsoRunResult result = RunQsoGeneration(settings, count, phraseClass, out, ui, counter, random);
    if (std::string error = out.close(true); !error.empty()) {
        result.outputError = error;
        ui.owner.showError(error);
    }
    return result;
}

std::string CommitQsoFile(const std::filesystem::path& temporaryFile, const std::filesystem::path& qsoFile) {
    const std::filesystem::path tempFile = common::FindFileAnyCase(temporaryFile);
    const std::filesystem::path target = common::FindFileAnyCase(qsoFile);
    if (common::ReplaceFile(tempFile, target).empty()) {
        return {};
    }
    // A rename cannot cross file systems: copy the text beside the QSO file, then rename.
    const auto bytes = common::readFileBytes(tempFile);
    if (!bytes) {
        return "Could not read " + tempFile.string() + "; " + target.string() + " is unchanged.";
    }
    if (std::string error = common::WriteFileAtomic(target, *bytes); !error.empty()) {
        return error + ". The new QSOs are kept in " + tempFile.string() + ".";
    }
    common::DeleteFile(tempFile);
    return {};
}

} // namespace taviq::qso
