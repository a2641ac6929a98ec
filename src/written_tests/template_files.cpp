// SPDX-License-Identifier: GPL-3.0-or-later
#include "template_files.h"

#include "common/file_ops.h"
#include "common/file_save.h"

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

// Turns one chosen file name into a pair of template paths and fills in missing templates with a
// default text. DeriveTemplatePaths and SelectTemplateFiles both go through derivePair, so for the
// same choice and directory they arrive at the same two names. The writers return an error text,
// which SelectTemplateFiles gathers in its outcome.
struct TemplatePair {
    fs::path TestSheet;
    fs::path AnswerSheet;
};

// Each path is looked up on disk separately, so the two files may differ in the case of their
// names.
TemplatePair derivePair(const fs::path& chosen, const fs::path& currentDirectory) {
    return {common::FindFileAnyCase(script::DeriveScriptPath(chosen, ".TPL", currentDirectory)),
            common::FindFileAnyCase(script::DeriveScriptPath(chosen, ".TPA", currentDirectory))};
}

// The second line is the marker that the merge replaces. No other line may begin with '>', or the
// blocks would be merged in there as well.
std::string defaultTemplate(std::string_view kind, std::string_view marks, std::string_view example) {
    std::string text;
    text.append(kind).append(" sheet template, you may replace all text in this file except for the next line.\r\n");
    text.append(">\r\n");
    text.append("Do not alter the previous line in, it is a place marker for the ").append(marks).append(".\r\n");
    text.append("Examine the supplied file '").append(example).append("' for further information.\r\n");
    return text;
}

} // namespace

// Only the test sheet path is read; whatever the answer sheet path held is replaced. For
// CONTEST.TXT the settings get CONTEST.TPL and CONTEST.TPA, and CONTEST is returned.
std::string DeriveTemplatePaths(settings::ProgramSettings& settings, const fs::path& currentDirectory) {
    const TemplatePair pair = derivePair(settings.TestSheetTemplate, currentDirectory);
    settings.TestSheetTemplate = pair.TestSheet.string();
    settings.AnswerSheetTemplate = pair.AnswerSheet.string();
    return pair.TestSheet.stem().string();
}

std::string DefaultTestTemplateText() {
    return defaultTemplate("Test", "test", "TEMPLATE.TPL");
}

std::string DefaultAnswerTemplateText() {
    return defaultTemplate("Answer", "answer list", "TEMPLATE.TPA");
}

// Makes no check for an existing file itself: SelectTemplateFiles calls it only after FileExists
// has found none, and a new caller needs the same check.
std::string WriteDefaultTestTemplate(const fs::path& path) {
    return common::SaveFileBytes(path, DefaultTestTemplateText(), "template", common::LinkPolicy::WriteTarget,
                                 common::SpecialFiles::Refuse);
}

std::string WriteDefaultAnswerTemplate(const fs::path& path) {
    return common::SaveFileBytes(path, DefaultAnswerTemplateText(), "template", common::LinkPolicy::WriteTarget,
                                 common::SpecialFiles::Refuse);
}

script::FileChoiceOutcome SelectTemplateFiles(settings::ProgramSettings& settings, const fs::path& chosen,
                                              const fs::path& currentDirectory,
                                              script::FileCreationQuestion& question) {
    script::FileChoiceOutcome outcome;
    // The file tested and created is the one the settings will name: a choice such as
    // MYTEST.TXT stands for MYTEST.TPL, and a template that exists is never replaced.
    const TemplatePair pair = derivePair(chosen, currentDirectory);
    if (!common::FileExists(pair.TestSheet)) {
        if (!question.confirmCreate(kCreateTemplatesQuestion, chosen.string())) {
            // Leaves before either settings path is touched, so the earlier templates stay
            // selected.
            return outcome;
        }
        // A failed write is noted but does not end the command: the settings still take the new
        // names and the answer sheet template is still tried, so the outcome can carry two errors.
        if (std::string error = WriteDefaultTestTemplate(pair.TestSheet); !error.empty()) {
            outcome.Errors.push_back(std::move(error));
        }
    }
    settings.TestSheetTemplate = pair.TestSheet.string();
    settings.AnswerSheetTemplate = pair.AnswerSheet.string();
    // Stands outside the branch above, so an existing test sheet template whose partner is missing
    // gets one too.
    if (!common::FileExists(pair.AnswerSheet)) {
        if (std::string error = WriteDefaultAnswerTemplate(pair.AnswerSheet); !error.empty()) {
            outcome.Errors.push_back(std::move(error));
        }
    }
    outcome.SettingsChanged = true;
    return outcome;
}

} // namespace taviq::written_tests
