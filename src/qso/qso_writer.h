// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of a QSO file: each section's text with one line break where it passes 80
// columns, "@" parts on lines of their own, the warning line for missing characters, the
// empty line that ends each QSO, and the speed line read by the Zembrit Morse sender.
// In test mode the QSO also yields the two work files of its test letter: L.TMQ, the text
// with the answers blanked out, and L.TML, one line of answers per answering section.

#include "common/char_set.h"
#include "qso/output_writer.h"
#include "qso/qso_text.h"
#include "script/script_model.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::settings {
struct ProgramSettings;
}

namespace taviq::qso {

inline constexpr int kLineWidth = 80;

// Writes the text, breaking it at most once: in front of its first "@" (which then ends
// with CR LF and sets the column to 0), and, when it would pass column 80, at the last blank
// at or before the 80th column (hard at that column when there is none). column carries the
// current column from one section to the next.
void WriteWrapped(std::string_view text, OutputWriter& out, int& column);

// The work files of one test, made in a given folder. error holds the first failure.
struct TestWorkFiles {
    std::filesystem::path questionList; // L.TML
    std::filesystem::path blankedText;  // L.TMQ
    std::string error;
};

// The text of every section in list order, without a final line end; in test mode also
// the work files, created anew.
void WriteQso(const script::PhraseList& sections, OutputWriter& out, TestWorkFiles* testFiles);

// The same for a QSO held as text only.
void WriteQsoText(const QsoText& qso, OutputWriter& out);

// CR LF, "@Not in this QSO: ", each missing character from "!" to "_" followed by a blank, CR LF.
void WriteMissingWarning(const common::CharSet& missingSet, OutputWriter& out);

// CR LF CR LF: ends the last line and leaves one empty line.
void WriteQsoEnd(OutputWriter& out);

// "@" character speed "," code speed CR LF, as in @18,10.
void WriteSpeedLine(OutputWriter& out, const settings::ProgramSettings& settings);

} // namespace taviq::qso
