#pragma once
// The merge of one test set into the user's templates: the test sheet and the answer sheet
// are the templates copied line by line, each marker line (a line that begins with '>')
// replaced by the blocks of the chosen test format; the answer sheet ends with the speed
// details while speed codes are embedded.

#include "common/random.h"
#include "shell/settings.h"
#include "written_tests/test_sheet_blocks.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::written_tests {

// The format flags of the settings.
TestFormat TestFormatOf(const shell::ProgramSettings& settings);

// Writes BASE+L.TST and BASE+L.ANS in the directory from the work files of the letter.
// Returns an error text, empty when both sheets were written completely. A sheet cut short
// by a missing template or work file keeps what was written before the failure, so it
// never passes for a complete one; the answer sheet is not written after a failed test sheet.
std::string MergeTestSet(const std::filesystem::path& testTemplate, const std::filesystem::path& answerTemplate,
                         std::string_view testBaseName, char letter, const shell::ProgramSettings& settings,
                         const std::filesystem::path& directory, common::Random& random);

// Replaces the file with the bytes: they go to a temporary file beside it, which is renamed
// over it once complete, so a failed write leaves the old file as it was. The data is not
// forced to disk: a run writes dozens of small files that it can make again.
std::string WriteGeneratedFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace taviq::written_tests
