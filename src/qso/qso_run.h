// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A QSO generation run: QSOs made one after the other by ProduceQso, each checked for the
// required characters and kept, marked, asked about or replaced as the missing-character
// action says, written to a temporary file that CommitQsoFile then puts in place of the
// QSO file. Test generation makes its code texts with the same ProduceQso.

#include "common/random.h"
#include "qso/output_writer.h"
#include "qso/qso_run_scripts.h"
#include "qso/qso_run_ui.h"
#include "qso/qso_writer.h"
#include "settings/settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace taviq::qso {

inline const std::string kTemporaryQsoFile = "QSO.TMP";
inline const std::string kCouldNotGenerate = "Could not generate a QSO ";
inline const std::string kCouldNotOpenPhrases = "Could not open file *.PHR script file";
inline const std::string kCouldNotOpenTopics = "Could not open file *.TOP script file";

// One of the two texts above followed by the reader's refusal, which names the file and why:
// "Could not open file *.PHR script file: Could not read TAVIQ.PHR: it is a folder".
inline std::string ScriptFailureText(const std::string& text, const std::string& refusal) {
    return text + ": " + refusal;
}

// The state of one QSO, kept by the caller across the calls of ProduceQso.
struct QsoState {
    std::int16_t FailedAttempts = 0; // set to 0 before each QSO
    bool AbortRun = false;           // Abort was chosen in the prompt
    // The required characters that every failed attempt at this QSO lacked, and those that
    // at least one lacked: what the message of a run that gives up names.
    common::CharSet MissingEvery;
    common::CharSet MissingSome;
};

// Whether the failed attempts at one QSO have used up those the settings allow (QsoAttempts,
// 11 by default): the run then gives up.
bool AttemptsUsedUp(const QsoState& state, const settings::ProgramSettings& settings);

// kCouldNotGenerate with which QSO and why: "Could not generate a QSO number 3: none of its
// 11 attempts held K Q, which Character Checking requires of every QSO." `which` is
// "number 3" or "for test C".
std::string CouldNotGenerateText(const std::string& which, const QsoState& state);

// One QSO to make.
struct QsoJob {
    // Phrases and Topics, CheckCharacters and the four missing-character actions.
    const settings::ProgramSettings& settings;
    int phraseClass = 9;
    std::string number;                 // as the number display shows it: "3"
    std::optional<char> testLetter;     // test mode, with the work files below
    TestWorkFiles* testFiles = nullptr; // for test mode
    ScriptFiles* scripts = nullptr;     // kept across the QSOs of a run; none: read afresh
};

enum class QsoOutcome {
    Written,         // the QSO, with its end, is in the output
    NotWritten,      // replaced too often, aborted, retried out, or the prompt closed
    ScriptNotOpened, // a script file could not be opened; the message was shown
};

// Makes one QSO, with as many attempts as the action asks for, and writes it to out, or not.
// With none of the four actions set (a hand-edited settings file), the QSO is written as
// with "Take no action.", instead of being attempted for ever.
QsoOutcome ProduceQso(const QsoJob& job, QsoState& state, OutputWriter& out, const QsoRunUi& ui,
                      common::Random& random);

// The text of the characters-missing prompt: "Characters missing from QSO number 3:  K  Q".
std::string MissingPromptText(const std::string& numberText, const common::CharSet& missingSet);

struct QsoRunResult {
    int written = 0;      // QSOs written
    bool failed = false;  // the failed attempts at one QSO ended the run
    bool aborted = false; // Abort in the prompt ended the run
    bool scriptMissing = false;
    std::string outputError; // the temporary file could not be written (also shown)

    // Whether the temporary file is complete and holds a QSO, so that it may be put in place
    // of the QSO file: a run that wrote none keeps the QSO file as it was.
    bool canCommit() const { return outputError.empty() && written > 0; }
};

// Writes count QSOs of the class to out, headed by the speed line when speed codes are
// embedded. Stops when the failed attempts at one QSO use up those allowed, when Abort is
// chosen, or at the first write that fails (a full disk).
QsoRunResult RunQsoGeneration(const settings::ProgramSettings& settings, int count, int phraseClass, OutputWriter& out,
                              const QsoRunUi& ui, QsoCounter& counter, common::Random& random);

// The same into tempFile (normally QSO.TMP in the current folder), created anew and never
// through a link; a file that cannot be created or written completely is reported.
QsoRunResult RunQsoGeneration(const settings::ProgramSettings& settings, int count, int phraseClass,
                              const std::filesystem::path& tempFile, const QsoRunUi& ui, QsoCounter& counter,
                              common::Random& random);

// Puts tempFile in place of the QSO file in one step: the old QSO file stays intact until
// the new one is complete, also across file systems. A QSO file that is a link is replaced
// at its target; a device or FIFO is written through; a read-only one is never replaced.
// The caller sets SettingsChanged. Returns an error text for the user, empty on success;
// on failure tempFile is kept.
[[nodiscard]] std::string CommitQsoFile(const std::filesystem::path& tempFile, const std::filesystem::path& qsoFile);

// "No QSO was generated; the QSO file X was kept." (or that no QSO file was written to X)
std::string QsoFileKeptText(const std::filesystem::path& qsoFile);

} // namespace taviq::qso
