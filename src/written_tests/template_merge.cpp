#include "template_merge.h"

#include "common/dos_text.h"
#include "written_tests/speed_details.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::written_tests {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kMarker = '>';

using MarkerBlocks = std::function<std::string(std::string&)>;

// Copies the template into the sheet, the blocks in place of each marker line. Returns an
// error text; the sheet holds what was merged up to a failure.
std::string mergeTemplate(std::string& sheet, const fs::path& templatePath, const MarkerBlocks& blocks) {
    auto text = common::DosText::open(templatePath);
    if (!text) {
        return "Could not open the template " + templatePath.string();
    }
    while (!text->atEnd()) {
        const std::string line = text->readLine(kSheetLineLength);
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

} // namespace

TestFormat TestFormatOf(const shell::ProgramSettings& settings) {
    return {settings.FormatQuestionAnswer != 0, settings.FormatMultipleChoice != 0, settings.FormatFillBlanks != 0,
            settings.QsoOnAnswerSheets != 0};
}

std::string MergeTestSet(const fs::path& testTemplate, const fs::path& answerTemplate, std::string_view testBaseName,
                         char letter, const shell::ProgramSettings& settings, const fs::path& directory,
                         common::Random& random) {
    const TestFormat format = TestFormatOf(settings);
    const WorkFilePaths files = WorkFilesOf(directory, letter);
    ChoicePositions positions;

    std::string testSheet;
    const std::string testFailure = mergeTemplate(testSheet, testTemplate, [&](std::string& sheet) {
        return WriteTestSheetBlocks(sheet, format, files, positions, random);
    });
    if (std::string error = WriteGeneratedFile(TestSetFile(directory, testBaseName, letter, ".TST"), testSheet);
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
        WriteSpeedDetails(answerSheet, files.CodeText, settings.CodeSpeed.Position, settings.CharacterSpeed.Position);
    }
    if (std::string error = WriteGeneratedFile(TestSetFile(directory, testBaseName, letter, ".ANS"), answerSheet);
        !error.empty()) {
        return error;
    }
    return answerFailure;
}

std::string WriteGeneratedFile(const fs::path& path, std::string_view bytes) {
    const fs::path dir = path.parent_path();
    std::string temporary = (dir.empty() ? fs::path(".") : dir) / ("." + path.filename().string() + ".XXXXXX");
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return errnoText("Could not create", path);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::string error;
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            error = errnoText("Could not write", path);
        }
    }
    if (::close(fd) != 0 && error.empty()) {
        error = errnoText("Could not write", path);
    }
    if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errnoText("Could not replace", path);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
    }
    return error;
}

} // namespace taviq::written_tests
