// SPDX-License-Identifier: GPL-3.0-or-later
#include "template_merge.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/input_file.h"
#include "written_tests/speed_details.h"

#include <functional>

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

// Merges one test set in memory by copying two templates and calling back for the blocks at each
// marker line. MergeTestSet runs mergeTemplate for the test sheet and then for the answer sheet,
// with the work files and the drawn choice positions shared between the two callbacks. A
// SheetTemplate that could not be read carries its error along, and the error surfaces only when a
// merge uses it.
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kMarker = '>';

using MarkerBlocks = std::function<std::string(std::string&)>;

// Copies the template into the sheet, the blocks in place of each marker line. Returns an
// error text; the sheet holds what was merged up to a failure.
[[nodiscard]] std::string mergeTemplate(std::string& sheet, const SheetTemplate& sheetTemplate,
                                        const MarkerBlocks& blocks) {
    if (!sheetTemplate.Bytes) {
        return "Could not open the template " + sheetTemplate.Path.string() + ": " + sheetTemplate.Error;
    }
    common::DosText text(*sheetTemplate.Bytes);
    while (!text.atEnd()) {
        const std::string line = text.readLine(kSheetLineLength);
        // Only the first character counts: ">> questions" is replaced whole, its text included,
        // while " > note" is copied as it is. The test for an empty line must come first, because
        // front() needs a character.
        if (line.empty() || line.front() != kMarker) {
            sheet += line;
            sheet += kLineEnd;
        } else if (std::string error = blocks(sheet); !error.empty()) {
            return error;
        }
    }
    return {};
}

} // namespace

TestFormat TestFormatOf(const settings::ProgramSettings& settings) {
    return {settings.FormatQuestionAnswer != 0, settings.FormatMultipleChoice != 0, settings.FormatFillBlanks != 0,
            settings.QsoOnAnswerSheets != 0};
}

SheetTemplate SheetTemplate::read(const fs::path& path) {
    common::BoundedRead read = common::ReadBoundedFile(path, common::kTextFileLimit);
    // A binary file chosen by mistake would be merged into pages of junk.
    if (read.bytes && common::LooksBinary(*read.bytes)) {
        // Without bytes mergeTemplate treats the template as unreadable, and this text completes
        // its message after the path and a colon.
        return {path, std::nullopt, "it is not a text file"};
    }
    return {path, std::move(read.bytes), std::move(read.error)};
}

std::string MergeTestSet(const SheetTemplate& testTemplate, const SheetTemplate& answerTemplate, char letter,
                         const settings::ProgramSettings& settings, const TestDirectory& directory,
                         common::Random& random, TestSetSheets& sheets) {
    const TestFormat format = TestFormatOf(settings);
    // Made anew for each set: the cached texts belong to one letter, and positions kept from
    // another set would be wrong for this one's key.
    TestWorkTexts files(directory.workFiles(letter));
    ChoicePositions positions;

    sheets = {};
    // The test sheet goes first because its blocks draw the answer places that the key then
    // prints. In the reverse order the test sheet would draw again and the key would no longer
    // match.
    if (std::string error = mergeTemplate(
            sheets.TestSheet, testTemplate,
            [&](std::string& sheet) { return WriteTestSheetBlocks(sheet, format, files, positions, random); });
        !error.empty()) {
        return error;
    }
    if (std::string error = mergeTemplate(
            sheets.AnswerSheet, answerTemplate,
            [&](std::string& sheet) { return WriteAnswerSheetBlocks(sheet, format, files, positions, random); });
        !error.empty()) {
        return error;
    }
    // Added after the template's last line, whether or not it has a marker. A code text that
    // cannot be opened gives a count and time of 0 here and does not fail the set, unlike one
    // needed by a block.
    if (settings.EmbedSpeedCodes != 0) {
        WriteSpeedDetails(sheets.AnswerSheet, files.codeText(), settings.CodeSpeed.Position,
                          settings.CharacterSpeed.Position, ExerciseMarksOf(settings));
    }
    return {};
}

} // namespace taviq::written_tests
