#include "template_merge.h"

#include "common/dos_text.h"
#include "written_tests/speed_details.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kMarker = '>';

using MarkerBlocks = std::function<std::string(std::string&)>;

// Copies the template into the sheet, the blocks in place of each marker line. Returns an
// error text; the sheet holds what was merged up to a failure.
std::string mergeTemplate(std::string& sheet, const SheetTemplate& sheetTemplate, const MarkerBlocks& blocks) {
    if (!sheetTemplate.Bytes) {
        return "Could not open the template " + sheetTemplate.Path.string();
    }
    common::DosText text(*sheetTemplate.Bytes);
    while (!text.atEnd()) {
        const std::string line = text.readLine(kSheetLineLength);
        if (line.empty() || line.front() != kMarker) {
            sheet += line;
            sheet += kLineEnd;
        } else if (std::string error = blocks(sheet); !error.empty()) {
            return error;
        }
    }
    return {};
}

std::string errnoText(const char* what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Sheets are written in place, as the run makes them anew each time; a write that fails
// is reported, so a cut-short sheet never passes for a complete one.
std::string writeSheet(const fs::path& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return errnoText("Could not create", path);
    }
    std::string error;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
        error = errnoText("Could not write", path);
    }
    if (std::fclose(file) != 0 && error.empty()) {
        error = errnoText("Could not write", path);
    }
    return error;
}

} // namespace

TestFormat TestFormatOf(const settings::ProgramSettings& settings) {
    return {settings.FormatQuestionAnswer != 0, settings.FormatMultipleChoice != 0, settings.FormatFillBlanks != 0,
            settings.QsoOnAnswerSheets != 0};
}

SheetTemplate SheetTemplate::read(const fs::path& path) {
    return {path, common::readFileBytes(path)};
}

std::string MergeTestSet(const SheetTemplate& testTemplate, const SheetTemplate& answerTemplate,
                         std::string_view testBaseName, char letter, const settings::ProgramSettings& settings,
                         const TestDirectory& directory, common::Random& random) {
    const TestFormat format = TestFormatOf(settings);
    TestWorkTexts files(directory.workFiles(letter));
    ChoicePositions positions;

    std::string testSheet;
    const std::string testFailure = mergeTemplate(testSheet, testTemplate, [&](std::string& sheet) {
        return WriteTestSheetBlocks(sheet, format, files, positions, random);
    });
    if (std::string error = writeSheet(directory.testSetFile(testBaseName, letter, ".TST"), testSheet);
        !error.empty()) {
        return error;
    }
    if (!testFailure.empty()) {
        return testFailure;
    }

    std::string answerSheet;
    std::string answerFailure = mergeTemplate(answerSheet, answerTemplate, [&](std::string& sheet) {
        return WriteAnswerSheetBlocks(sheet, format, files, positions, random);
    });
    if (answerFailure.empty() && settings.EmbedSpeedCodes != 0) {
        WriteSpeedDetails(answerSheet, files.codeText(), settings.CodeSpeed.Position, settings.CharacterSpeed.Position);
    }
    if (std::string error = writeSheet(directory.testSetFile(testBaseName, letter, ".ANS"), answerSheet);
        !error.empty()) {
        return error;
    }
    return answerFailure;
}

} // namespace taviq::written_tests
