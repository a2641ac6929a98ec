// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The merge of one test set into the user's templates: the test sheet and the answer sheet
// are the templates copied line by line, each marker line (a line that begins with '>')
// replaced by the blocks of the chosen test format; the answer sheet ends with the speed
// details while speed codes are embedded.

#include "common/random.h"
#include "settings/settings.h"
#include "written_tests/sheet_blocks.h"
#include "written_tests/work_files.h"

#include <filesystem>
#include <optional>
#include <string>

namespace taviq::written_tests {

// The format flags of the settings.
TestFormat TestFormatOf(const settings::ProgramSettings& settings);

// A template as read at the start of a run: its path, and its bytes unless it could not be
// opened (a FIFO or a file over 256 MB is not), with the reason.
struct SheetTemplate {
    std::filesystem::path Path;
    std::optional<std::string> Bytes;
    std::string Error;

    static SheetTemplate read(const std::filesystem::path& path);
};

// The two sheets of one test set, merged in memory.
struct TestSetSheets {
    std::string TestSheet;
    std::string AnswerSheet;
};

// Merges the test sheet and the answer sheet of the letter from its work files into sheets.
// Returns an error text, empty when both sheets were merged completely: a missing template
// or work file fails the set, and nothing of it is written.
[[nodiscard]] std::string MergeTestSet(const SheetTemplate& testTemplate, const SheetTemplate& answerTemplate,
                                       char letter, const settings::ProgramSettings& settings,
                                       const TestDirectory& directory, common::Random& random, TestSetSheets& sheets);

} // namespace taviq::written_tests
