// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test sheet template (.TPL) and the answer sheet template (.TPA) that share a directory
// and a name, their default contents, and what the Templates command does once the user
// has chosen a file.

#include "script/script_files.h"
#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::written_tests {

inline constexpr std::string_view kCreateTemplatesQuestion = "These template files do not exist, create them ?";

// Makes the test sheet template path full (against the current directory) and sets both
// template paths to its directory and name with ".TPL" and ".TPA", whatever extension the
// user chose; existing files are named as they are spelt on disk. Returns the name part,
// from which the test sets take their base name.
std::string DeriveTemplatePaths(settings::ProgramSettings& settings, const std::filesystem::path& currentDirectory);

std::string DefaultTestTemplateText();
std::string DefaultAnswerTemplateText();

// Create the default template at the path; an error text, empty on success.
[[nodiscard]] std::string WriteDefaultTestTemplate(const std::filesystem::path& path);
[[nodiscard]] std::string WriteDefaultAnswerTemplate(const std::filesystem::path& path);

// The Templates command after its file dialog. A test sheet template that does not exist
// is created with the default text once the user agrees (declining changes nothing); then
// both template paths are derived from the choice and a missing answer sheet template is
// created without asking. Existing templates are never overwritten.
script::FileChoiceOutcome SelectTemplateFiles(settings::ProgramSettings& settings, const std::filesystem::path& chosen,
                                              const std::filesystem::path& currentDirectory,
                                              script::FileCreationQuestion& question);

} // namespace taviq::written_tests
