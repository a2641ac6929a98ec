#pragma once
// The merge of one test set into the user's templates: the test sheet and the answer sheet
// are the templates copied line by line, each marker line (a line that begins with '>')
// replaced by the blocks of the chosen test format; the answer sheet ends with the speed
// details while speed codes are embedded.

#include "common/random.h"
#include "settings/settings.h"
#include "written_tests/test_sheet_blocks.h"
#include "written_tests/test_work_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::written_tests {

// The format flags of the settings.
TestFormat TestFormatOf(const settings::ProgramSettings& settings);

// A template as read at the start of a run: its path, and its bytes unless it could not be opened.
struct SheetTemplate {
    std::filesystem::path Path;
    std::optional<std::string> Bytes;

    static SheetTemplate read(const std::filesystem::path& path);
};

// Writes BASE+L.TST and BASE+L.ANS in the run's directory from the work files of the letter.
// Returns an error text, empty when both sheets were written completely. A sheet cut short
// by a missing template or work file keeps what was written before the failure, so it
// never passes for a complete one; the answer sheet is not written after a failed test sheet.
std::string MergeTestSet(const SheetTemplate& testTemplate, const SheetTemplate& answerTemplate,
                         std::string_view testBaseName, char letter, const settings::ProgramSettings& settings,
                         const TestDirectory& directory, common::Random& random);

} // namespace taviq::written_tests
